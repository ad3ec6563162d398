#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/PartColors.h"
#include "interfaces/sharedtab/SampleSets.h"
#include "interfaces/sharedtab/SortEvents.h"
#include "interfaces/sharedtab/TrackModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(TrackModes, NamesInModeOrder)
{
    const std::vector<std::string> names = {"Melody", "Percussion", "Tanpura"};
    for (int mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(Mode2Str(mode), names[mode]);
        EXPECT_EQ(Str2Mode(names[mode]), mode);
    }
    EXPECT_EQ(Str2Mode("percussion"), 1);
    EXPECT_EQ(Mode2Str(3), "");
    EXPECT_EQ(Mode2Str(-1), "");
    EXPECT_EQ(Str2Mode("Drone"), -1);
    EXPECT_EQ(Str2Mode(""), -1);
}

bool IsOff(const MidiEvent& e) { return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0); }

// Compares SortEvents with the library's stable sort by (time, note-offs first) on arrays that
// exercise every pass of the sort: small ones, times in a narrow range (high digits all equal), and
// times reaching the top bit. Every third event is a note-off.
TEST(SortEvents, SortsStablyByTimeWithNoteOffsFirst)
{
    std::mt19937 random(7);
    struct Case {
        unsigned count;
        std::uint32_t maxTime;
    };
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{2, 0}, Case{50, 20}, Case{64, 3}, Case{1000, 2047},
                         Case{5000, 100000}, Case{100000, 0xFFFFFFFF}, Case{20000, 5}}) {
        std::uniform_int_distribution<std::uint32_t> time(0, c.maxTime);
        std::vector<MidiEvent> events(c.count);
        for (unsigned i = 0; i < c.count; ++i) { // the original index, to see stability
            const auto kind = static_cast<std::uint8_t>(i % 3 == 0 ? 0x80 : 0xB0);
            events[i] = {time(random), static_cast<std::uint8_t>(kind | ((i >> 16) & 0x0F)),
                         static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i), 0};
        }
        std::vector<MidiEvent> expected = events;
        std::ranges::stable_sort(expected, [](const MidiEvent& a, const MidiEvent& b) {
            return a.time < b.time || (a.time == b.time && IsOff(a) && !IsOff(b));
        });
        SortEvents(events.data(), c.count);
        EXPECT_TRUE(std::ranges::equal(events, expected, [](const MidiEvent& a, const MidiEvent& b) {
            return a.time == b.time && a.status == b.status && a.data1 == b.data1 && a.data2 == b.data2;
        })) << c.count << " events up to " << c.maxTime;
    }
}

// A note ending where the next note of the same key begins: the release goes first, whether it is a
// note-off or a note-on of velocity 0.
TEST(SortEvents, ReleasesComeFirstAtTheirTick)
{
    std::vector<MidiEvent> events = {
        {768, 0x90, 61, 100, 0}, {768, 0xE0, 0, 64, 0}, {768, 0x80, 61, 0, 0}, {3, 0x90, 61, 100, 0}, {768, 0x91, 62, 0, 0},
    };
    SortEvents(events.data(), static_cast<unsigned>(events.size()));
    const std::vector<std::uint8_t> statuses = {0x90, 0x80, 0x91, 0x90, 0xE0};
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].status, statuses[i]) << i;
    EXPECT_EQ(events[0].time, 3u);
}

double Luminance(PartColor c)
{
    const auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

TEST(PartColors, EachPairIsReadableOnItself)
{
    for (const PartColorPair& pair : colors) {
        const double deep = Luminance(pair.first);
        const double pale = Luminance(pair.second);
        EXPECT_GE((pale + 0.05) / (deep + 0.05), 4.5);
    }
    EXPECT_EQ(&ColorsOfPart(9), &colors[1]);
    EXPECT_EQ(&ColorsOfPart(-1), &colors[7]);
}

TEST(SampleSets, FolderIsUnderTheBundledData)
{
    EXPECT_EQ(GetDLSPath(), BundledDataDir() + "samples/");
}

} // namespace
