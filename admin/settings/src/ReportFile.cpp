// The report file in the user's private folder. A fixed name in a shared
// temporary folder would let anyone plant a link there and have the
// administrator overwrite the file it points to; a folder of the user's own,
// mode 0700, and an exclusively created temporary file leave no such opening.
#include "settings/InstallationReport.h"

#include "PathText.h"

#include "common/AtomicFile.h"
#include "settings/Texts.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

void SetError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : "";
}

} // namespace

std::string defaultReportFolder()
{
    if (const std::string runtime = Variable("XDG_RUNTIME_DIR"); !runtime.empty())
        return runtime + "/plxadmin";
    if (const std::string cache = Variable("XDG_CACHE_HOME"); !cache.empty()) return cache + "/plxadmin";
    if (const std::string home = Variable("HOME"); !home.empty()) return home + "/.cache/plxadmin";
    return {};
}

bool preparePrivateFolder(const std::string& folder, std::string* error)
{
    if (folder.empty() || folder.front() != '/') {
        SetError(error,
                 "no private folder for the report (XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME are unset)");
        return false;
    }
    const std::string parent = detail::parentFolder(folder);
    if (parent != folder && !detail::directoryExists(parent) && !preparePrivateFolder(parent, error))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, "cannot create " + folder + ": " + detail::systemError(errno));
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        SetError(error, folder + " is not a folder of the user's own");
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        SetError(error, "cannot make " + folder + " private: " + detail::systemError(errno));
        return false;
    }
    return true;
}

std::optional<std::string> writeReport(const std::string& folder, const std::vector<std::string>& lines,
                                       std::string* error)
{
    if (!preparePrivateFolder(folder, error)) return std::nullopt;
    const std::string path = folder + "/" + std::string(kReportFileName);
    if (!common::WriteFileAtomically(path, reportText(lines), common::Durability::Rename, error))
        return std::nullopt;
    return path;
}

} // namespace settings
