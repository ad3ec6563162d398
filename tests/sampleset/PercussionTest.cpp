// How the kits sound: tuned strokes at their notes' pitch, the loaded heads' near-harmonic modes,
// the bayan's glide, and a closed stroke stopping the drum's ringing.

#include <gtest/gtest.h>

#include <cmath>

#include "SampleSetFixture.h"
#include "analysis/Fft.h"
#include "analysis/Measure.h"
#include "synth/Dsp.h"
#include "synth/PercussionKits.h"

namespace {

double Energy(const std::vector<float>& s, double sampleRate, double from, double to) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(from * sampleRate); i < std::min(s.size(), static_cast<std::size_t>(to * sampleRate)); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return sum;
}

double StrongestBelow(const std::vector<float>& s, double sampleRate, double from, double seconds, double maxHz) {
    const std::size_t start = static_cast<std::size_t>(from * sampleRate);
    const std::vector<SpectralPeak> peaks = FindPeaks(s.data() + start, static_cast<std::size_t>(seconds * sampleRate), sampleRate, 30.0, maxHz, 1);
    return peaks.empty() ? 0.0 : peaks.front().hz;
}

}  // namespace

TEST(Percussion, EveryTunedStrokeSoundsItsNoteWithinFiveCents) {
    const double sr = Fluid().SampleRate();
    for (int id : {20, 21, 22, 23}) {
        const TableEntry& kit = Instrument(id);
        const RecipeFacts facts = DescribeInstrument(id);
        // The blocks' C# is a C#.
        EXPECT_NEAR(std::remainder(HzToMidi(facts.trebleHz) - 1.0, 12.0), 0.0, 0.01) << kit.name;
        for (int note = kFirstTunedNote; note <= kLastTunedNote; ++note) {
            const double expected = ExpectedStrokeHz(facts, note);
            const double hz = PitchOf(PlayOnce(Fluid(), kit, note, 0.6), sr, 0.03, 0.5, expected, facts.pitchHarmonics);
            ASSERT_GT(hz, 0.0) << kit.name << " note " << note;
            EXPECT_LE(std::fabs(CentsBetween(hz, expected)), 5.0) << kit.name << " note " << note << ": " << hz << " Hz for " << expected;
        }
        // The gentle strokes of a soft velocity are in tune too.
        for (int csharp = 13; csharp <= 85; csharp += 12) {
            const double expected = ExpectedStrokeHz(facts, csharp);
            const double hz = PitchOf(PlayOnce(Fluid(), kit, csharp, 0.6, 80), sr, 0.03, 0.5, expected, facts.pitchHarmonics);
            EXPECT_LE(std::fabs(CentsBetween(hz, expected)), 5.0) << kit.name << " soft note " << csharp;
        }
    }
}

TEST(Percussion, TheLoadedHeadsRingOnNearWholeNumberRatios) {
    const double sr = Fluid().SampleRate();
    for (int id : {20, 21}) {
        const RecipeFacts facts = DescribeInstrument(id);
        for (int note : {49, 61, 73}) {  // Tun, Na, Tin at the usual tuning
            const std::vector<float> s = PlayOnce(Fluid(), Instrument(id), note, 1.0);
            const std::vector<SpectralPeak> peaks = FindPeaks(s.data(), s.size() / 2, sr, 30.0, 5.6 * facts.trebleHz, 4);
            ASSERT_EQ(peaks.size(), 4u);
            for (const SpectralPeak& p : peaks) {
                const double ratio = p.hz / facts.trebleHz;
                EXPECT_NEAR(ratio, std::round(ratio), 0.012 * std::round(ratio)) << Instrument(id).name << " note " << note;
            }
        }
    }
}

TEST(Percussion, GentleStrokesAreDarkerNotOnlyQuieter) {
    // The tabla plays a second, gentler rendering below velocity 100: its spectrum leans lower than
    // the loud stroke's, where the player's own velocity filter alone would barely differ.
    const double sr = Fluid().SampleRate();
    auto highShare = [sr](const std::vector<float>& s, double splitHz) {
        const std::vector<double> mag = MagnitudeSpectrum(s.data(), s.size(), NextPowerOfTwo(s.size()));
        double high = 0.0, all = 0.0;
        for (std::size_t k = 0; k < mag.size(); ++k) {
            const double e = mag[k] * mag[k];
            all += e;
            if (k * sr / (2.0 * static_cast<double>(mag.size() - 1)) > splitHz) high += e;
        }
        return high / all;
    };
    for (const auto& [note, split] : {std::pair{61, 1500.0}, std::pair{94, 400.0}}) {
        const double loud = highShare(PlayOnce(Fluid(), Instrument(20), note, 0.5, 100), split);
        const double gentle = highShare(PlayOnce(Fluid(), Instrument(20), note, 0.5, 99), split);
        EXPECT_LT(gentle, 0.8 * loud) << note;
    }
}

TEST(Percussion, ThePressedBassStrokeGlidesUp) {
    const double sr = Fluid().SampleRate();
    const std::vector<float> ghe = PlayOnce(Fluid(), Instrument(20), 97, 1.2);
    const double early = StrongestBelow(ghe, sr, 0.0, 0.08, 300.0), late = StrongestBelow(ghe, sr, 0.5, 0.4, 300.0);
    EXPECT_GT(CentsBetween(late, early), 300.0) << early << " Hz to " << late << " Hz";
    // The open Ge stays where it was struck, apart from the strike's own small rise.
    const std::vector<float> ge = PlayOnce(Fluid(), Instrument(20), 94, 1.2);
    EXPECT_LT(std::fabs(CentsBetween(StrongestBelow(ge, sr, 0.5, 0.4, 300.0), StrongestBelow(ge, sr, 0.05, 0.2, 300.0))), 60.0);
}

TEST(Percussion, AClosedStrokeStopsTheRingingOfItsHead) {
    const double sr = Fluid().SampleRate();
    const TableEntry& tabla = Instrument(20);
    for (const auto& [open, closed] : {std::pair{94, 92}, std::pair{49, 85}}) {  // Ge then Ke; Tun then Ti
        const std::vector<float> alone = Fluid().Render(tabla.sfBank, tabla.sfPreset, {{0.0, 2.0, open}}, 1.2);
        const std::vector<float> stopped = Fluid().Render(tabla.sfBank, tabla.sfPreset, {{0.0, 2.0, open}, {0.3, 0.5, closed}}, 1.2);
        EXPECT_GT(10.0 * std::log10(Energy(alone, sr, 0.6, 1.2) / (Energy(stopped, sr, 0.6, 1.2) + 1e-30)), 20.0) << open << " " << closed;
    }
}
