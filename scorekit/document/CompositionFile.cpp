#include "scorekit/document/CompositionFile.h"

#include "scorekit/taal/Taal.h"

#include <cmath>

namespace {

// The smallest stored track: a 2-byte class tag, an empty part list (2 bytes), channel, mode and
// instrument, a one-byte name and the volume.
constexpr std::size_t kMinTaggedTrackBytes = 2 + 2 + 3 + 1 + 1;
constexpr int kTaalKey = 61;

// "%s (%d)": the taal's display name, such as "Tritaal (16)".
std::string TaalDisplayName(const std::string& name, int beats) { return name + " (" + std::to_string(beats) + ")"; }

} // namespace

bool IsCompositionVersion(std::uint32_t version)
{
    return version == kCompositionVersion || version == kCompositionVersionReadAlike;
}

TrackList ReadTrackList(CArchive& ar)
{
    const std::size_t count = ar.ReadCount(kMinTaggedTrackBytes);
    // More tracks than a composition holds would be saved with a track count that never loads again.
    if (count > static_cast<std::size_t>(CVLFileInfo::kMaxTracks))
        throw ArchiveError("too many tracks");
    TrackList tracks;
    tracks.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        tracks.push_back(ar.ReadObject<CTrack>());
    return tracks;
}

Composition CompositionFromTaal(const CTaal& taal)
{
    Composition composition;
    composition.header.version = kTaalFileVersion;
    composition.tracks.push_back(std::make_unique<CTrack>(taal, 0));
    CVLFileInfo& info = composition.info;
    info.m_numTracks = 1;
    info.m_author = "Pulsaro";
    info.m_beatsPerCycle = static_cast<std::int32_t>(std::trunc(taal.m_beats));
    info.m_taalName = TaalDisplayName(taal.m_name, info.m_beatsPerCycle);
    info.m_key = kTaalKey;
    info.m_title = taal.m_name;
    return composition;
}

Composition ReadComposition(std::span<const std::uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    CVLFileHeader header;
    header.Serialize(ar);
    if (!header.IsValid())
        throw ArchiveError("not a file of the suite");
    if (header.version == kTaalFileVersion) {
        CTaal taal;
        taal.Serialize(ar);
        return CompositionFromTaal(taal);
    }
    if (!IsCompositionVersion(header.version))
        throw ArchiveError("not a composition");
    Composition composition;
    composition.header = header;
    composition.info.Serialize(ar);
    composition.tracks = ReadTrackList(ar);
    composition.info.m_numTracks = static_cast<std::int32_t>(composition.tracks.size());
    return composition;
}

std::vector<std::uint8_t> WriteComposition(const CVLFileInfo& info, const TrackList& tracks)
{
    // Room for the whole file at once: growing it step by step would copy a large composition several
    // times over.
    constexpr std::size_t kBytesPerNote = 40;
    constexpr std::size_t kBytesPerPartOrTrack = 64;
    std::size_t estimate = 512;
    for (const auto& track : tracks)
        estimate += kBytesPerPartOrTrack * (1 + track->m_parts.size()) +
                    kBytesPerNote * static_cast<std::size_t>(track->GetNumNotes());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(estimate);
    CArchive ar = CArchive::ForStoring(bytes);
    CVLFileHeader header(kCompositionVersion);
    header.Serialize(ar);
    CVLFileInfo written = info;
    written.m_numTracks = static_cast<std::int32_t>(tracks.size());
    written.Serialize(ar);
    ar.WriteCount(tracks.size());
    for (const auto& track : tracks)
        ar.WriteObject(track.get());
    return bytes;
}
