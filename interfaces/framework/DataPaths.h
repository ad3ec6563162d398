#pragma once
// Where the suite finds its files. Read-only data ships beside the programs; what a user changes lives
// in the user's own folders (XDG base directories). Every folder returned ends in "/".

#include <string>
#include <string_view>
#include <sys/types.h>

// The bundled read-only data: <folder of the running program>/../share/velora/, or the folder named by
// the environment variable VELORA_DATA_DIR when it is set (tests and uninstalled runs use that).
std::string BundledDataDir();

// The user's settings: $XDG_CONFIG_HOME/velora/, by default ~/.config/velora/.
std::string UserConfigDir();

// The user's own data (parts library and the like): $XDG_DATA_HOME/velora/, by default
// ~/.local/share/velora/.
std::string UserDataDir();

// True when `path` names an existing folder (or a link to one).
bool DirectoryExists(const std::string& path);

// Creates `path` and any missing parents, each new folder with `mode` (0700 keeps the user's folders
// private, as the XDG rules ask). True when `path` is a folder afterwards.
bool CreateFolders(const std::string& path, mode_t mode = 0700);

// Replaces the file at `path` with `bytes` so that a crash or a full disk never leaves it half
// written: the bytes go to a new file beside it, which is flushed and then renamed over it. An existing
// file keeps its permissions; a new one gets the usual 0666 less the umask. False on any failure, the
// old file then being untouched.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
