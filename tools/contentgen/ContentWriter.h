#pragma once
// Writes the bundled content into the data folder (the folder installed as share/velora):
//
//   Pre-composed Tracks/<instrument>/   one folder for every instrument of the table, holding
//       <taal>.tal and <taal> theka.vlc          for the Tabla and the Pakhawaj
//       <lehra title>.vlc                        for each instrument a lehra names
//       Tanpura drone <tuning>.vlc               for each drone voice
//   demo/Demo.vlc                       the demo composition
//   demo/Demo.vla                       the demo accompaniment, whose root folder demo/Accompaniment/
//   demo/Accompaniment/<instrument>/    holds the three compositions it plays
//
// The two folders are emptied first, so that nothing of an older build stays behind.

#include "tools/contentgen/ContentLibrary.h"

#include <filesystem>
#include <string>

// Throws SourceError when the instrument table lacks an instrument the content names, and
// std::runtime_error when a file cannot be written.
void WriteContent(const ContentLibrary& library, const std::filesystem::path& dataFolder);

// The demo accompaniment (the bytes of Demo.vla) for a data folder found at `installedDataFolder`:
// accompaniment files hold full paths, so the installed copy differs from the one in the build tree.
std::vector<std::uint8_t> MakeDemoAccompaniment(const ContentLibrary& library,
                                                const std::filesystem::path& installedDataFolder);

inline constexpr const char* kPrecomposedFolder = "Pre-composed Tracks";
inline constexpr const char* kDemoFolder = "demo";
inline constexpr const char* kDemoAccompanimentFolder = "Accompaniment";
