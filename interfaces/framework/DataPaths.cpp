/*
 * Finds the folders for bundled data, user configuration and user data, creates folders and
 * replaces files as a whole. The folder functions return paths ending in a slash, so a file name
 * can be appended directly; they do not create or check the folder. Failures of the creating and
 * writing functions are reported as false, not thrown.
 */
#include "DataPaths.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    // An unset or empty HOME falls back to the user's entry in the password database, then to the
    // root folder.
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

} // namespace

std::string BundledDataDir()
{
    if (const char* overridden = std::getenv("VELORA_DATA_DIR"); overridden && *overridden)
        return WithTrailingSlash(overridden);
    std::error_code error;
    // A program at /usr/bin/app resolves to /usr/share/velora/.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) // no /proc: the best guess left is the working folder's layout
        return "../share/velora/";
    // The link is already resolved, so ".." of the program's folder is its real parent.
    return WithTrailingSlash((exe.parent_path() / ".." / "share" / "velora").lexically_normal().string());
}

std::string UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config/"); }

std::string UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share/"); }

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // Walk the path from its root and create each missing folder in turn.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        // For "/a/b" the prefixes are "/a" and "/a/b"; at the last step slash is npos and substr
        // returns the whole path.
        const std::string prefix = path.substr(0, slash);
        // EEXIST also arises when a plain file has that name, which is why the final result comes
        // from DirectoryExists.
        if (!prefix.empty() && mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return DirectoryExists(path);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Placed beside the target so that rename stays within one file system. The process id and
        // the counter keep concurrent writers apart.
        temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already in use is worth another attempt; other errors would recur.
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    // Replacing the file would otherwise reset its permissions to those of a newly created one.
    if (struct stat existing {}; stat(path.c_str(), &existing) == 0)
        ok = fchmod(fd, existing.st_mode & 07777) == 0;
    for (std::size_t written = 0; ok && written < bytes.size();) {
        // write may take fewer bytes than asked, so the loop continues from what was written.
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the new name does not reach the disk ahead of its
    // contents.
    ok = ok && fsync(fd) == 0;
    // close stands first so that the descriptor is released even after an earlier failure.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
