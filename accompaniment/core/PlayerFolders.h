#pragma once
// Where the player finds its folders: the default root folder of compositions (the user's own copy of
// the bundled "Pre-composed Tracks"), its options file and the instruments' pictures.

#include <string>

// `folder` with a trailing "/" (an empty text stays empty).
std::string WithTrailingSlash(std::string folder);

// The default root folder of a new accompaniment: the user's parts library (UserPartsLibraryDir()),
// made from the bundled one the first time it is asked for (SeedUserPartsLibrary); when that copy
// cannot be made the bundled folder serves as it is.
std::string DefaultRootFolder();

// "Sangat.opt" in the user's config folder.
std::string PlayerOptionsPath();

// The picture of an instrument: its own for the tanpura, harmonium and tabla, otherwise the picture
// of an instrument without one of its own.
std::string InstrumentPicturePath(int instrument);
