// plenweb, run as the web server's scripts run it, when things go wrong
// around it: full disks, killed runs, many runs writing one picture while
// the server reads it, damaged and endless inputs, outputs that name inputs.
// A run that loses anything fails with the failure protocol; a reader of the
// picture sees the previous picture, a complete new one, or none.
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include "CgmDecoder.h"
#include "MillbrookRuns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using millbrook::kPlenweb;
using millbrook::SampleRequest;
using testsupport::readFile;
using testsupport::sourcePath;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

const std::string kFailed = "-1.000000\n";

testsupport::ProgramResult Launch(std::vector<std::string> arguments,
                                  std::vector<std::string> environment = {},
                                  std::string folder = sourcePath(""))
{
    testsupport::ProgramRun run;
    run.arguments = std::move(arguments);
    run.environment = std::move(environment);
    run.workingDirectory = std::move(folder);
    run.timeoutSeconds = 300;
    return testsupport::runProgram(run);
}

std::vector<std::string> With(std::vector<std::string> arguments, std::initializer_list<std::string> more)
{
    arguments.insert(arguments.end(), more);
    return arguments;
}

// The whole file, or none when it does not exist.
std::optional<std::string> ReadIfThere(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A binary picture that decodes to its end.
bool CompletePicture(const std::string& bytes, std::string& why)
{
    std::string text;
    if (!rtgdecode::decodeToClearText(bytes, text, why)) return false;
    if (text.size() < 7 || text.compare(text.size() - 7, 7, "ENDMF;\n") != 0) {
        why = "no END METAFILE at the end";
        return false;
    }
    return true;
}

// Entries of a folder other than the ones named.
std::vector<std::string> OthersIn(const TempDir& dir, std::initializer_list<std::string> known)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A run that may take at most `megabytes` in one allocation: under the
// address sanitizer its own limit (a larger request is a sanitizer error,
// the run fails), else an address-space limit.
void CapMemory(std::vector<std::string>& arguments, std::vector<std::string>& environment, int megabytes)
{
    if (kSanitized) {
        const char* options = std::getenv("ASAN_OPTIONS");
        environment.push_back("ASAN_OPTIONS=" + std::string(options ? options : "") +
                              ":max_allocation_size_mb=" + std::to_string(megabytes));
    } else {
        arguments.insert(arguments.begin(),
                         {"prlimit", "--as=" + std::to_string(megabytes * 4 * 1024 * 1024L), "--"});
    }
}

// A copy of the sample project in a folder of its own, run from there.
void CopySampleProject(const TempDir& dir)
{
    std::filesystem::create_directories(dir / "samples");
    std::filesystem::copy(sourcePath("samples/project"), dir / "samples/project",
                          std::filesystem::copy_options::recursive);
}

// A design file of `lines` lines and its file list, for runs that take a
// while: every element drawn and made a hotspot by generator/bench/lines.mdf.
void MakeLargeMap(const TempDir& dir, int lines)
{
    std::string description = "design 2d\nunits uor-per-sub=1 sub-per-master=1000\n";
    for (int i = 0; i < lines; ++i) {
        const long x = 1000L * (i % 1000), y = 1000L * (i / 1000);
        description += "line level=1 color=3 " + std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(x + 700) + "," + std::to_string(y + 700) + "\n";
    }
    writeFile(dir / "lines.txt", description);
    const testsupport::ProgramResult made = testsupport::runProgram(
        {testsupport::buildPath("generator/elements/writer/dgnwrite"), dir / "lines.txt", dir / "lines.dgn"});
    ASSERT_EQ(made.exitStatus, 0) << made.standardError;
    writeFile(dir / "files.lst", "Bench " + dir / "lines.dgn" + "\n");
    std::filesystem::copy_file(sourcePath("generator/bench/lines.mdf"), dir / "lines.mdf");
}

} // namespace

// A full disk is a failed run with the writer's message naming the
// operation, never a success with an empty or cut picture.
TEST(PlenwebFailures, AFullDiskFailsTheRun)
{
    // The sample's picture fits the library's buffer: the write that fails
    // is the last flush, at the close.
    testsupport::ProgramResult r = Launch(With(SampleRequest(), {"-o", "/dev/full"}));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardOutput, kFailed);
    EXPECT_EQ(r.standardError,
              "Error Writing CGM file: RTG_CloseCgmFile failed: 3003\n\nTranslation failed: \n");

    // A larger picture than the disk takes (a file size limit, SIGXFSZ
    // ignored): the run fails and the previous picture stays.
    TempDir dir;
    const std::string picture = dir / "map.cgm";
    writeFile(picture, "the previous picture");
    std::signal(SIGXFSZ, SIG_IGN);
    r = Launch(
        With({"prlimit", "--fsize=4096", "--"}, {kPlenweb, "-f", "samples/project/filelist.txt", "-m",
                                                 "samples/project/millbrook.mdf", "-a", "-o", picture}));
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardOutput, kFailed);
    EXPECT_EQ(r.standardError.rfind("Error Writing CGM file: RTG_", 0), 0u) << r.standardError;
    EXPECT_NE(r.standardError.find(" failed: 3003\n"), std::string::npos) << r.standardError;
    EXPECT_EQ(readFile(picture), "the previous picture");
    EXPECT_EQ(OthersIn(dir, {"map.cgm"}), std::vector<std::string>{});
}

TEST(PlenwebFailures, AReportOrMarkerListThatCannotBeWrittenFailsTheRun)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        // -d 5: the loader's progress lines are written to the report.
        {{"-r", "/dev/full", "-d", "5"}, "Error Writing report file: /dev/full: No space left on device\n"},
        {{"-l", "/dev/full"},
         "Error Writing marker list file: cannot write /dev/full: No space left on device\n"},
        {{"-L", "/dev/full"},
         "Error Writing marker list file: cannot write /dev/full: No space left on device\n"},
        {{"-r", dir / "no-such-folder/map.log", "-d", "5"},
         "Error Writing report file: " + dir / "no-such-folder/map.log" + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[1]);
        std::vector<std::string> arguments = SampleRequest();
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"-o", dir / "map.cgm"});
        const testsupport::ProgramResult r = Launch(arguments);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.standardOutput, kFailed);
        EXPECT_EQ(r.standardError, c.message + "Translation failed: \n");
        EXPECT_FALSE(testsupport::fileExists(dir / "map.cgm"));
    }
}

// Killed while it writes its picture: the name keeps the previous picture.
TEST(PlenwebFailures, AKilledRunLeavesThePreviousPicture)
{
    TempDir dir;
    MakeLargeMap(dir, 200000);
    const std::string picture = dir / "map.cgm";
    writeFile(picture, "the previous picture");
    std::vector<std::string> arguments{kPlenweb, "-f",   dir / "files.lst", "-m", dir / "lines.mdf",
                                       "-o",     picture};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, kPlenweb.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The temporary picture beside the name shows the composition has begun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool killed = false, ended = false;
    int status = 0;
    while (!killed && !ended && std::chrono::steady_clock::now() < deadline) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        for (const std::string& name :
             OthersIn(dir, {"map.cgm", "lines.txt", "lines.dgn", "files.lst", "lines.mdf"}))
            if (std::error_code ec; std::filesystem::file_size(dir / name, ec) > 100'000 && !ec)
                killed = ::kill(pid, SIGKILL) == 0;
        if (!killed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!ended) {
        if (!killed) ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(killed) << "no temporary picture was seen";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";
    EXPECT_EQ(readFile(picture), "the previous picture");
}

// Many runs write one picture while readers poll it, as the web server's
// cache does: every read finds no picture or a complete one.
TEST(PlenwebFailures, ReadersNeverSeeATornPicture)
{
    TempDir dir;
    const std::string picture = dir / "shared.cgm";
    const std::string windows[] = {millbrook::ClipArgument(millbrook::kWholeBlock),
                                   millbrook::ClipArgument(millbrook::kDetail)};
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0}, complete{0};
    std::vector<std::string> torn;
    std::mutex tornMutex;
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (writing) {
                const std::optional<std::string> bytes = ReadIfThere(picture);
                ++reads;
                if (!bytes) continue;
                std::string why;
                if (CompletePicture(*bytes, why)) {
                    ++complete;
                } else {
                    std::lock_guard lock(tornMutex);
                    torn.push_back(std::to_string(bytes->size()) + " bytes: " + why);
                }
            }
        });
    // 8 runs at a time, 48 in all, two different pictures by turns.
    std::vector<std::thread> writers;
    std::atomic<int> succeeded{0};
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            for (int run = 0; run < 6; ++run)
                if (Launch(With(SampleRequest(windows[(w + run) % 2]), {"-o", picture})).exitStatus == 0)
                    ++succeeded;
        });
    for (std::thread& t : writers) t.join();
    writing = false;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(succeeded, 48);
    EXPECT_EQ(torn, std::vector<std::string>{});
    EXPECT_GT(complete, 0);
    std::string why;
    EXPECT_TRUE(CompletePicture(readFile(picture), why)) << why;
    EXPECT_EQ(OthersIn(dir, {"shared.cgm"}), std::vector<std::string>{});
}

// Four damaged bytes in a font resource file (the size of its font list
// said 3 GB): the font is refused, never allocated for, and the run ends
// as usual with the symbols that font would have drawn left out.
TEST(PlenwebFailures, ADamagedFontResourceIsRefusedWithoutAllocatingItsSize)
{
    TempDir dir;
    CopySampleProject(dir);
    const std::string rsc = dir / "samples/project/fonts/symbols.rsc";
    std::string bytes = readFile(rsc);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    const std::uint32_t table = u32(76), types = u32(80);
    std::optional<std::size_t> namesSize;
    for (std::uint32_t t = 0; t < types; ++t)
        if (u32(table + 24 * t + 4) == 0x66744E4D)
            namesSize = u32(table + 24 * t + 12) + 12; // first resource
    ASSERT_TRUE(namesSize);
    const char threeGigabytes[4] = {0, 0, 0, char(0xC0)};
    bytes.replace(*namesSize, 4, threeGigabytes, 4);
    writeFile(rsc, bytes);

    // The whole map: its hydrants are drawn with the font.
    std::vector<std::string> arguments =
        With(SampleRequest(""), {"-o", dir / "map.cgm", "-r", dir / "map.log"});
    std::vector<std::string> environment;
    CapMemory(arguments, environment, 256);
    const testsupport::ProgramResult r = Launch(arguments, environment, dir.str());
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(r.standardError, "");
    std::string why;
    EXPECT_TRUE(CompletePicture(readFile(dir / "map.cgm"), why)) << why;
    EXPECT_NE(readFile(dir / "map.log")
                  .find("Error on PLXInsertSymbol Error: <samples/project/fonts/symbols.rsc> is not a font "
                        "resource file. Missing 'ftNM' resource.\n"),
              std::string::npos);
}

// Inputs that are not files (devices that never end, FIFOs that block) are
// refused as files that cannot be opened, each with its own message.
TEST(PlenwebFailures, InputsThatAreNotFilesAreRefusedAtOnce)
{
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string failed = "Translation failed: \n";
    for (const std::string& input : {std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(input);
        testsupport::ProgramResult r = Launch({kPlenweb, "-f", input});
        EXPECT_EQ(r.standardError, " Unable to open file: " + input + "\n" + failed);

        r = Launch({kPlenweb, "-i", "samples/project/dgn/roads.dgn", "-m", input});
        EXPECT_EQ(r.standardError, "Translation failed: Unable to initialize MDF File\n");

        r = Launch({kPlenweb, "-i", "samples/project/dgn/roads.dgn", "-p", input});
        EXPECT_EQ(r.standardError, "Unable to open Paint specification file " + input + "\n" + failed);
        EXPECT_EQ(r.standardOutput, kFailed);

        // A marker file or a design file that cannot be opened is reported
        // and the run goes on.
        const std::string log = dir / "run.log";
        std::filesystem::remove(log);
        r = Launch(With(SampleRequest(), {"-M", input, "-r", log, "-o", dir / "map.cgm"}));
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        EXPECT_NE(readFile(log).find("Unable to open MARKER file  :  " + input), std::string::npos);

        std::filesystem::remove(log);
        r = Launch({kPlenweb, "-i", input, "-r", log});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        EXPECT_NE(readFile(log).find("Cannot open input file, file skipped " + input), std::string::npos);
    }
    const testsupport::ProgramResult r =
        Launch(With(SampleRequest(), {"-M", "/dev/urandom", "-o", dir / "map.cgm"}));
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
}

TEST(PlenwebFailures, AClipRectangleThatIsNotFiniteIsInvalidInput)
{
    for (const char* clip : {"nan,nan,nan,nan", "0,0,inf,100", "-inf,0,100,100", "0,0,100,1e999"}) {
        SCOPED_TRACE(clip);
        const testsupport::ProgramResult r =
            Launch({kPlenweb, "-i", "samples/project/dgn/roads.dgn", "-c", clip, "-o", "/dev/null"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.standardOutput, kFailed);
        EXPECT_EQ(r.standardError.rfind("Invalid Input\nAbstract\n", 0), 0u) << r.standardError;
    }
}

// An output that names an input is refused before anything is written.
TEST(PlenwebFailures, AnOutputNamingAnInputIsRefused)
{
    TempDir dir;
    CopySampleProject(dir);
    const std::string mdf = "samples/project/millbrook.mdf";
    const std::string dgn = "samples/project/dgn/roads.dgn";
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"-o", mdf}, "Output file " + mdf + " is the input file " + mdf + "\n"},
        {{"-o", dgn}, "Output file " + dgn + " is the input file samples/project/dgn/roads.dgn\n"},
        {{"-o", "./" + dgn}, "Output file ./" + dgn + " is the input file samples/project/dgn/roads.dgn\n"},
        {{"-l", dgn}, "Output file " + dgn + " is the input file samples/project/dgn/roads.dgn\n"},
        {{"-r", mdf}, "Output file " + mdf + " is the input file " + mdf + "\n"},
        {{"-o", "samples/project/filelist.txt"},
         "Output file samples/project/filelist.txt is the input file samples/project/filelist.txt\n"},
        {{"-o", "map.cgm", "-r", "map.cgm"}, "Output files map.cgm and map.cgm are one file\n"},
    };
    const std::string before = readFile(dir / mdf) + readFile(dir / dgn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[1]);
        std::vector<std::string> arguments = SampleRequest();
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testsupport::ProgramResult r = Launch(arguments, {}, dir.str());
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.standardOutput, kFailed);
        EXPECT_EQ(r.standardError, c.message + "Translation failed: \n");
    }
    EXPECT_EQ(readFile(dir / mdf) + readFile(dir / dgn), before);
    EXPECT_FALSE(testsupport::fileExists(dir / "map.cgm"));
}
