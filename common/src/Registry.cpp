// The registry routines over the hive file: each call reads the hive, a write
// holds the writers' lock from its read to the rename of the new hive.
#include "common/Registry.h"

#include "RegistryHive.h"

#include "common/AtomicFile.h"
#include "common/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common {

namespace {

using detail::Hive;
using detail::HiveKey;
using detail::HiveValue;

void SetError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

// The whole hive, or the errno of the failure (ENOENT for a missing hive).
int ReadHive(const std::string& path, Hive& hive)
{
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) return errno;
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const int code = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (code) return code;
    hive = Hive::Parse(text);
    return 0;
}

std::string UpperKeyPath(RegistryRoot root, std::string_view key)
{
    std::string path(RegistryRootName(root));
    if (!key.empty()) path += '\\' + std::string(key);
    return UpperAscii(path);
}

const HiveValue* FindValue(const Hive& hive, RegistryRoot root, std::string_view key, std::string_view name)
{
    const HiveKey* found = hive.FindKey(UpperKeyPath(root, key));
    if (!found) return nullptr;
    const std::string upperName = UpperAscii(name);
    for (const HiveValue& value : found->values)
        if (value.upper == upperName) return &value;
    return nullptr;
}

std::string UpToNul(std::string_view bytes)
{
    return std::string(bytes.substr(0, bytes.find('\0')));
}

std::uint32_t Dword(const std::string& bytes)
{
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
        number = number << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return number;
}

// The writers' lock: an exclusive flock on "<hive>.lock", held from the
// reading of the hive to the rename of its new version. A lock file that
// cannot be opened for writing is still locked through a read-only
// descriptor (flock needs no write access).
class WriterLock {
public:
    explicit WriterLock(const std::string& hive)
    {
        const std::string path = hive + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) {
            error_ = "cannot open the registry lock " + path + ": " + std::strerror(errno);
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = "cannot lock " + path + ": " + std::strerror(errno);
            return;
        }
        locked_ = true;
    }
    ~WriterLock()
    {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool Locked() const { return locked_; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

} // namespace

std::string_view RegistryRootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users:
        return "HKEY_USERS";
    case RegistryRoot::CurrentConfig:
        return "HKEY_CURRENT_CONFIG";
    }
    return "HKEY_LOCAL_MACHINE";
}

Registry Registry::FromEnvironment()
{
    const char* path = std::getenv(kRegistryVariable);
    return Registry(path && *path ? path : kDefaultRegistryHive);
}

std::string Registry::ReadString(RegistryRoot root, std::string_view key, std::string_view name) const
{
    Hive hive;
    if (ReadHive(hivePath_, hive) != 0) return {};
    const HiveValue* value = FindValue(hive, root, key, name);
    if (!value || value->type != detail::kTypeString) return {};
    return UpToNul(std::string_view(value->bytes).substr(0, kRegistryStringLimit));
}

std::int32_t Registry::ReadNumber(RegistryRoot root, std::string_view key, std::string_view name) const
{
    Hive hive;
    const int code = ReadHive(hivePath_, hive);
    if (code == ENOENT) return -1; // a missing hive has no keys
    if (code != 0) return 0;
    if (!hive.KeyExists(UpperKeyPath(root, key))) return -1;
    const HiveValue* value = FindValue(hive, root, key, name);
    if (!value || value->type != detail::kTypeDword || value->bytes.size() != 4) return 0;
    return static_cast<std::int32_t>(Dword(value->bytes));
}

bool Registry::WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                           std::string_view text, std::string* error) const
{
    // The values are C strings: what follows a NUL is not part of them.
    text = text.substr(0, text.find('\0'));
    name = name.substr(0, name.find('\0'));
    key = key.substr(0, key.find('\0'));
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        SetError(error, "a value name cannot hold a line break");
        return false;
    }
    // Write through a link to the file it names, and lock beside that file,
    // so writers reaching the hive by different names share one lock.
    char resolved[PATH_MAX];
    if (!::realpath(hivePath_.c_str(), resolved)) {
        SetError(error, "cannot read the registry " + hivePath_ + ": " + std::strerror(errno));
        return false;
    }
    const std::string target = resolved;
    WriterLock lock(target);
    if (!lock.Locked()) {
        SetError(error, lock.Error());
        return false;
    }
    Hive hive;
    if (const int code = ReadHive(target, hive); code != 0) {
        SetError(error, "cannot read the registry " + hivePath_ + ": " + std::strerror(code));
        return false;
    }
    if (!hive.Errors().empty()) {
        const detail::HiveError& first = hive.Errors().front();
        SetError(error, "the registry " + hivePath_ + " is not written because line " +
                            std::to_string(first.line) + " is not in its form: " + first.message);
        return false;
    }
    std::string path(RegistryRootName(root));
    if (!key.empty()) path += '\\' + std::string(key);
    if (!hive.SetString(path, name, text)) {
        SetError(error, "the registry key " + path + " does not exist");
        return false;
    }
    return WriteFileAtomically(target, hive.Text(), Durability::Sync, error);
}

int Registry::EnumerateValues(RegistryRoot root, std::string_view key, std::vector<std::string>& names,
                              std::vector<std::string>& data) const
{
    names.clear();
    data.clear();
    Hive hive;
    if (const int code = ReadHive(hivePath_, hive); code != 0) return code;
    const std::string upper = UpperKeyPath(root, key);
    if (!hive.KeyExists(upper)) return ENOENT;
    const HiveKey* found = hive.FindKey(upper);
    if (!found) return 0;
    for (const HiveValue& value : found->values) {
        if (value.name.size() >= kRegistryEnumerationBuffer ||
            value.bytes.size() > kRegistryEnumerationBuffer)
            break;
        names.push_back(value.name);
        if (value.type == detail::kTypeDword && value.bytes.size() == 4)
            data.push_back(std::to_string(Dword(value.bytes)));
        else
            data.push_back(UpToNul(value.bytes));
    }
    return 0;
}

} // namespace common
