// What the translator's tests take from the tree's test support, under the
// names they use (`using namespace trxtest`).
#pragma once

#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace trxtest {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::readLines;
using testsupport::runProgram;
using testsupport::splitLines;
using testsupport::TempDir;
using testsupport::writeFile;

} // namespace trxtest
