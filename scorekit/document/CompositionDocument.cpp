/*
 * Holds the composition being edited and keeps its track list, track count, selection, markers and
 * cursor in step. Creating and loading both start from DeleteContents; track changes go through
 * InsertTrack and RemoveTrack, which update m_info.m_numTracks and m_currentTrack, where -1 means
 * no selection. Cursor, loop, marker and SetCurrentTrack changes are reported to the listener, if
 * one is set, after the new value is stored; adding and removing tracks are not reported.
 */
#include "scorekit/document/CompositionDocument.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "scorekit/document/FileIO.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

constexpr int kNotValidFileString = 42038;
constexpr int kCannotSaveString = 42075;

// The lowest MIDI channel no track uses; the composition holds fewer tracks than channels.
BYTE LowestFreeChannel(const TrackList& tracks)
{
    // The loop has no end test; it stops because there are fewer tracks than channels. With
    // channels 0, 1 and 3 in use it returns 2.
    for (BYTE channel = 0;; ++channel) {
        const bool used = std::any_of(tracks.begin(), tracks.end(),
                                      [channel](const auto& track) { return track->m_channel == channel; });
        if (!used)
            return channel;
    }
}

int SaturateToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

CompositionDocument::CompositionDocument() = default;

// Resets the fields directly, without calling the listener, and leaves m_defaults alone so that
// ResetInfo can still use it.
void CompositionDocument::DeleteContents()
{
    m_tracks.clear();
    m_info = CVLFileInfo();
    m_header = CVLFileHeader(kCompositionVersion);
    m_currentTrack = -1;
    m_markerTimes.clear();
    m_cursor = 0;
    m_modified = false;
}

void CompositionDocument::ResetInfo()
{
    m_info.m_title = "New composition";
    m_info.m_author = m_defaults.author;
    m_info.m_company = m_defaults.company;
    m_info.m_copyright = m_defaults.copyright;
    m_info.m_ticksPerBeat = kTicksPerBeat;
    m_info.m_tempo = 120.0f;
    m_info.m_loopStart = 0;
    m_info.m_loopEnd = 0;
    m_info.m_numTracks = GetNumTracks(); // a new composition resets with no tracks left: 0
    m_info.m_beatsPerCycle = 4;
    m_info.m_reserved.fill(0);
}

// The order matters: with the old tracks gone, AddTrack puts a default track at position 0 and
// selects it. AddTrack leaves m_modified alone, so the new composition counts as unmodified.
void CompositionDocument::NewComposition()
{
    DeleteContents();
    ResetInfo();
    AddTrack(nullptr, -1);
}

void CompositionDocument::Adopt(Composition composition)
{
    DeleteContents();
    m_header = composition.header;
    m_info = std::move(composition.info);
    m_tracks = std::move(composition.tracks);
    // The count is taken from the tracks actually held, replacing the one that came with the info
    // record.
    m_info.m_numTracks = GetNumTracks();
    if (!m_tracks.empty())
        m_currentTrack = 0;
}

CompositionDocument::OpenResult CompositionDocument::OpenBytes(std::span<const std::uint8_t> bytes,
                                                               const std::string& path)
{
    try {
        // ReadComposition finishes before Adopt begins, so an ArchiveError from reading arrives
        // before any content is cleared; the handler then starts a new composition.
        Adopt(ReadComposition(bytes));
        return OpenResult::kLoaded;
    } catch (const ArchiveError&) {
        ShowMessage(kNotValidFileString, MessageIcon::Warning, MessageButtons::Ok, {path});
        NewComposition();
        return OpenResult::kReplaced;
    }
}

CompositionDocument::OpenResult CompositionDocument::Open(const std::string& path)
{
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes) {
        ShowText(0, error);
        // Unlike kReplaced, this result means that the open composition was left as it was.
        return OpenResult::kCannotRead;
    }
    return OpenBytes(*bytes, path);
}

bool CompositionDocument::Save(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = WriteComposition(m_info, m_tracks);
    if (!WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        ShowMessage(kCannotSaveString, MessageIcon::Warning, MessageButtons::Ok, {path});
        return false;
    }
    // Reached only after a successful write; a failed save keeps m_modified set if it was set.
    m_header = CVLFileHeader(kCompositionVersion);
    m_modified = false;
    return true;
}

// Callers may pass any index, including a current track of -1, and test for null.
CTrack* CompositionDocument::GetTrack(int index) const
{
    if (index < 0 || index >= GetNumTracks())
        return nullptr;
    return m_tracks[static_cast<std::size_t>(index)].get();
}

// The position must not exceed the number of tracks. The inserted track becomes the current one.
void CompositionDocument::InsertTrack(std::unique_ptr<CTrack> track, std::size_t position)
{
    m_tracks.insert(m_tracks.begin() + static_cast<std::ptrdiff_t>(position), std::move(track));
    m_info.m_numTracks = GetNumTracks();
    m_currentTrack = static_cast<int>(position);
}

// Inserts a copy of the source, or a default track, and returns its index, or -1 when the
// composition is full. An index of 0 or more is capped at the end of the list and the track keeps
// its channel. A negative index gives the track the lowest free channel and places it before the
// first track with a higher one: with channels 0, 1 and 3 it gets channel 2 and position 2.
int CompositionDocument::AddTrack(const CTrack* source, int index)
{
    if (GetNumTracks() >= CVLFileInfo::kMaxTracks)
        return -1;
    auto track = source ? std::make_unique<CTrack>(*source) : std::make_unique<CTrack>();
    std::size_t position = m_tracks.size();
    if (index >= 0) {
        position = std::min(static_cast<std::size_t>(index), m_tracks.size());
    } else if (!m_tracks.empty()) {
        track->m_channel = LowestFreeChannel(m_tracks);
        const auto higher = std::find_if(m_tracks.begin(), m_tracks.end(), [&track](const auto& other) {
            return other->m_channel > track->m_channel;
        });
        position = static_cast<std::size_t>(higher - m_tracks.begin());
    }
    InsertTrack(std::move(track), position);
    return m_currentTrack;
}

// Hands the removed track to the caller, or returns null when destroy is set or the index is
// invalid. With three tracks and track 2 selected, removing 0 or 2 selects 1; with track 1
// selected, removing 1 leaves the index at 1, now the track that followed. Removing the sole
// track, when selected, gives -1.
std::unique_ptr<CTrack> CompositionDocument::RemoveTrack(int index, bool destroy)
{
    if (!GetTrack(index))
        return nullptr;
    // Keep the selection on the track it names: the one before when the selected last track goes,
    // one place down when a track before it goes.
    if (index < m_currentTrack || (index == m_currentTrack && index == GetNumTracks() - 1))
        --m_currentTrack;
    // Moved out first, because erasing the slot would otherwise destroy the track.
    std::unique_ptr<CTrack> track = std::move(m_tracks[static_cast<std::size_t>(index)]);
    m_tracks.erase(m_tracks.begin() + index);
    m_info.m_numTracks = GetNumTracks();
    m_modified = true;
    if (destroy)
        track.reset();
    return track;
}

void CompositionDocument::ClearTrack(int index)
{
    // An index of -1 means the current track; if none is selected, GetTrack returns null and
    // nothing happens.
    CTrack* track = GetTrack(index == -1 ? m_currentTrack : index);
    if (!track)
        return;
    track->DeleteAllMusParts();
    m_modified = true;
}

void CompositionDocument::SetCurrentTrack(int index)
{
    // Accepts -1 to clear the selection. Selecting the current track again returns here, so the
    // listener hears of real changes only.
    if (index < -1 || index >= GetNumTracks() || index == m_currentTrack)
        return;
    const int previous = m_currentTrack;
    m_currentTrack = index;
    if (m_listener)
        m_listener->CurrentTrackChanged(previous, index);
}

int CompositionDocument::GetCompositionLength() const
{
    int length = 0;
    for (const auto& track : m_tracks)
        length = std::max(length, track->GetLastEventTime());
    return length;
}

// True also when there are no tracks.
bool CompositionDocument::IsCompositionEmpty() const
{
    return std::all_of(m_tracks.begin(), m_tracks.end(), [](const auto& track) { return track->IsEmpty(); });
}

void CompositionDocument::InsertMarker(int time)
{
    if (time == -1)
        time = m_cursor;
    // Inserting at the lower bound keeps the times in ascending order. Equal times are not merged,
    // so the same time can appear twice.
    m_markerTimes.insert(std::lower_bound(m_markerTimes.begin(), m_markerTimes.end(), time), time);
    if (m_listener)
        m_listener->MarkerInserted(time);
    m_modified = true;
}

void CompositionDocument::DeleteMarker(int time)
{
    if (time == -1)
        time = m_cursor;
    // Finds the first match, so of two markers at the same time one remains.
    const auto found = std::find(m_markerTimes.begin(), m_markerTimes.end(), time);
    if (found == m_markerTimes.end())
        return;
    m_markerTimes.erase(found);
    if (m_listener)
        m_listener->MarkerDeleted(time);
    m_modified = true;
}

void CompositionDocument::SetCursorPos(int time, CursorMove mode, bool notify)
{
    if (mode == kRelative && m_cursor == 0 && time < 0)
        return;
    // Added in long long, because a large step could overflow int. From 100, a relative move of
    // -150 gives -50, which the next line raises to 0.
    const long long target = mode == kRelative ? static_cast<long long>(m_cursor) + time : time;
    const int cursor = std::max(0, SaturateToInt(target));
    if (cursor == m_cursor)
        return;
    const int previous = m_cursor;
    m_cursor = cursor;
    // The notify flag does not decide whether this call is made; it is passed on to the listener.
    if (m_listener)
        m_listener->CursorMoved(previous, cursor, notify);
}

// Calls the listener even when both points are unchanged, unlike SetCursorPos.
void CompositionDocument::SetLoopPoints(int begin, int end)
{
    m_info.m_loopStart = begin;
    m_info.m_loopEnd = end;
    if (m_listener)
        m_listener->LoopPointsChanged(begin, end);
}
