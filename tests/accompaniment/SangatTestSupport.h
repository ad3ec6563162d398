#pragma once
// What the player's tests share: a private folder, compositions and taal files written through the
// suite's own writers, a fake engine that records what the player asks of it, and a listener that
// records what the player reports.

#include "accompaniment/core/PlayerEngine.h"
#include "accompaniment/core/PlayerTransport.h"
#include "scorekit/document/CompositionFile.h"
#include "scorekit/model/Note.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/model/Track.h"
#include "scorekit/taal/Taal.h"
#include "soundeng/SoundEngine.h"
#include "tools/contentgen/TaalFileWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sangattest {

// The engine on its offline clock, without reverb and without sample sets (`emptyFolder` holds
// none and no fallback is tried): nothing sounds, but every event is sequenced and tapped.
inline EngineSettings OfflineSettings(const std::string& emptyFolder)
{
    EngineSettings settings;
    settings.output = "offline";
    settings.reverb = false;
    settings.instruments.sampleFolder = emptyFolder;
    settings.instruments.fallbackSoundFonts = {};
    return settings;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sangat-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern + "/";
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }
    // Makes the subfolder `name` and returns it with a trailing "/".
    std::string Folder(const std::string& name) const
    {
        std::filesystem::create_directories(m_path + name);
        return m_path + name + "/";
    }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct NoteSpec {
    int start;
    int length;
    int key = 60;
};

// A track of one part holding the notes.
inline std::unique_ptr<CTrack> MakeTrack(instrumentID instrument, BYTE channel, const std::vector<NoteSpec>& notes)
{
    auto track = std::make_unique<CTrack>(channel, instrument, "Track");
    auto part = std::make_unique<CTimedMusPart>(0, 0, instrument);
    for (const NoteSpec& note : notes)
        part->AddNote(std::make_unique<CNote>(static_cast<MidiNote>(note.key), note.start, note.length, 100));
    track->AddMusPart(std::move(part));
    return track;
}

// Information for a composition: 4 beats per cycle at 768, no loop end, key C#.
inline CVLFileInfo Info(float tempo = 120.0f, int beatsPerCycle = 4, int key = 61)
{
    CVLFileInfo info;
    info.m_title = "Lehra";
    info.m_author = "Ustad";
    info.m_tempo = tempo;
    info.m_beatsPerCycle = beatsPerCycle;
    info.m_key = key;
    info.m_taalName = "Tritaal (16)";
    return info;
}

inline void WriteCompositionFile(const std::string& path, const CVLFileInfo& info, const TrackList& tracks)
{
    WriteBytes(path, WriteComposition(info, tracks));
}

// A composition file of one track with a note of `length` ticks at each of `starts`.
inline void WriteSimpleComposition(const std::string& path, const CVLFileInfo& info, instrumentID instrument,
                                   BYTE channel, const std::vector<NoteSpec>& notes)
{
    TrackList tracks;
    tracks.push_back(MakeTrack(instrument, channel, notes));
    WriteCompositionFile(path, info, tracks);
}

// A taal file of `beats` bols of one beat each, every bol sounding one stroke of the first kit.
inline void WriteTaal(const std::string& path, const std::string& name, int beats)
{
    CTaal taal(name);
    taal.m_beats = static_cast<float>(beats);
    for (int i = 0; i < beats; ++i) {
        auto bol = std::make_unique<CBol2>();
        bol->m_name = i == 0 ? "Dha" : "Na";
        bol->m_beats = 1.0f;
        bol->m_soundA.m_soundId = 0; // silent
        bol->m_soundB.m_soundId = 12;
        bol->m_soundB.m_kit = 0;
        taal.m_bols.push_back(std::move(bol));
    }
    WriteBytes(path, WriteTaalFile(taal));
}

// An engine that plays nothing: it records what the player asks, fails where a test says so, and
// hands out the notifications a test queues.
class FakePlayerEngine final : public PlayerEngine {
public:
    struct SlotRecord {
        bool exists = false;
        std::string path;
        bool secondPerformance = false;
        std::vector<instrumentID> instruments;
        bool repeatForever = false;
        std::optional<std::pair<int, int>> loopPoints;
        std::vector<StartAs> starts;
        int stops = 0;
        int position = 0; // what GetSeek reports
        std::vector<int> startPoints;
    };

    int CreateSegment(int slot, const std::string& path, bool secondPerformance) override
    {
        created.push_back(slot);
        if (failCreate)
            return -1;
        SlotRecord& record = slots[static_cast<std::size_t>(slot)];
        record = SlotRecord{};
        record.exists = true;
        record.path = path;
        record.secondPerformance = secondPerformance;
        return 0;
    }
    bool HasSegment(int slot) const override { return slots[static_cast<std::size_t>(slot)].exists; }
    void DestroySegment(int slot) override
    {
        destroyed.push_back(slot);
        slots[static_cast<std::size_t>(slot)].exists = false;
    }
    void CollectGarbage() override { ++garbageCollections; }
    int ConnectInstruments(int slot, std::span<const instrumentID> instruments) override
    {
        Slot(slot).instruments.assign(instruments.begin(), instruments.end());
        return 0;
    }
    int RepeatForever(int slot) override
    {
        Slot(slot).repeatForever = true;
        return 0;
    }
    int SetLoopPoints(int slot, int begin, int end) override
    {
        Slot(slot).loopPoints = std::pair(begin, end);
        return 0;
    }
    int Play(int slot, StartAs start) override
    {
        if (failPlaySlot == slot)
            return -1;
        Slot(slot).starts.push_back(start);
        playing[static_cast<std::size_t>(slot)] = true;
        return 0;
    }
    int Stop(int slot) override
    {
        ++Slot(slot).stops;
        playing[static_cast<std::size_t>(slot)] = false;
        return 0;
    }
    int GetSeek(int slot, int& position) override
    {
        if (failSeek)
            return -1;
        position = Slot(slot).position;
        return 0;
    }
    int SetStartPoint(int slot, int position) override
    {
        Slot(slot).startPoints.push_back(position);
        return 0;
    }
    void SetPathVolume(int slot, bool secondPerformance, long hundredths) override
    {
        pathVolumes[secondPerformance ? 1 : 0][static_cast<std::size_t>(slot)] = hundredths;
    }
    void SetMasterTempo(bool secondPerformance, float factor) override { masterTempo[secondPerformance ? 1 : 0] = factor; }
    void SetMasterVolume(bool secondPerformance, std::int32_t hundredths) override
    {
        masterVolume[secondPerformance ? 1 : 0] = hundredths;
    }
    void StopAll() override
    {
        ++stopAlls;
        playing = {};
    }
    bool GetNotification(PlayerNotification& notification) override
    {
        if (notifications.empty())
            return false;
        notification = notifications.front();
        notifications.pop_front();
        return true;
    }

    // Queues the beats of `bars` bars of `beatsPerBar` beats of the segment in `slot`.
    void QueueBars(int slot, int bars, int beatsPerBar)
    {
        for (int bar = 0; bar < bars; ++bar)
            for (int beat = 0; beat < beatsPerBar; ++beat)
                notifications.push_back({PlayerNotification::Kind::MeasureAndBeat, beat, slot});
    }

    SlotRecord& Slot(int slot) { return slots[static_cast<std::size_t>(slot)]; }

    std::array<SlotRecord, kSlots> slots{};
    std::array<bool, kSlots> playing{};
    std::vector<int> created;
    std::vector<int> destroyed;
    int garbageCollections = 0;
    int stopAlls = 0;
    std::array<std::array<long, kSlots>, 2> pathVolumes{};
    std::array<float, 2> masterTempo{0.0f, 0.0f};
    std::array<std::int32_t, 2> masterVolume{};
    std::deque<PlayerNotification> notifications;
    bool failCreate = false;
    bool failSeek = false;
    int failPlaySlot = -1;
};

// Records what the transport reports; posted tempo steps wait until the test runs them, as the view's
// event loop would.
class RecordingTransportListener final : public PlayerTransport::Listener {
public:
    void OnPlayStateChanged(PlayerTransport::PlayState state) override { states.push_back(state); }
    void OnTimerNeeded(bool run) override { timerRunning = run; }
    void OnBeatPanelChanged() override
    {
        if (transport)
            panel.emplace_back(transport->ShownBeat(), transport->ShownCycles());
    }
    void PostTempoStep() override
    {
        ++postedSteps;
        // Posted at the first beat of a bar, before the panel shows it: the bars shown so far, plus it.
        const auto barsShown = std::ranges::count_if(panel, [](const auto& shown) { return shown.first == 1; });
        stepsPostedAtBar.push_back(static_cast<int>(barsShown) + 1);
    }
    void OnTempoStepped(float tempo) override { steppedTempos.push_back(tempo); }

    std::vector<PlayerTransport::PlayState> states;
    // Set it to record the beat panel's values, ("Current Beat", "Cycles Completed"), as shown.
    const PlayerTransport* transport = nullptr;
    bool timerRunning = false;
    std::vector<std::pair<int, int>> panel;
    int postedSteps = 0;
    std::vector<int> stepsPostedAtBar; // needs `transport`
    std::vector<float> steppedTempos;
};

} // namespace sangattest
