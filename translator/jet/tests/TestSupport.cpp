#include "TestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace jet::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "jet-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

std::string slurp(int fd)
{
    std::string s;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, std::size_t(n));
    }
    return s;
}

} // namespace

RunResult run(const std::vector<std::string>& argv)
{
    RunResult r;
    TempDir dir;
    const std::string outPath = dir.file("out"), errPath = dir.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.err = "cannot start " + argv[0];
        return r;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int outFd = ::open(outPath.c_str(), O_RDONLY), errFd = ::open(errPath.c_str(), O_RDONLY);
    r.out = slurp(outFd);
    r.err = slurp(errFd);
    ::close(outFd);
    ::close(errFd);
    return r;
}

void appendRows(Database& db, const std::string& table, const std::vector<Row>& rows)
{
    std::unique_ptr<Recordset> rs;
    JET_ASSERT_OK(db.openAppendRecordset(table, rs));
    for (const Row& row : rows) {
        JET_ASSERT_OK(rs->addNew());
        for (const auto& [field, value] : row) {
            if (value)
                JET_ASSERT_OK(rs->setField(field, *value));
            else
                JET_ASSERT_OK(rs->setNull(field));
        }
        JET_ASSERT_OK(rs->update());
    }
    JET_ASSERT_OK(rs->close());
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string nodeModules()
{
    const std::filesystem::path p = std::filesystem::path(PLENVIA_NODE_MODULES) / "mdb-reader";
    return std::filesystem::exists(p) ? std::string(PLENVIA_NODE_MODULES) : std::string();
}

std::filesystem::path referenceDir()
{
    return PLENVIA_JET3_REFERENCE;
}

std::string referenceFile(const std::string& name)
{
    return (referenceDir() / name).string();
}

} // namespace jet::test
