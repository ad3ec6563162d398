#include "DataPaths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

// The XDG rule: a variable that is unset, empty or not an absolute path is ignored.
std::string XdgDir(const char* variable, const char* fallbackUnderHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return WithTrailingSlash(value) + "velora/";
    return WithTrailingSlash(HomeDir()) + fallbackUnderHome + "velora/";
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string BundledDataDir()
{
    if (const char* overridden = std::getenv("VELORA_DATA_DIR"); overridden && *overridden)
        return WithTrailingSlash(overridden);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) // no /proc: the best guess left is the working folder's layout
        return "../share/velora/";
    // The link is already resolved, so ".." of the program's folder is its real parent.
    return WithTrailingSlash((exe.parent_path() / ".." / "share" / "velora").lexically_normal().string());
}

std::string UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config/"); }

std::string UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share/"); }

bool CreateFolders(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // Walk the path from its root and create each missing folder in turn.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return IsFolder(path);
}
