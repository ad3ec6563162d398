#pragma once
// What the programs take from the bundled data at start-up and for their Help commands: the user's own
// copy of the parts library, made once, and the folder of the help pages. Nothing here opens a window;
// the programs decide what to tell the user.

#include <string>

// The bundled parts library, BundledDataDir() + "Pre-composed Tracks/" (read only, never written).
std::string BundledPartsLibraryDir();

// The user's parts library, UserDataDir() + "Pre-composed Tracks/": the default folder of the
// composer's parts library and of the player's compositions.
std::string UserPartsLibraryDir();

enum class SeedResult {
    Copied,         // the user had no parts library; it is now a copy of the bundled one
    UserHasOne,     // something already stands at the user's path: it was left exactly as it was
    NothingBundled, // there is no bundled library to copy
    CopyFailed,     // the copy could not be made; nothing was left behind at the user's path
};

// Gives the user a parts library of their own on the first run: when nothing stands at
// UserPartsLibraryDir() (no folder, file or link), copies the bundled one there. A folder the user
// already has — even an empty one, or one from an older release — is never touched, so an upgrade
// never overwrites or adds to the user's files. The copy is built under a temporary name beside the
// target and moved into place in one step, so an interrupted copy never passes for the user's folder,
// and two programs starting at once cannot both put theirs in place.
SeedResult SeedUserPartsLibrary();

// The folder of the help pages, BundledDataDir() + "help/".
std::string HelpPagesDir();

// The page Help Topics and Sangat's Contents open: HelpPagesDir() + "index.html". The caller checks
// that it exists and shows message 42125 with this path when it does not.
std::string HelpIndexPage();
