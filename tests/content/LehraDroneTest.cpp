// Lehra and drone sources: fitting the taal, phrasing, and the drone's rounds.

#include "ContentTestSupport.h"
#include "tools/contentgen/DroneSource.h"
#include "tools/contentgen/LehraSource.h"

#include <gtest/gtest.h>

namespace {

using content_test::Library;
using content_test::ScratchFolder;

// The header is fixed, with taal Dadra and Sa at 61, so a test supplies only the notes. The
// scratch folder is removed on return, after the file was read.
LehraSource Lehra(const std::string& notes)
{
    ScratchFolder folder;
    return LoadLehraSource(folder.Write("l.lehra", "title L\ntaal Dadra\nraag Yaman\nsa 61\ninstruments Harmonium\n"
                                                   "about a\nnotes " + notes + "\n"));
}

TEST(LehraSource, ALehraMustBeWholeCyclesWithTheTaalsVibhags)
{
    const TaalSource& dadra = Library().FindTaal("Dadra"); // X 3 | 0 3
    EXPECT_NO_THROW(CheckLehraFitsTaal(Lehra("X S R G | 0 M P - | X D N S' | 0 N D P"), dadra));
    struct Case {
        const char* notes;
        const char* message;
    };
    // Dadra has 6 beats. The rows have 5 beats; 6 in a single vibhag; 2 + 4 instead of 3 + 3; and
    // 3 + 3 with the mark 2 where Dadra has 0. Only the first has a wrong length, so the others
    // get as far as the vibhags.
    const Case cases[] = {
        {"X S R G | 0 M P", "not whole cycles"},
        {"X S R G M P D", "vibhags are not those of Dadra"},
        {"X S R | 0 G M P D", "vibhag 1 of the lehra (X, 2 beats) is not vibhag 1 of Dadra (X, 3 beats)"},
        {"X S R G | 2 M P D", "vibhag 2 of the lehra (2, 3 beats)"},
    };
    for (const Case& c : cases) {
        try {
            CheckLehraFitsTaal(Lehra(c.notes), dadra);
            ADD_FAILURE() << c.notes << " was accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(LehraSource, NotesStressTheSamAndLiftBeforeARepeatedSwar)
{
    const LehraSource lehra = Lehra("X S S G | 0 M/2 P/2 P -");
    const auto part = MakeLehraPart(lehra, Library().FindTaal("Dadra"), 12);
    // Six notes: S, S, G, the half beats M and P, and a last P. The "-" lengthens the note before
    // it and is no note itself.
    ASSERT_EQ(part->m_notes.size(), 6u);
    const auto& notes = part->m_notes;
    EXPECT_EQ(notes[0]->m_note, 61);
    EXPECT_EQ(notes[0]->m_velocity, 112);                 // on the sam
    EXPECT_EQ(notes[0]->GetLength(), 768 - 24);           // Sa again next: the finger lifts first
    EXPECT_EQ(notes[1]->GetLength(), 768);
    EXPECT_EQ(notes[3]->m_velocity, 98);                  // the khali's first beat
    EXPECT_EQ(notes[4]->m_velocity, 90);                  // between beats
    EXPECT_EQ(notes[5]->m_start, 4 * 768);
    EXPECT_EQ(notes[5]->GetLength(), 2 * 768);            // held through the "-"
    EXPECT_EQ(part->m_instrument, 12);
}

TEST(DroneSource, RoundsKeepTheirPaceInSecondsAtAnotherTempo)
{
    const DroneSource& drone = Library().drone;
    EXPECT_EQ(DroneCycleAt(drone, drone.tempo), drone.cycle);
    // At twice the tempo a beat lasts half as long, so a round needs twice the ticks for the same
    // seconds.
    EXPECT_EQ(DroneCycleAt(drone, 2 * drone.tempo), 2 * drone.cycle);
    EXPECT_THROW(DroneCycleAt(drone, 61.0f), SourceError); // the plucks would fall between ticks

    // A round is 2 * cycle long at this tempo, so a length of 4 * cycle holds two.
    const auto part = MakeDronePart(drone, drone.tunings.front(), drone.voices.front(), 11, 2 * drone.tempo, 4 * drone.cycle);
    ASSERT_EQ(part->m_notes.size(), 8u); // two rounds of four strings
    EXPECT_EQ(part->m_notes[4]->m_start, 2 * drone.cycle);
    for (const auto& note : part->m_notes)
        EXPECT_EQ(note->m_end % (2 * drone.cycle), 0) << "every string rings to the end of its round";
    // One cycle is just half a round at the doubled tempo, and a part of a round is refused.
    EXPECT_THROW(MakeDronePart(drone, drone.tunings.front(), drone.voices.front(), 11, 2 * drone.tempo, drone.cycle),
                 SourceError);
}

TEST(DroneSource, FaultsInTheDroneSourceAreReported)
{
    // It has no tuning and no voice yet; the rows built on it add what they need to reach their
    // own fault.
    const std::string good = "about a\ncycle 4\ntempo 60\nplucks 0 1 2 3\nvelocities 90 90 90 90\n";
    struct Case {
        std::string source;
        const char* message;
    };
    // The plucks have to rise and stay below the cycle, so 4 in a cycle of 4 is too late. 0.0001
    // is out of order as well, yet its fraction of a tick is what gets reported, so that check
    // comes first. The last four rows have no tuning either, and still the plucks or velocities
    // are reported before that.
    const Case cases[] = {
        {good + "tuning Pa P. S S S.\n", "at least one tuning and one voice"},
        {good + "tuning Pa P. S S\nvoice 49 Tanpura\n", "one swar for each pluck"},
        {good + "tuning Pa P. S S SR\nvoice 49 Tanpura\n", "is not one swar"},
        {good + "tuning Pa P. S S S.\nvoice 4 Tanpura\n", "outside the MIDI notes"},
        {"about a\ncycle 4\ntempo 60\nplucks 0 2 1 3\nvelocities 90 90 90 90\n", "follow each other"},
        {"about a\ncycle 4\ntempo 60\nplucks 0 1 2 4\nvelocities 90 90 90 90\n", "follow each other"},
        {"about a\ncycle 4\ntempo 60\nplucks 0 1 2 3\nvelocities 90 90 90\n", "one velocity for each pluck"},
        {"about a\ncycle 4\ntempo 60\nplucks 0 1 2 0.0001\nvelocities 90 90 90 90\n", "whole number of ticks"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        try {
            LoadDroneSource(folder.Write("t.drone", c.source));
            ADD_FAILURE() << c.source << "was accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
