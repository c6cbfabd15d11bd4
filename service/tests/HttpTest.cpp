// The HTTP pieces: entity tags, the FastCGI answer's form, the digest.
#include "service/FastCgiServer.h"
#include "service/Http.h"
#include "service/Sha256.h"

#include <gtest/gtest.h>

using namespace service;

TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes is exactly 15,625 blocks of 64, so this run checks that state carries over
    // many blocks and that the padding then gets a block of its own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 55, 56 and 64 bytes: the padding's edges.
    EXPECT_EQ(Sha256Hex(std::string(55, 'a')),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    // SHA-256 appends one marker byte and an eight-byte length. 55 + 9 = 64 still fits one block,
    // while 56 + 9 = 65 spills into a second.
    EXPECT_EQ(Sha256Hex(std::string(56, 'a')),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(Sha256Hex(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(EntityTag, IfNoneMatchComparesWeakly)
{
    const std::string tag = "\"abc.png\"";
    EXPECT_TRUE(EntityTagMatches("\"abc.png\"", tag));
    // The W/ prefix is ignored in the comparison, so a weak tag matches the strong one with the
    // same quoted text.
    EXPECT_TRUE(EntityTagMatches("W/\"abc.png\"", tag));
    EXPECT_TRUE(EntityTagMatches("\"x\", \"abc.png\"", tag));
    EXPECT_TRUE(EntityTagMatches("*", tag));
    EXPECT_FALSE(EntityTagMatches("\"abc.cgm\"", tag));
    // The quotes are part of the tag, so the bare name does not match.
    EXPECT_FALSE(EntityTagMatches("abc.png", tag));
    EXPECT_FALSE(EntityTagMatches("", tag));
    EXPECT_FALSE(EntityTagMatches(",", tag));
}

TEST(FastCgiAnswer, StatusHeadersAndBody)
{
    HttpResponse response;
    response.header("Content-Type", "image/cgm");
    response.body = "1234";
    EXPECT_EQ(SerializeResponse(response, false),
              "Status: 200 OK\r\nContent-Type: image/cgm\r\nContent-Length: 4\r\n\r\n1234");
    // With true, the body is left out, but Content-Length still gives the 4 bytes it would have
    // had, as a HEAD answer needs.
    EXPECT_EQ(SerializeResponse(response, true),
              "Status: 200 OK\r\nContent-Type: image/cgm\r\nContent-Length: 4\r\n\r\n");
    response.status = 304;
    response.body.clear();
    // A 304 carries neither body nor Content-Length even though the body was not suppressed by the
    // flag.
    EXPECT_EQ(SerializeResponse(response, false),
              "Status: 304 Not Modified\r\nContent-Type: image/cgm\r\n\r\n");
    const HttpResponse error = ErrorResponse(400, "unknown parameter");
    EXPECT_EQ(error.body, "400 Bad Request: unknown parameter\n");
    EXPECT_EQ(*error.find("Content-Type"), "text/plain; charset=utf-8");
}
