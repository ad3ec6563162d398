// The melodic instruments: every note of each instrument's range at its pitch, sustains that hold
// while the key is held and loops that join without a seam, plucked strings that decay, and the
// instruments levelled against each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleSetFixture.h"
#include "analysis/Measure.h"
#include "synth/Dsp.h"

namespace {

// Renders notes of the sample set and measures their pitch, their level over time and their
// loudness, and inspects freshly built samples for the quality of their loops. The pitch, sustain
// and decay tests go through the melodic instruments and take range, reference note and sustain
// from each one's recipe facts. Sustained and decaying instruments are divided by the same flag,
// so each melodic instrument falls under one of the two level tests. Levels are compared as
// differences between time windows, so an instrument's absolute volume does not matter there.
double LevelDb(const std::vector<float>& s, double sampleRate, double from, double to) {
    double sum = 0.0;
    // Seconds become sample indices, with the end excluded. Just the end is limited to the data,
    // so the window must start before the samples run out.
    const std::size_t a = static_cast<std::size_t>(from * sampleRate), b = std::min(s.size(), static_cast<std::size_t>(to * sampleRate));
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    // The tiny addend keeps the logarithm finite: pure silence gives -300 dB instead of minus
    // infinity.
    return 10.0 * std::log10(sum / static_cast<double>(b - a) + 1e-30);
}

std::vector<TableEntry> Melodic() {
    std::vector<TableEntry> out;
    for (const TableEntry& e : SetInstruments())
        if (!DescribeInstrument(e.id).percussion) out.push_back(e);
    return out;
}

}  // namespace

TEST(Melodic, EveryNoteOfTheRangeSoundsWithinFiveCents) {
    const double sr = Fluid().SampleRate();
    for (const TableEntry& e : Melodic()) {
        const RecipeFacts f = DescribeInstrument(e.id);
        for (int note = f.lowestNote; note <= f.highestNote; ++note) {
            const double expected = MidiToHz(note);
            const double hz = PitchOf(PlayOnce(Fluid(), e, note, 1.6), sr, 0.5, 1.0, expected, f.pitchHarmonics);
            // Checked first because the distance in cents needs a positive frequency; a failure
            // here ends the whole test.
            ASSERT_GT(hz, 0.0) << e.name << " note " << note;
            EXPECT_LE(std::fabs(CentsBetween(hz, expected)), 5.0) << e.name << " note " << note;
        }
    }
}

TEST(Melodic, SustainedInstrumentsHoldWhileTheKeyIsDownAndStopAfter) {
    const double sr = Fluid().SampleRate();
    for (const TableEntry& e : Melodic()) {
        const RecipeFacts f = DescribeInstrument(e.id);
        if (!f.sustains) continue;
        // Covers both ends of the range, two notes inside, and the reference note between them.
        for (int note : {f.lowestNote + 2, f.referenceNote, f.highestNote - 2}) {
            // The key is held for 6 of the 7 seconds. The windows up to 5.5 s therefore measure
            // the held note, and the one from 6.6 s starts 0.6 s after the release.
            const std::vector<float> s = Fluid().Render(e.sfBank, e.sfPreset, {{0.0, 6.0, note}}, 7.0);
            const double early = LevelDb(s, sr, 1.0, 2.0);
            EXPECT_NEAR(LevelDb(s, sr, 4.5, 5.5), early, 1.5) << e.name << " note " << note;
            // 40 dB down is a hundredth of the amplitude.
            EXPECT_LT(LevelDb(s, sr, 6.6, 7.0), early - 40.0) << e.name << " note " << note << " rings on after the key is up";
        }
    }
}

TEST(Melodic, PluckedAndStruckStringsDecay) {
    const double sr = Fluid().SampleRate();
    for (const TableEntry& e : Melodic()) {
        const RecipeFacts f = DescribeInstrument(e.id);
        if (f.sustains) continue;
        const std::vector<float> s = PlayOnce(Fluid(), e, f.referenceNote, 4.5);
        EXPECT_LT(LevelDb(s, sr, 3.5, 4.5), LevelDb(s, sr, 0.2, 1.2) - 8.0) << e.name;
    }
}

TEST(Melodic, LoopsJoinWithoutASeam) {
    // Straight from the generator: after the loop the sample repeats the loop's start, and the last
    // sample of the loop leads into its first as smoothly as inside the loop.
    for (int id : {12, 16, 17, 18}) {
        const BuiltInstrument built = BuildInstrument(id, "probe", 2);
        for (const Sample& s : built.samples) {
            ASSERT_TRUE(s.looped) << s.name;
            double step = 0.0;
            // Finds the largest step between neighbouring samples within the loop. The bound stops
            // before loopEnd, so the seam itself does not raise its own limit.
            for (std::size_t i = s.loopStart; i + 1 < s.loopEnd; ++i) step = std::max(step, static_cast<double>(std::fabs(s.pcm[i + 1] - s.pcm[i])));
            // loopEnd is the first sample after the loop, so playback jumps from loopEnd - 1 to
            // loopStart.
            EXPECT_LE(std::fabs(s.pcm[s.loopStart] - s.pcm[s.loopEnd - 1]), step) << s.name;
            // A player that interpolates reads a few samples past the loop's end, so these must
            // continue the wave as the loop's start does.
            for (std::size_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(s.pcm[s.loopEnd + k], s.pcm[s.loopStart + k]) << s.name;
            EXPECT_GE(static_cast<double>(s.loopEnd - s.loopStart) / s.sampleRate, 1.0) << s.name;
        }
    }
}

TEST(Loudness, InstrumentsAreBalancedWithinThreeDecibels) {
    // The limits start far outside any real loudness, so the first instrument replaces both.
    double lo = 1e9, hi = -1e9;
    std::string quietest, loudest;
    // Runs over the whole set, percussion included, unlike the tests above that use Melodic().
    for (const TableEntry& e : SetInstruments()) {
        const double l = ReferenceLoudness(Fluid(), e);
        if (l < lo) lo = l, quietest = e.name;
        if (l > hi) hi = l, loudest = e.name;
    }
    EXPECT_LE(hi - lo, 3.0) << loudest << " " << hi << " LUFS, " << quietest << " " << lo << " LUFS";
}
