#include "UserLibrary.h"

#include "DataPaths.h"
#include "StringTable.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kPartsLibraryFolder = 42062; // "Pre-composed Tracks/"

// The folder itself, without the trailing "/" the *Dir() functions give.
fs::path WithoutTrailingSlash(const std::string& folder) { return fs::path(folder).parent_path(); }

bool SomethingAt(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Moves `from` to `to` only if nothing stands at `to`: a plain rename would replace an empty folder
// that another program (or the user) has just made.
bool MoveIntoPlace(const fs::path& from, const fs::path& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) // EINVAL: the file system cannot refuse to replace; check, then rename
        return false;
    return !SomethingAt(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

std::string BundledPartsLibraryDir() { return BundledDataDir() + std::string(LoadString(kPartsLibraryFolder)); }

std::string UserPartsLibraryDir() { return UserDataDir() + std::string(LoadString(kPartsLibraryFolder)); }

SeedResult SeedUserPartsLibrary()
{
    const fs::path target = WithoutTrailingSlash(UserPartsLibraryDir());
    if (SomethingAt(target))
        return SeedResult::UserHasOne;
    const fs::path bundled = WithoutTrailingSlash(BundledPartsLibraryDir());
    if (!DirectoryExists(bundled.string()))
        return SeedResult::NothingBundled;
    if (!CreateFolders(target.parent_path().string()))
        return SeedResult::CopyFailed;

    const fs::path partial = target.string() + ".partial-" + std::to_string(getpid());
    std::error_code error;
    fs::remove_all(partial, error); // left by an earlier run that had this process id
    fs::copy(bundled, partial, fs::copy_options::recursive, error);
    const bool moved = !error && MoveIntoPlace(partial, target);
    if (moved)
        return SeedResult::Copied;
    fs::remove_all(partial, error);
    // Another program starting at the same time may have put its copy in place first.
    return SomethingAt(target) ? SeedResult::UserHasOne : SeedResult::CopyFailed;
}

std::string HelpPagesDir() { return BundledDataDir() + "help/"; }

std::string HelpIndexPage() { return HelpPagesDir() + "index.html"; }
