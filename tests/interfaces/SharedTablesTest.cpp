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

// Compares SortEvents with the library's stable sort on arrays that exercise every pass of the sort:
// small ones, times in a narrow range (high digits all equal), and times reaching the top bit.
TEST(SortEvents, SortsStablyByTime)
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
        for (unsigned i = 0; i < c.count; ++i) // the original index, to see stability
            events[i] = {time(random), static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 8),
                         static_cast<std::uint8_t>(i), 0};
        std::vector<MidiEvent> expected = events;
        std::ranges::stable_sort(expected, {}, &MidiEvent::time);
        SortEvents(events.data(), c.count);
        EXPECT_TRUE(std::ranges::equal(events, expected, [](const MidiEvent& a, const MidiEvent& b) {
            return a.time == b.time && a.status == b.status && a.data1 == b.data1 && a.data2 == b.data2;
        })) << c.count << " events up to " << c.maxTime;
    }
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
