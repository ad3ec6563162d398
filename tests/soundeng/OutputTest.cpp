// The real-time clocks: without a usable sound device the engine plays on the silent clock, at the
// pace of the wall clock, with positions and notifications as with sound.

#include "EngineTestSupport.h"

#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace enginetest;

namespace {

EngineSettings RealTime(const std::string& output)
{
    EngineSettings settings = OfflineSettings();
    settings.output = output;
    return settings;
}

} // namespace

TEST(OutputTest, AnOutputThatCannotOpenFallsBackToTheSilentClock)
{
    CVLAudio audio(0, RealTime("no-such-driver"));
    EXPECT_EQ(audio.Engine().OutputName(), "silent");
    CVLAudio automatic(0, RealTime("auto"));
    EXPECT_NE(automatic.Engine().OutputName(), "offline"); // a device where there is one, else silent
}

TEST(OutputTest, TheSilentClockPlaysInRealTime)
{
    TempFolder folder;
    TestSong song;
    song.notes.push_back({0, 100, 60});
    song.notes.push_back({768 * 4, 100, 62});
    const std::string path = folder.File("song.mid");
    WriteTestSong(path, song);
    CVLAudio audio(0, RealTime("silent"));
    CVLPerformance& main = *audio.GetPerformance(kMainPerformance);
    MIDI_SEGMENT segment;
    segment.path = path;
    ASSERT_EQ(main.LoadSegments(&segment, 1), 0);
    main.SetTempo(960.0f); // the whole segment in a quarter of a second
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t referenceStart = main.GetReferenceTime();
    main.Play(0, 0);
    EXPECT_TRUE(audio.IsPlaying());
    bool started = false;
    bool ended = false;
    EngineNotification notification;
    while ((!started || !ended) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        while (main.GetNotification(notification)) {
            started = started || notification.type == NotificationType::SegmentStart;
            ended = ended || notification.type == NotificationType::SegmentEnd;
        }
        std::this_thread::yield();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(started);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_EQ(main.GetTime(), 6144);
    // Two measures at 960 beats per minute last 0.5 s: not faster than the wall clock.
    EXPECT_GE(elapsed, 0.45);
    EXPECT_GE(main.GetReferenceTime() - referenceStart, static_cast<std::int64_t>(0.45 * kReferenceTimePerSecond));
}
