// Instruments: what a channel sounds with after a download, a program change or a segment's own bank
// and program events; sample sets freed once nothing uses them; sound files of every type.

#include "EngineTestSupport.h"

#include "interfaces/sharedtab/Instruments.h"
#include "soundeng/AudioFileWriter.h"
#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <sndfile.h>

using namespace enginetest;

namespace {

const INSTRUMENT& Record(int id)
{
    if (numInstruments() == 0)
        LoadInstruments();
    return instruments()[static_cast<std::size_t>(FindInstrument(static_cast<BYTE>(id)))];
}

} // namespace

TEST(InstrumentTest, DownloadsProgramChangesAndSegmentsSelectTheTablesPreset)
{
    if (FindGeneralMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempFolder folder;
    CVLAudio audio(0, OfflineSettings());
    Synthesizer& synth = audio.Engine().Synth();
    // Every channel starts with the default melody instrument, selected explicitly.
    EXPECT_EQ(synth.ChannelPreset(9).program, Record(12).gmPreset);

    CVLPerformance& live = *audio.GetPerformance(kLivePerformance);
    EXPECT_EQ(live.DownloadInstrument(20, 9), 0); // tabla: its General MIDI stand-in is a drum kit
    EXPECT_EQ(live.SendProgChange(17, 4), 0);
    RenderFrames(audio, 128);
    EXPECT_EQ(synth.ChannelPreset(32 + 9).bank, Record(20).gmBank);
    EXPECT_EQ(synth.ChannelPreset(32 + 9).program, Record(20).gmPreset);
    EXPECT_EQ(synth.ChannelPreset(32 + 4).program, Record(17).gmPreset);

    // A segment's bank select and program change (as a track writes them) pick the same instrument.
    TestSong song;
    song.program = 18;
    song.notes.push_back({768, 100, 60, 100, 2});
    const std::string path = folder.File("track.mid");
    WriteTestSong(path, song);
    MIDI_SEGMENT segment;
    segment.path = path;
    CVLPerformance& main = *audio.GetPerformance(kMainPerformance);
    main.LoadSegments(&segment, 1);
    main.Play(0, 0);
    RenderFrames(audio, 128);
    EXPECT_EQ(synth.ChannelPreset(2).program, Record(18).gmPreset);
    EXPECT_EQ(synth.ChannelPreset(16 + 2).program, Record(12).gmPreset); // other performances untouched
}

TEST(InstrumentTest, SampleSetsAreFreedWhenNothingUsesThem)
{
    const std::string font = FindGeneralMidiSoundFont();
    if (font.empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    EngineSettings settings = OfflineSettings();
    settings.defaultInstrument = -1;
    CVLAudio audio(0, settings);
    EXPECT_FALSE(audio.Engine().Instruments().IsLoaded(font));
    CVLPerformance& live = *audio.GetPerformance(kLivePerformance);
    live.DownloadInstrument(20, 0);
    live.DownloadInstrument(12, 1);
    RenderFrames(audio, 128);
    EXPECT_TRUE(audio.Engine().Synth().ChannelPreset(33).IsValid());
    EXPECT_TRUE(audio.Engine().Instruments().IsLoaded(font));
    live.GetInstrManager()->UnloadInstrument(20);
    EXPECT_TRUE(audio.Engine().Instruments().IsLoaded(font)); // the harmonium still uses it
    EXPECT_LT(live.GetInstrManager()->UnloadInstrument(20), 0);
    live.GetInstrManager()->UnloadAll();
    EXPECT_FALSE(audio.Engine().Instruments().IsLoaded(font));
    EXPECT_FALSE(audio.Engine().Synth().ChannelPreset(33).IsValid()); // its channel is silent, not dangling
}

TEST(AudioFileWriterTest, WritesWavFlacAndOggAndRejectsOtherNames)
{
    TempFolder folder;
    std::vector<float> left(4410, 0.25f);
    std::vector<float> right(4410, -0.25f);
    for (const char* name : {"out.wav", "out.flac", "out.ogg"}) {
        const std::string path = folder.File(name);
        std::string error;
        auto writer = AudioFileWriter::Create(path, 44100, &error);
        ASSERT_TRUE(writer) << error;
        EXPECT_TRUE(writer->Write(left.data(), right.data(), 4410));
        EXPECT_TRUE(writer->Close());
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_NEAR(static_cast<double>(info.frames), 4410.0, 1100.0) << name; // Ogg may pad
        sf_close(file);
    }
    std::string error;
    EXPECT_FALSE(AudioFileWriter::Create(folder.File("out.mp3"), 44100, &error));
    EXPECT_NE(error.find(".wav"), std::string::npos);
    EXPECT_FALSE(AudioFileWriter::Create("/nonexistent/folder/out.wav", 44100, &error));
}
