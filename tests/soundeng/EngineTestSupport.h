#pragma once
// Shared helpers of the engine tests: an offline engine that renders on demand, a tap that records
// every channel message with its block and exact time, and small Standard MIDI Files.

#include "scorekit/midi/SmfWriter.h"
#include "soundeng/EngineCore.h"
#include "soundeng/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace enginetest {

// A General MIDI SoundFont of the machine, or empty.
inline std::string FindGeneralMidiSoundFont()
{
    for (const std::string& path : DefaultFallbackSoundFonts())
        if (std::filesystem::exists(path))
            return path;
    return {};
}

// Offline engine settings: no sound device, instruments from the General MIDI SoundFont only.
inline EngineSettings OfflineSettings(const std::string& sampleFolder = "/nonexistent/")
{
    EngineSettings settings;
    settings.output = "offline";
    settings.reverb = false;
    settings.instruments.sampleFolder = sampleFolder;
    const std::string font = FindGeneralMidiSoundFont();
    settings.instruments.fallbackSoundFonts = font.empty() ? std::vector<std::string>{} : std::vector{font};
    return settings;
}

struct TappedMessage {
    std::int64_t blockSample;
    double idealSample;
    int channel;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;

    bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    bool IsNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
};

class RecordingTap final : public EventTap {
public:
    void OnChannelMessage(std::int64_t blockSample, double idealSample, int channel, std::uint8_t status,
                          std::uint8_t data1, std::uint8_t data2) override
    {
        messages.push_back({blockSample, idealSample, channel, status, data1, data2});
    }
    std::vector<TappedMessage> NoteOns() const
    {
        std::vector<TappedMessage> result;
        for (const TappedMessage& message : messages)
            if (message.IsNoteOn())
                result.push_back(message);
        return result;
    }
    std::vector<TappedMessage> messages;
};

// Renders in callbacks of `chunk` frames (not a multiple of the block, as sound cards do).
template <typename Renderer>
void RenderFrames(Renderer& renderer, std::int64_t frames, int chunk = 300)
{
    std::vector<float> left(static_cast<std::size_t>(chunk));
    std::vector<float> right(static_cast<std::size_t>(chunk));
    while (frames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, chunk));
        renderer.Render(left.data(), right.data(), n);
        frames -= n;
    }
}

// The frame time of `tick` for a clock that passed `originTick` at frame `originSample`.
inline double ExpectedSample(double originSample, double tick, double originTick, double bpm, double rate = 44100.0)
{
    return originSample + (tick - originTick) * 60.0 * rate / (bpm * 768.0);
}

struct TestNote {
    std::uint32_t start;
    std::uint32_t length;
    std::uint8_t key = 60;
    std::uint8_t velocity = 100;
    std::uint8_t channel = 0;
};

struct TestSong {
    std::vector<TestNote> notes;
    int division = 768;
    std::uint8_t program = 0;
    std::uint8_t numerator = 4;
    std::uint8_t denominatorPower = 2;
    std::uint32_t microsecondsPerQuarter = 500000;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempoChanges; // tick, microseconds per quarter
    std::uint32_t endMarker = 0;                                       // "EOT" text at this tick
};

// Writes a format-1 file: a conductor track and a track with the program change and the notes.
inline void WriteTestSong(const std::string& path, const TestSong& song)
{
    std::vector<SmfMetaEvent> conductor;
    conductor.push_back(SmfMetaEvent::Tempo(0, song.microsecondsPerQuarter));
    conductor.push_back(SmfMetaEvent::TimeSignature(0, song.numerator, song.denominatorPower, 24, 8));
    for (const auto& [tick, tempo] : song.tempoChanges)
        conductor.push_back(SmfMetaEvent::Tempo(tick, tempo));
    if (song.endMarker)
        conductor.push_back(SmfMetaEvent::Text(song.endMarker, kMetaText, "EOT"));
    std::stable_sort(conductor.begin(), conductor.end(),
                     [](const SmfMetaEvent& a, const SmfMetaEvent& b) { return a.time < b.time; });
    std::vector<MidiEvent> events;
    std::uint16_t channels = 0;
    for (const TestNote& note : song.notes)
        channels = static_cast<std::uint16_t>(channels | (1u << note.channel));
    for (int channel = 0; channel < 16; ++channel)
        if (channels & (1u << channel))
            events.push_back({0, static_cast<std::uint8_t>(0xC0 | channel), song.program, 0, 0});
    for (const TestNote& note : song.notes) {
        events.push_back({note.start, static_cast<std::uint8_t>(0x90 | note.channel), note.key, note.velocity, 0});
        events.push_back({note.start + note.length, static_cast<std::uint8_t>(0x80 | note.channel), note.key, 0, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
    SmfTrackContent tracks[2];
    tracks[0].metas = conductor;
    tracks[1].events = events;
    SmfWriteOptions options;
    options.division = song.division;
    ASSERT_TRUE(WriteSmfFile(path, tracks, options));
}

// A private folder for the files of one test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "soundeng-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace enginetest
