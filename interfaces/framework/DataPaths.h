#pragma once
// Where the suite finds its files. Read-only data ships beside the programs; what a user changes lives
// in the user's own folders (XDG base directories). Every folder returned ends in "/".

#include <string>
#include <sys/types.h>

// The bundled read-only data: <folder of the running program>/../share/velora/, or the folder named by
// the environment variable VELORA_DATA_DIR when it is set (tests and uninstalled runs use that).
std::string BundledDataDir();

// The user's settings: $XDG_CONFIG_HOME/velora/, by default ~/.config/velora/.
std::string UserConfigDir();

// The user's own data (parts library and the like): $XDG_DATA_HOME/velora/, by default
// ~/.local/share/velora/.
std::string UserDataDir();

// Creates `path` and any missing parents, each new folder with `mode` (0700 keeps the user's folders
// private, as the XDG rules ask). True when `path` is a folder afterwards.
bool CreateFolders(const std::string& path, mode_t mode = 0700);
