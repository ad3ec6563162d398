#include "accompaniment/core/PlayerFolders.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"

#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kRootFolderString = 42062; // "Pre-composed Tracks/"
constexpr int kOptionsFileString = 42137; // "Sangat.opt"

std::string FolderName() { return std::string(LoadString(kRootFolderString)); }

// Copies the bundled folder under a temporary name first, so that an interrupted copy never passes
// for the user's folder.
bool SeedUserRootFolder()
{
    namespace fs = std::filesystem;
    const fs::path target = fs::path(UserRootFolder()).parent_path();
    const fs::path partial = target.string() + ".partial-" + std::to_string(getpid());
    std::error_code error;
    if (!CreateFolders(target.parent_path().string()))
        return false;
    fs::copy(fs::path(BundledRootFolder()).parent_path(), partial, fs::copy_options::recursive, error);
    if (!error)
        fs::rename(partial, target, error);
    if (error) {
        fs::remove_all(partial, error);
        return DirectoryExists(target.string()); // another process may have made it meanwhile
    }
    return true;
}

} // namespace

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string UserRootFolder() { return UserDataDir() + FolderName(); }

std::string BundledRootFolder() { return BundledDataDir() + FolderName(); }

std::string DefaultRootFolder()
{
    const std::string user = UserRootFolder();
    if (DirectoryExists(user) || !DirectoryExists(BundledRootFolder()))
        return user;
    return SeedUserRootFolder() ? user : BundledRootFolder();
}

std::string PlayerOptionsPath() { return UserConfigDir() + std::string(LoadString(kOptionsFileString)); }

std::string HelpIndexPage() { return BundledDataDir() + "help/index.html"; }

std::string InstrumentPicturePath(int instrument)
{
    const bool hasOwnPicture = instrument == 11 || instrument == 12 || instrument == 20;
    const std::string name = hasOwnPicture ? GetInstrumentName(static_cast<BYTE>(instrument)) + "_big" : "unsupported";
    return BundledDataDir() + "images/" + name + ".png";
}
