// One copy per user: a second lock on the same file is refused, and a folder
// or lock file another user could have planted is an error, never a lock
// taken in someone else's file nor a rule silently switched off.
#include "common/SingleInstance.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;
using testsupport::TempDir;

namespace {

// Sets or removes an environment variable for one test and puts it back.
class ScopedVariable {
public:
    // The old value is copied before the change, because the pointer from getenv may not survive
    // it. A null value removes the variable. The name is kept as a pointer only, so it must
    // outlive the object, as a literal does.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from a variable set to empty text: the
    // destructor removes the first and restores the second.
    std::optional<std::string> old_;
};

// Uses lstat, so a link is reported as itself and not as its target. The mask keeps the permission
// bits with the set-id and sticky bits, and drops the file type.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Another user's uid to hand files to; only root can.
constexpr uid_t kOtherUser = 65534;

} // namespace

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds)
{
    TempDir folder;
    {
        SingleInstance first("Prog", folder.str());
        ASSERT_EQ(first.Acquire(), InstanceLock::Acquired);
        // Asking again through the object that holds the lock succeeds.
        EXPECT_EQ(first.Acquire(), InstanceLock::Acquired);
        EXPECT_EQ(first.LockPath(), folder / "Prog.lock");
        // This is a second object in the same process. A lock owned by the process, as fcntl's
        // record locks are, would not refuse it.
        SingleInstance second("Prog", folder.str());
        EXPECT_EQ(second.Acquire(), InstanceLock::AlreadyRunning);
        SingleInstance other("Other", folder.str());
        EXPECT_EQ(other.Acquire(), InstanceLock::Acquired);
    }
    SingleInstance later("Prog", folder.str());
    EXPECT_EQ(later.Acquire(), InstanceLock::Acquired);
    EXPECT_EQ(ModeOf(folder / "Prog.lock"), 0600u);
}

TEST(SingleInstance, WithoutARuntimeFolderTheUsersOwnFolderIsMade)
{
    TempDir temp;
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedVariable tmpdir("TMPDIR", temp.str().c_str());
    // For user id 1000 the folder is \"plenvia-1000\" under TMPDIR.
    const std::string expected = temp / ("plenvia-" + std::to_string(::geteuid()));

    SingleInstance first("Prog");
    std::string error;
    ASSERT_EQ(first.Acquire(&error), InstanceLock::Acquired) << error;
    EXPECT_EQ(first.LockPath(), expected + "/Prog.lock");
    EXPECT_EQ(ModeOf(expected), 0700u);
    SingleInstance second("Prog");
    EXPECT_EQ(second.Acquire(), InstanceLock::AlreadyRunning);
}

TEST(SingleInstance, AFolderOthersCouldHavePlantedIsRefused)
{
    TempDir temp;
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedVariable tmpdir("TMPDIR", temp.str().c_str());
    const std::string fallback = temp / ("plenvia-" + std::to_string(::geteuid()));
    const std::string elsewhere = temp / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);

    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a folder everyone may write to",
         [&] {
             std::filesystem::create_directory(fallback);
             ::chmod(fallback.c_str(), 0777);
         }},
        {"a link to a folder", [&] { std::filesystem::create_directory_symlink(elsewhere, fallback); }},
        {"a file", [&] { testsupport::writeFile(fallback, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before planted. For a link this removes the link and leaves the
        // folder it points to.
        std::filesystem::remove_all(fallback);
        c.plant();
        SingleInstance instance("Prog");
        std::string error;
        EXPECT_EQ(instance.Acquire(&error), InstanceLock::Failed);
        EXPECT_EQ(error,
                  "the folder " + fallback +
                      " for the lock file is not a folder of this user's that only this user can write to");
        // The link's target belongs to this user and has mode 0700, so a check that followed the
        // link would pass and the lock would land there.
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/Prog.lock"));
    }

    // A runtime folder is held to the same rule.
    ScopedVariable shared("XDG_RUNTIME_DIR", fallback.c_str());
    // The path still holds the regular file from the last case.
    EXPECT_EQ(SingleInstance("Prog").Acquire(), InstanceLock::Failed);
}

TEST(SingleInstance, ALockFileThatIsNotOursIsRefused)
{
    TempDir folder;
    const std::string lock = folder / "Prog.lock";
    const std::string target = folder / "target";
    testsupport::writeFile(target, "");

    // The target is the user's own regular file, so the link itself has to be the reason for the
    // refusal.
    std::filesystem::create_symlink(target, lock);
    std::string error;
    EXPECT_EQ(SingleInstance("Prog", folder.str()).Acquire(&error), InstanceLock::Failed);
    // Only the start is compared, as the system's own message follows it.
    EXPECT_EQ(error.rfind("cannot open the lock file " + lock + ": ", 0), 0u) << error;

    std::filesystem::remove(lock);
    // The pipe belongs to this user, so its type alone rules it out. Opening a pipe for one
    // direction can wait for the other end, which would hang here.
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    EXPECT_EQ(SingleInstance("Prog", folder.str()).Acquire(&error), InstanceLock::Failed);
    EXPECT_EQ(error, "the lock file " + lock + " is not a file of this user's");

    // The checks above have already run for every user; only the rest is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "handing a file to another user needs root";
    std::filesystem::remove(lock);
    testsupport::writeFile(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(SingleInstance("Prog", folder.str()).Acquire(&error), InstanceLock::Failed);
    EXPECT_EQ(error, "the lock file " + lock + " is not a file of this user's");

    // And a folder of another user's.
    const std::string theirs = folder / "theirs";
    std::filesystem::create_directory(theirs);
    ::chmod(theirs.c_str(), 0700);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    // Mode 0700 meets the rule on permissions, so the owner is what decides.
    EXPECT_EQ(SingleInstance("Prog", theirs).Acquire(), InstanceLock::Failed);
}
