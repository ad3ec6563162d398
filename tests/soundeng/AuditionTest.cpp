// Note audition on the live performance: note-on and note-off at once, the pitch-bend curve over the
// note's length on every channel of the performance, and the error codes.

#include "EngineTestSupport.h"

#include "scorekit/model/Note.h"
#include "soundeng/Audition.h"
#include "soundeng/CurveShapes.h"
#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace {

class AuditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_audio = std::make_unique<CVLAudio>(0, OfflineSettings());
        m_audio->Engine().Core().SetTap(&m_tap);
        // Lets the messages of the engine's start go out, so that clearing the tap leaves a test
        // only its own. The first block a test renders then begins at frame 640.
        RenderFrames(*m_audio, 640);
        m_tap.messages.clear();
    }
    CVLPerformance* Live() { return m_audio->GetPerformance(kLivePerformance); }

    // The bend values sent to one channel, in order.
    std::vector<int> Bends(int channel) const
    {
        std::vector<int> values;
        for (const TappedMessage& message : m_tap.messages)
            if ((message.status & 0xF0) == 0xE0 && message.channel == channel)
                values.push_back(message.data1 | (message.data2 << 7));
        return values;
    }

    // `from` and `to` are in semitones. The note lasts 768 ticks, one quarter note, which is also
    // the length of its curve.
    static CNote BentNote(int from, int to, std::uint8_t shape)
    {
        CNote note(61, 0, 768, 100);
        note.m_hasBend = 1;
        note.m_bendFrom = static_cast<std::int16_t>(from);
        note.m_bendTo = static_cast<std::int16_t>(to);
        note.m_bendShape = shape;
        return note;
    }

    RecordingTap m_tap;
    std::unique_ptr<CVLAudio> m_audio;
};

} // namespace

TEST_F(AuditionTest, PlayAndStopSendTheNoteAtOnceOnTheLiveChannels)
{
    const CNote note(61, 0, 768, 100);
    EXPECT_EQ(PlayNote(note, nullptr, 3, Live(), m_audio->GetPBRange()), kSuccess);
    // Rendering between the two calls puts note-on and note-off into separate blocks.
    RenderFrames(*m_audio, 64);
    EXPECT_EQ(StopNote(note, Live(), 3), kSuccess);
    RenderFrames(*m_audio, 64);
    ASSERT_EQ(m_tap.messages.size(), 2u);
    // The tap numbers channels across all performances, and the live one begins at 32, so its
    // channel 3 is 35. The status byte keeps only the channel within the performance, hence 0x93.
    EXPECT_EQ(m_tap.messages[0].channel, 2 * 16 + 3);
    EXPECT_EQ(m_tap.messages[0].status, 0x93);
    EXPECT_EQ(m_tap.messages[0].data1, 61);
    EXPECT_EQ(m_tap.messages[0].data2, 100);
    EXPECT_EQ(m_tap.messages[0].blockSample, 640); // the block right after the call
    EXPECT_EQ(m_tap.messages[1].status, 0x83);
    EXPECT_EQ(m_tap.messages[1].data2, 0);
    EXPECT_TRUE(Bends(32 + 3).empty()); // no bend without m_hasBend
}

TEST_F(AuditionTest, ABentNoteSendsItsCurveOverItsLengthAndResetsToTheCentre)
{
    // With a range of 4, one semitone is 4096 steps from the centre 8192: 1 gives 12288, -1 gives
    // 4096, and 2 would give 16384, which is clamped to 16383.
    struct Case {
        int from;
        int to;
        int startValue;
        int endValue;
    };
    for (const Case& c : {Case{2, 0, 16383, 8192}, Case{-2, 2, 0, 16383}, Case{1, -1, 12288, 4096}}) {
        m_tap.messages.clear();
        const std::int64_t start = m_audio->Engine().Core().FramesRendered();
        ASSERT_EQ(PlayNote(BentNote(c.from, c.to, kCurveLinear), nullptr, 0, Live(), 4), kSuccess);
        RenderFrames(*m_audio, 30000); // the note's 768 ticks last 22050 frames at 120 beats per minute
        // The note plays on channel 0 only, but the curve must reach all sixteen channels of the
        // live performance.
        for (int channel = 32; channel < 48; ++channel) {
            const std::vector<int> values = Bends(channel);
            ASSERT_GE(values.size(), 3u);
            EXPECT_EQ(values.front(), c.startValue);
            EXPECT_EQ(values.back(), kPitchBendCentre);
            const bool endsAtCentre = c.endValue == kPitchBendCentre;
            // The last value is the reset to the centre, so the curve's end is the one before it.
            // A curve that itself ends at the centre, such as 2 to 0, is checked on the last value
            // instead.
            EXPECT_EQ(values[values.size() - (endsAtCentre ? 1 : 2)], c.endValue);
        }
        // The end value comes in the block where the curve's length is over.
        const auto last = std::find_if(m_tap.messages.rbegin(), m_tap.messages.rend(),
                                       [](const TappedMessage& m) { return (m.status & 0xF0) == 0xE0; });
        EXPECT_NEAR(static_cast<double>(last->blockSample - start), 22050.0, 2.0 * kFramesPerBlock);
        StopNote(BentNote(c.from, c.to, kCurveLinear), Live(), 0);
    }
}

TEST_F(AuditionTest, TheFiveShapesRunMonotonicallyAlongTheirCurve)
{
    // Relies on the shape constants being consecutive from kCurveLinear to kCurveSine.
    for (std::uint8_t shape = kCurveLinear; shape <= kCurveSine; ++shape) {
        m_tap.messages.clear();
        // Sends the bend alone, without a note-on.
        ASSERT_EQ(SendPitchBendPMsg(BentNote(-2, 2, shape), Live(), 4), kSuccess);
        RenderFrames(*m_audio, 30000);
        const std::vector<int> values = Bends(32);
        ASSERT_GE(values.size(), 2u) << int(shape);
        // Stops before the last value, because the reset from 16383 down to 8192 would break the
        // rise.
        for (std::size_t i = 1; i + 1 < values.size(); ++i)
            EXPECT_GE(values[i], values[i - 1]) << int(shape);
        // The instant shape jumps to its end value at once, while the others begin at the -2
        // semitones of the note, value 0.
        if (shape == kCurveInstant)
            EXPECT_EQ(values.front(), 16383);
        else
            EXPECT_EQ(values.front(), 0);
        // Half-way through, the value follows the shape.
        const double half = CurveFraction(shape, 0.5) * 16383.0;
        bool nearHalf = false;
        for (int value : values)
            nearHalf = nearHalf || std::abs(value - half) < 300.0;
        // The instant shape is excused, since it passes through no values in between.
        EXPECT_TRUE(nearHalf || shape == kCurveInstant) << int(shape);
    }
}

TEST_F(AuditionTest, ErrorCodes)
{
    const CNote note;
    EXPECT_EQ(PlayNote(note, nullptr, 0, nullptr, 4), kNoGraph);
    EXPECT_EQ(StopNote(note, nullptr, 0), kNoGraph);
    EXPECT_EQ(SendPitchBendPMsg(note, nullptr, 4), kNoGraph);
    // Channels within a performance run from 0 to 15, so 16 is the first one refused.
    EXPECT_EQ(PlayNote(note, nullptr, 16, Live(), 4), kMessageRefused);
    // A full request queue: the message cannot be had.
    errCode result = kSuccess;
    // Nothing renders inside this loop, so the queue is never emptied and must fill up. The limit
    // of 10000 only ends the loop should no call fail.
    for (int i = 0; i < 10000 && result == kSuccess; ++i)
        result = PlayNote(note, nullptr, 0, Live(), 4);
    EXPECT_EQ(result, kMessageAllocFailed);
}

// The value is 8192 + semitones * 16384 / range, held within 0 to 16383. For 4 semitones in a
// range of 16 that is 8192 + 4096 = 12288; for -12 it would be -4096, so it becomes 0.
TEST(BendValueTest, SemitonesToPitchBendValues)
{
    EXPECT_EQ(BendValue(2, 4), 16383); // 16384 clamped
    EXPECT_EQ(BendValue(0, 4), 8192);
    EXPECT_EQ(BendValue(-2, 4), 0);
    EXPECT_EQ(BendValue(1, 4), 12288);
    EXPECT_EQ(BendValue(4, 16), 12288);
    EXPECT_EQ(BendValue(-12, 16), 0);
}
