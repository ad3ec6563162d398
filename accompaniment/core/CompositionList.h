#pragma once
// The compositions a channel offers for one instrument: the composition (".vlc"), music-part (".vlp")
// and taal (".tal") files directly inside the instrument's folder of the root folder.

#include <string>
#include <vector>

// The instrument's folder: `rootFolder` (ending in "/") + the instrument's name + "/".
std::string InstrumentFolder(const std::string& rootFolder, const std::string& instrumentName);

// The full paths of the files in `folder` (not its subfolders) that end in ".vlc", ".vlp" or ".tal",
// sorted byte-wise by path; empty when the folder cannot be read.
std::vector<std::string> ListCompositions(const std::string& folder);

// What a list shows for a path: the file name without folder and extension.
std::string CompositionDisplayName(const std::string& path);
