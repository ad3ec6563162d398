// A channel reading its composition, music part or taal file, the length of one loop, the key shift
// and the loop points of its segment.

#include "SangatTestSupport.h"

#include <gtest/gtest.h>

#include "accompaniment/core/ChannelInfoText.h"
#include "accompaniment/core/KeyShift.h"
#include "accompaniment/core/PlayerChannel.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestInstruments.h"

using namespace sangattest;

namespace {

// Drives one PlayerChannel through real files written to a private folder. A test writes a
// composition or taal file, Load() puts its path in the shared settings and has the channel read
// it, and the test then checks the tracks, information and play length the channel holds, with the
// message sink showing what was reported. The same channel is loaded repeatedly within a test, so
// each load also shows what it replaces or keeps. Loop points go on to a fake engine that only
// records them, and the key shift is tested as a plain function without a channel.
class ChannelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // instruments.
    void SetUp() override { ASSERT_TRUE(InstallTestInstruments()); }

    // Points the channel at `path` and reads it.
    int Load(const std::string& path)
    {
        settings.m_filePath = path;
        return channel.LoadComposition();
    }

    TestFolder folder;
    RecordingMessageSink messages;
    // Declared before the channel, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    CAccompanyChannel settings{kModeMelody, 12};
    PlayerChannel channel{settings};
};

} // namespace

TEST_F(ChannelTest, TaalFileReadsAsOneTrackOfItsCycle)
{
    const std::string path = folder.File("Tritaal.tal");
    WriteTaal(path, "Tritaal", 16);
    ASSERT_EQ(Load(path), 1);
    EXPECT_TRUE(messages.Ids().empty());
    ASSERT_EQ(channel.m_tracks.size(), 1u);
    // 16 beats of 768 ticks: 16 * 768 = 12288, which is also the loop end and the play length
    // below.
    EXPECT_EQ(channel.m_tracks[0]->GetLength(), 12288);
    EXPECT_EQ(channel.m_fileHeader.version, 3u);
    const CVLFileInfo& info = channel.m_info;
    EXPECT_EQ(info.m_numTracks, 1);
    EXPECT_EQ(info.m_beatsPerCycle, 16);
    EXPECT_EQ(info.m_loopStart, 0);
    EXPECT_EQ(info.m_loopEnd, 12288);
    // The beat count is added to the taal's name here, while the title below keeps the bare name.
    EXPECT_EQ(info.m_taalName, "Tritaal (16)");
    EXPECT_EQ(info.m_title, "Tritaal");
    EXPECT_EQ(info.m_author, "Pulsaro");
    EXPECT_EQ(info.m_company, "Pulsaro");
    EXPECT_EQ(info.m_tempo, 120.0f);
    EXPECT_EQ(info.m_key, 61);
    EXPECT_EQ(info.m_ticksPerBeat, 768);
    EXPECT_EQ(channel.m_playLength, 12288);
}

// Loop points win when set; otherwise the end of the last note is rounded up to whole cycles.
// Info() gives 4 beats per cycle, so a cycle is 4 * 768 = 3072 ticks. A note at 2305 lasting 768
// ends at 3073, one tick into the second cycle, hence 6144.
TEST_F(ChannelTest, PlayLengthIsTheLoopOrTheContentInWholeCycles)
{
    struct Case {
        const char* what;
        int loopStart;
        int loopEnd;
        std::vector<NoteSpec> notes; // empty: a composition without tracks
        int expected;
    };
    const Case cases[] = {
        {"last event at 3073 rounds up to two cycles", 0, 0, {{0, 768}, {2305, 768}}, 6144},
        {"content ending on a cycle stays one cycle", 0, 0, {{0, 3072}}, 3072},
        {"no tracks at all", 0, 0, {}, 0},
        {"the loop points decide", 1000, 1040, {{0, 9000}}, 40},
    };
    for (const Case& c : cases) {
        CVLFileInfo info = Info();
        info.m_loopStart = c.loopStart;
        info.m_loopEnd = c.loopEnd;
        TrackList tracks;
        // An empty track would not be the same case: here the file must hold no track at all.
        if (!c.notes.empty())
            tracks.push_back(MakeTrack(12, 0, c.notes));
        // Each case overwrites the same file and reloads the same channel, so nothing of the case
        // before may remain.
        const std::string path = folder.File("song.vlc");
        WriteCompositionFile(path, info, tracks);
        ASSERT_EQ(Load(path), 1) << c.what;
        EXPECT_EQ(channel.m_playLength, c.expected) << c.what;
        EXPECT_EQ(channel.m_info.m_numTracks, static_cast<int>(channel.m_tracks.size())) << c.what;
    }
}

// A file refused before its content is read leaves the channel as it was, while one that fails
// within its content leaves it empty. Message 42063 is reported in both situations, so the id
// alone does not tell which state the channel is in.
TEST_F(ChannelTest, RefusedFilesSayWhyAndDamagedOnesEmptyTheChannel)
{
    const std::string good = folder.File("good.vlc");
    CVLFileInfo info = Info();
    // A loop end other than 0 tells information kept from the good file apart from the emptied
    // state, where it is 0.
    info.m_loopEnd = 3072;
    WriteSimpleComposition(good, info, 12, 0, {{0, 768}});
    std::vector<std::uint8_t> bytes = WriteComposition(info, [] {
        TrackList tracks;
        tracks.push_back(MakeTrack(12, 0, {{0, 768}, {768, 768}}));
        return tracks;
    }());

    const std::string foreign = folder.File("foreign.vlc");
    WriteBytes(foreign, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    const std::string options = folder.File("options.vlc");
    WriteBytes(options, {0xAA, 0xAA, 108, 0, 0, 0, 1, 0, 0, 0, 0});
    const std::string damaged = folder.File("damaged.vlc");
    // Dropping the last five bytes keeps the start of the file intact, so reading fails only
    // partway through.
    WriteBytes(damaged, std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 5));

    struct Case {
        const char* what;
        std::string path;
        std::vector<int> ids;
        bool emptied;
    };
    const Case cases[] = {
        {"missing file: the system's text", folder.File("missing.vlc"), {0}, false},
        {"not a file of the suite: silently", foreign, {}, false},
        {"another kind of the suite's files", options, {42063}, false},
        {"damaged content", damaged, {42063}, true},
    };
    for (const Case& c : cases) {
        // Reloaded for each case because a damaged file empties the channel; the messages are
        // cleared afterwards so that only the refused load is counted.
        ASSERT_EQ(Load(good), 1);
        messages.Clear();
        EXPECT_EQ(Load(c.path), 0) << c.what;
        EXPECT_EQ(messages.Ids(), c.ids) << c.what;
        if (c.emptied) {
            EXPECT_TRUE(channel.m_tracks.empty()) << c.what;
            EXPECT_EQ(channel.m_info.m_numTracks, 0) << c.what;
            EXPECT_EQ(channel.m_info.m_beatsPerCycle, 4) << c.what;
            EXPECT_EQ(channel.m_info.m_loopEnd, 0) << c.what;
            EXPECT_NE(messages.Messages()[0].text.find(c.path), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(channel.m_tracks.size(), 1u) << c.what;
            EXPECT_EQ(channel.m_info.m_loopEnd, 3072) << c.what;
        }
    }
}

// The shift is the key minus the note's place in its octave, less 12 when that exceeds 6. For key
// 7 over note 60 it is 7 - 0 = 7, so -5. Downward shifts are not shortened: key 0 over note 71
// gives -11, not 1.
TEST(KeyShiftTest, MovesToTheAccompanimentKeyByAtMostHalfAnOctaveUp)
{
    EXPECT_EQ(ComputeKeyShift(2, 61), 1);   // D over a composition in C#
    EXPECT_EQ(ComputeKeyShift(0, 71), -11); // C over B
    EXPECT_EQ(ComputeKeyShift(11, 60), -1); // B over C: 11 is more than 6
    EXPECT_EQ(ComputeKeyShift(7, 60), -5);
    EXPECT_EQ(ComputeKeyShift(6, 60), 6);
    for (int key = 0; key < 12; ++key)
        for (int note = 0; note < 128; ++note) {
            const int shift = ComputeKeyShift(key, note);
            EXPECT_GE(shift, -11);
            EXPECT_LE(shift, 6);
            // The sum can be negative, and % keeps the sign in C++: note 0 with key 7 gives -5,
            // which adding 12 brings to 7.
            EXPECT_EQ(((note + shift) % 12 + 12) % 12, key);
        }
}

// ApplyLoopPoints returns true only when it had to replace the loop points. 1000 to 1040 is too
// close, so the engine gets (0, 0) and the channel's own points are zeroed.
TEST_F(ChannelTest, TooCloseLoopPointsGiveWayToTheWholeSegment)
{
    FakePlayerEngine engine;
    CVLFileInfo info = Info();
    info.m_loopStart = 1000;
    info.m_loopEnd = 1040;
    const std::string path = folder.File("close.vlc");
    WriteSimpleComposition(path, info, 12, 0, {{0, 3072}});
    ASSERT_EQ(Load(path), 1);
    EXPECT_TRUE(channel.ApplyLoopPoints(engine, 0));
    EXPECT_EQ(engine.Slot(0).loopPoints, std::pair(0, 0));
    EXPECT_EQ(channel.m_info.m_loopStart, 0);
    EXPECT_EQ(channel.m_playLength, 40); // not recomputed
    // Replaced once: the next start finds no loop points and sets none.
    engine.Slot(0).loopPoints.reset();
    // Resetting the record first shows that this call sends the engine nothing, rather than
    // sending (0, 0) again.
    EXPECT_FALSE(channel.ApplyLoopPoints(engine, 0));
    EXPECT_FALSE(engine.Slot(0).loopPoints);

    info.m_loopStart = 768;
    // 3840 - 768 = 3072 ticks is far enough apart, and the points pass unchanged although the only
    // note ends at 3072, before the loop end.
    info.m_loopEnd = 3840;
    WriteSimpleComposition(path, info, 12, 0, {{0, 3072}});
    ASSERT_EQ(Load(path), 1);
    EXPECT_FALSE(channel.ApplyLoopPoints(engine, 0));
    EXPECT_EQ(engine.Slot(0).loopPoints, std::pair(768, 3840));
}

TEST_F(ChannelTest, InformationLinesDescribeTheComposition)
{
    CVLFileInfo info = Info(90.0f, 16, 62);
    TrackList tracks;
    tracks.push_back(MakeTrack(12, 0, {{0, 768}}));
    // This longer track decides the total length: 13000 ticks is more than one cycle of 16 * 768 =
    // 12288, so it counts as two, 24576 / 768 = 32 beats.
    tracks.push_back(MakeTrack(20, 1, {{0, 13000}}));
    const std::string path = folder.File("two.vlc");
    WriteCompositionFile(path, info, tracks);
    ASSERT_EQ(Load(path), 1);
    const auto lines = ChannelInfoLines(channel);
    EXPECT_EQ(lines[0], "Title: Lehra");
    EXPECT_EQ(lines[1], "Author: Ustad");
    EXPECT_EQ(lines[2], "Tracks: 2    Instruments: Harmonium, Tabla");
    EXPECT_EQ(lines[3], "Taal: Tritaal (16)    Total length: 32.00 beats");
    // Octaves count from 0 at note 0: 62 / 12 = 5, and the remainder 2 is D.
    EXPECT_EQ(lines[4], "Scale (key): D5");
}
