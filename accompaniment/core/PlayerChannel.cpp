/*
 * Reads a composition or taal file into a channel and prepares that content for the engine.
 * LoadComposition gives both kinds of file the same shape, an information record with tracks, and
 * then computes the loop length. The later steps work from that record alone: BuildMidiFile writes
 * the file a segment is made from, and ConnectInstruments and ApplyLoopPoints act on that segment,
 * so they come after its creation.
 */
#include "accompaniment/core/PlayerChannel.h"

#include "accompaniment/core/PlayerEngine.h"
#include "interfaces/framework/Messages.h"
#include "scorekit/document/FileIO.h"
#include "scorekit/midi/AccompanimentMidiWriter.h"
#include "scorekit/midi/MidiExportInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kNotValidFileString = 42063;
// As a MIDI note its pitch class is 61 % 12 = 1, so ComputeKeyShift moves a taal by -1 semitone
// for an accompaniment in key 0.
constexpr int kTaalKey = 61;
constexpr float kTaalTempo = 120.0f;
constexpr const char* kTaalMaker = "Pulsaro";

} // namespace

int PlayerChannel::LoadComposition()
{
    const std::string& path = m_settings->m_filePath;
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes) {
        ShowText(0, error);
        return 0;
    }
    try {
        // This archive serves only to check the header; ReadComposition gets the whole buffer
        // again from its start.
        CArchive ar = CArchive::ForLoading(*bytes);
        CVLFileHeader header;
        header.Serialize(ar);
        if (!header.IsValid())
            return 0;
        if (header.version != kTaalFileVersion && !IsCompositionVersion(header.version)) {
            ShowMessage(kNotValidFileString, MessageIcon::Warning, MessageButtons::Ok, {path});
            return 0;
        }
        // Read into a local first, so that an exception here cannot leave the channel with half of
        // the new content.
        Composition composition = ReadComposition(*bytes);
        m_fileHeader = header;
        if (header.version == kTaalFileVersion)
            TakeTaal(std::move(composition));
        else
            TakeComposition(std::move(composition));
    } catch (const ArchiveError&) {
        ShowMessage(kNotValidFileString, MessageIcon::Warning, MessageButtons::Ok, {path});
        ForgetContent();
        return 0;
    }
    ComputePlayLength();
    return 1;
}

void PlayerChannel::TakeComposition(Composition composition)
{
    m_info = std::move(composition.info);
    m_tracks = std::move(composition.tracks);
}

void PlayerChannel::TakeTaal(Composition composition)
{
    // The taal's cycle is as long as its track: whole beats, at least one, so that the cycle and the
    // MIDI file's bar are never empty.
    const CTrack& track = *composition.tracks.front();
    const int length = track.GetLength();
    // A track of 6.25 beats counts as 7, and an empty one as 1.
    const int beats = std::max(1, static_cast<int>(std::ceil(static_cast<double>(length) / kTicksPerBeat)));
    CVLFileInfo& info = composition.info;
    info.m_author = kTaalMaker;
    info.m_company = kTaalMaker;
    info.m_beatsPerCycle = beats;
    info.m_key = kTaalKey;
    info.m_loopStart = 0;
    // The loop ends at the track's exact length, not at the rounded cycle: a track of 6.25 beats
    // loops after 6.25 while its cycle counts 7.
    info.m_loopEnd = length;
    info.m_numTracks = 1;
    // A track named "Dadra" with 6 beats becomes "Dadra (6)".
    info.m_taalName = track.m_name + " (" + std::to_string(beats) + ")";
    info.m_tempo = kTaalTempo;
    info.m_title = track.m_name;
    info.m_ticksPerBeat = kTicksPerBeat;
    TakeComposition(std::move(composition));
}

void PlayerChannel::ForgetContent()
{
    m_info.m_numTracks = 0;
    m_info.m_beatsPerCycle = 4;
    m_info.m_loopStart = 0;
    // A loop end of 0 means no loop region, so ComputePlayLength goes by the tracks instead.
    m_info.m_loopEnd = 0;
    ClearTracks();
}

void PlayerChannel::ChooseNoFile()
{
    m_settings->m_filePath.clear();
    m_info.m_title = "None";
    m_info.m_author.clear();
    m_info.m_taalName.clear();
    m_info.m_numTracks = 0;
    ClearTracks();
    m_playLength = 0;
}

// A loop from 1920 to 9600 gives 7680 ticks. Without a loop end, 4 beats of 480 ticks make a cycle
// of 1920, and content ending at tick 5000 rounds up to 3 cycles, 5760 ticks.
int PlayerChannel::ComputePlayLength()
{
    if (m_info.m_loopEnd != 0) {
        m_playLength = m_info.m_loopEnd - m_info.m_loopStart;
        return m_playLength;
    }
    int last = 0;
    for (const auto& track : m_tracks)
        last = std::max(last, track->GetLastEventTime());
    const double cycle = static_cast<double>(m_info.m_beatsPerCycle) * m_info.m_ticksPerBeat;
    // A record without a cycle (0 beats or resolution) cannot round: the content itself is the loop.
    m_playLength = cycle > 0.0 ? static_cast<int>(std::ceil(last / cycle) * cycle) : last;
    return m_playLength;
}

int PlayerChannel::BuildMidiFile(const std::string& path, int keyShift, int endMarkerTime)
{
    // The leading :: reaches the free function, which this method's own name hides.
    return ::BuildMidiFile(path, m_tracks, MidiExportInfo::From(m_info), keyShift, endMarkerTime);
}

void PlayerChannel::ConnectInstruments(PlayerEngine& engine, int slot) const
{
    std::vector<instrumentID> instruments;
    instruments.reserve(m_tracks.size());
    for (const auto& track : m_tracks)
        instruments.push_back(track->m_instrument);
    // An instrument that cannot sound stays silent; playing goes on without a message.
    engine.ConnectInstruments(slot, instruments);
}

bool PlayerChannel::ApplyLoopPoints(PlayerEngine& engine, int slot)
{
    // With no loop region, as when both points are 0, the engine is not called at all.
    if (!HasFile() || m_info.m_loopStart >= m_info.m_loopEnd)
        return false;
    bool replaced = false;
    // A loop from 100 to 140 spans 40 ticks and is replaced; one of exactly 48 is kept. As the
    // record itself is changed, the next start finds 0 and 0 and returns false, so the replacement
    // is reported once per load.
    if (m_info.m_loopEnd - m_info.m_loopStart < kMinLoopTicks) {
        m_info.m_loopStart = 0;
        m_info.m_loopEnd = 0;
        replaced = true;
    }
    engine.SetLoopPoints(slot, m_info.m_loopStart, m_info.m_loopEnd);
    return replaced;
}
