/*
 * Puts together the player's paths by plain concatenation, so the folders it starts from must
 * already end in "/". WithTrailingSlash brings other folder texts into that form.
 */
#include "accompaniment/core/PlayerFolders.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/framework/UserLibrary.h"
#include "interfaces/sharedtab/Instruments.h"

namespace {

constexpr int kOptionsFileString = 42137; // "Sangat.opt"

} // namespace

std::string WithTrailingSlash(std::string folder)
{
    // An empty text is left alone because adding "/" would turn it into the file system's root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string DefaultRootFolder()
{
    // Only a failed copy leads to the bundled folder; any other result uses the user's.
    return SeedUserPartsLibrary() == SeedResult::CopyFailed ? BundledPartsLibraryDir() : UserPartsLibraryDir();
}

std::string PlayerOptionsPath() { return UserConfigDir() + std::string(LoadString(kOptionsFileString)); }

std::string InstrumentPicturePath(int instrument)
{
    // Any other number, valid or not, gets "unsupported.png" and never reaches the narrowing cast
    // to BYTE.
    const bool hasOwnPicture = instrument == 11 || instrument == 12 || instrument == 20;
    const std::string name = hasOwnPicture ? GetInstrumentName(static_cast<BYTE>(instrument)) + "_big" : "unsupported";
    return BundledDataDir() + "images/" + name + ".png";
}
