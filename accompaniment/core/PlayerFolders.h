#pragma once
// Where the player finds its folders: the default root folder of compositions (the user's own copy of
// the bundled "Pre-composed Tracks"), its options file and the instruments' pictures.

#include <string>

// `folder` with a trailing "/" (an empty text stays empty).
std::string WithTrailingSlash(std::string folder);

// The user's copy of the bundled compositions: UserDataDir() + "Pre-composed Tracks/".
std::string UserRootFolder();
// The bundled compositions: BundledDataDir() + "Pre-composed Tracks/".
std::string BundledRootFolder();
// The default root folder of a new accompaniment. The first time it is asked for, the bundled
// compositions are copied into UserRootFolder() (SeedUserPartsLibrary), which is then the answer; when
// that copy cannot be made the bundled folder serves as it is.
std::string DefaultRootFolder();

// "Sangat.opt" in the user's config folder.
std::string PlayerOptionsPath();

// The picture of an instrument: its own for the tanpura, harmonium and tabla, otherwise the picture
// of an instrument without one of its own.
std::string InstrumentPicturePath(int instrument);
