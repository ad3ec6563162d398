// 10,000 random starts, stops, pauses, seeks, tempo and loop-point changes and auditions on the
// offline clock: no crash, no hang, positions stay inside their segments, and after every stop the
// synthesizer falls silent within the release time.

#include "EngineTestSupport.h"

#include "scorekit/model/Note.h"
#include "soundeng/Audition.h"
#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <random>

using namespace enginetest;

namespace {

// Drives two performances with random commands while notes are auditioned on a third, and checks
// the engine's state after every step. Each step picks a performance, carries out one command,
// renders a random stretch and tests the position. A stop of everything also renders until no
// voice is left. The songs, the segments and the commands draw on one random generator, so adding
// or removing a draw changes all that follows.
TestSong RandomSong(std::mt19937& random, std::uint8_t channel)
{
    TestSong song;
    song.program = 12; // marimba: short notes, short release
    // A note ends at tick 7500 at the latest, which rounds up to 9216, three 4/4 measures of 3072
    // ticks. The upper bound for positions in the test depends on these ranges.
    std::uniform_int_distribution<std::uint32_t> start(0, 6000);
    std::uniform_int_distribution<std::uint32_t> length(1, 1500);
    std::uniform_int_distribution<int> key(36, 96);
    for (int i = 0; i < 40; ++i)
        song.notes.push_back({start(random), length(random), static_cast<std::uint8_t>(key(random)), 100, channel});
    return song;
}

} // namespace

TEST(StressTest, TenThousandRandomOperations)
{
    if (FindGeneralMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempFolder folder;
    CVLAudio audio(0, OfflineSettings());
    // The seed is fixed, so a failure at a given step comes back on the next run with the same
    // standard library.
    std::mt19937 random(20240601);
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder.File("s" + std::to_string(i) + ".mid"));
        WriteTestSong(files.back(), RandomSong(random, static_cast<std::uint8_t>(i)));
    }
    CVLPerformance* performances[2] = {audio.GetPerformance(kMainPerformance), audio.GetPerformance(kTanpuraPerformance)};
    CVLPerformance* live = audio.GetPerformance(kLivePerformance);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    auto load = [&](CVLPerformance& performance) {
        MIDI_SEGMENT segments[2];
        for (int i = 0; i < 2; ++i) {
            segments[i].path = files[static_cast<std::size_t>(pick(0, 3))];
            segments[i].ordinal = pick(0, 3);
            // Half of the loops begin at 0 and two in three have an end of 0. The other values are
            // drawn independently, so a loop may begin after its end.
            segments[i].loopBegin = pick(0, 1) ? 0 : pick(0, 7000);
            segments[i].loopEnd = pick(0, 2) ? 0 : pick(0, 9000);
        }
        // The count may be 0, so a performance can also be left without segments and still be told
        // to play.
        performance.LoadSegments(segments, pick(0, 2));
    };
    load(*performances[0]);
    load(*performances[1]);

    int stops = 0;
    bool auditioning = false;
    CNote note(60, 0, 500, 90);
    for (int step = 0; step < 10000; ++step) {
        CVLPerformance& performance = *performances[pick(0, 1)];
        switch (pick(0, 11)) {
        case 0:
        case 1:
            performance.Play(pick(0, 1), pick(0, 9000));
            break;
        case 2:
            load(performance);
            break;
        case 3:
            performance.SetTempo(static_cast<float>(pick(20, 600)));
            break;
        case 4:
            audio.PauseAll();
            break;
        case 5:
            audio.ResumeAll();
            break;
        case 6:
            audio.SetTrackVolume(pick(0, 3), pick(0, 127));
            break;
        case 7:
            // The same note object serves every audition. It must be stopped before its key
            // changes, or the note-off would go to the new key and the old one would sound on.
            if (auditioning)
                StopNote(note, live, 0);
            note.m_note = static_cast<MidiNote>(pick(40, 90));
            note.m_hasBend = pick(0, 1);
            note.m_bendShape = static_cast<BYTE>(pick(0, 4));
            PlayNote(note, nullptr, 0, live, 4);
            auditioning = true;
            break;
        case 8:
            performance.Stop();
            break;
        case 9: { // a stop of everything: the synthesizer must fall silent
            // The auditioned note is stopped separately, since StopAll does not release notes on
            // the live performance.
            audio.StopAll();
            if (auditioning)
                StopNote(note, live, 0);
            auditioning = false;
            ++stops;
            int frames = 0;
            RenderFrames(audio, 128);
            // The limit of four seconds turns a hanging note into a failed check instead of an
            // endless loop.
            while (audio.Engine().Core().ActiveVoices() > 0 && frames < 4 * 44100) {
                RenderFrames(audio, 1024, 1024);
                frames += 1024;
            }
            ASSERT_EQ(audio.Engine().Core().ActiveVoices(), 0) << "step " << step;
            break;
        }
        default:
            break;
        }
        // The stretch can be 0 frames, so commands also follow each other with no block between
        // them.
        RenderFrames(audio, pick(0, 3000), 512);
        const int position = performance.GetTime();
        ASSERT_GE(position, 0) << "step " << step;
        ASSERT_LE(position, 9216) << "step " << step; // the longest segment: 2 measures, or a loop end below 9000
    }
    // About 833 of the steps should be full stops, one in twelve; the check makes sure silence was
    // tested often enough.
    EXPECT_GT(stops, 500);
}
