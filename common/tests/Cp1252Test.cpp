// Code page 1252 <-> UTF-8 at the window boundary.

#include <gtest/gtest.h>

#include "common/Cp1252.h"

namespace common {
namespace {

TEST(Cp1252, BothWays)
{
    // "Müller €5 – ok": u-umlaut (0xFC), euro (0x80), en dash (0x96).
    const std::string cp1252 = "M\xfcller \x80"
                               "5 \x96 ok";
    const std::string utf8 = "M\xc3\xbcller \xe2\x82\xac"
                             "5 \xe2\x80\x93 ok";
    EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8("plain")), "plain");
}

TEST(Cp1252, WhatTheCodePageCannotHold)
{
    EXPECT_EQ(Utf8ToCp1252("\xe4\xb8\xad"), "?") << "a CJK character";
    EXPECT_EQ(Utf8ToCp1252("\xfc"), "\xfc") << "a byte that is no UTF-8 stays a code page byte";
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xef\xbf\xbd") << "an undefined byte";
}

} // namespace
} // namespace common
