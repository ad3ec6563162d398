#pragma once
// The composer's files: compositions (".vlc") and music parts (".vlp"), versions 100 and 102 read and
// 100 written, and taal files (".tal", version 3), read as one-track compositions.

#include "interfaces/framework/Archive.h"
#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/info/VLFileInfo.h"
#include "scorekit/model/Track.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using TrackList = std::vector<std::unique_ptr<CTrack>>;

inline constexpr std::uint32_t kTaalFileVersion = 3;
inline constexpr std::uint32_t kCompositionVersion = 100;
inline constexpr std::uint32_t kCompositionVersionReadAlike = 102;

// A composition as a file holds it.
struct Composition {
    CVLFileHeader header{kCompositionVersion};
    CVLFileInfo info;
    TrackList tracks;
};

bool IsCompositionVersion(std::uint32_t version);

// Reads the object list of tracks. Raises ArchiveError on any fault, and for more tracks than a
// composition may hold.
TrackList ReadTrackList(CArchive& ar);

// The composition of the bytes of a composition, music-part or taal file. Raises ArchiveError when
// they are none of these (no valid header, another version) or are damaged anywhere. The information
// record's track count is the number of tracks read.
Composition ReadComposition(std::span<const std::uint8_t> bytes);

// The composition a taal makes: its percussion track on channel 0 and the information fields that
// name the taal, with author "Pulsaro"; the header keeps version 3.
Composition CompositionFromTaal(const CTaal& taal);

// The bytes of a composition file (version 100). The track count written is the number of tracks;
// every track sorts itself before it is written.
std::vector<std::uint8_t> WriteComposition(const CVLFileInfo& info, const TrackList& tracks);
