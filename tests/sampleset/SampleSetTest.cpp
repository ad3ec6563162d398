// The set as a file: it loads in FluidSynth, the fluidsynth program lists its presets, every
// instrument of the table that names it finds its preset at its bank and program, and it fits the
// size the suite ships.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "SampleSetFixture.h"

namespace {

std::string RunWithInput(const std::string& command, const std::string& input) {
    const std::string withInput = "printf '" + input + "' | " + command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(withInput.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

}  // namespace

TEST(SampleSet, EveryInstrumentOfTheTableFindsItsPresetInFluidSynth) {
    ASSERT_FALSE(SetInstruments().empty());
    for (const TableEntry& e : SetInstruments())
        EXPECT_EQ(Fluid().PresetName(e.sfBank, e.sfPreset), e.name) << "bank " << e.sfBank << " preset " << e.sfPreset;
}

TEST(SampleSet, EveryInstrumentIsMadeAsItsTrackModeExpects) {
    // Percussion tracks get kits laid out by strokes; melody and tanpura tracks get pitched
    // instruments, the tanpura ones plucked and ringing, the sustaining ones looped.
    for (const TableEntry& e : SetInstruments()) {
        const RecipeFacts f = DescribeInstrument(e.id);
        EXPECT_EQ(f.percussion, e.mode == 1) << e.name;
        if (e.mode == 2) {
            EXPECT_FALSE(f.sustains) << e.name;
        }
    }
}

TEST(SampleSet, TheFluidsynthProgramListsEveryPreset) {
    // Interactive shell on a file audio driver that writes nowhere: load, list, quit.
    const std::string out = RunWithInput(std::string(FLUIDSYNTH_PROGRAM) + " -q -n -a file -o audio.file.name=/dev/null -o synth.reverb.active=0 '" +
                                    SampleSetPath() + "'",
                                "inst 1\\nquit\\n");
    for (const TableEntry& e : SetInstruments()) {
        char line[64];
        std::snprintf(line, sizeof line, "%03d-%03d %s", e.sfBank, e.sfPreset, e.name.c_str());
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
    }
}

TEST(SampleSet, FitsInFortyMegabytes) {
    EXPECT_LE(std::filesystem::file_size(SampleSetPath()), 40u * 1000u * 1000u);
}

TEST(SampleSet, EveryPresetSounds) {
    for (const TableEntry& e : SetInstruments()) {
        const std::vector<float> s = PlayOnce(Fluid(), e, DescribeInstrument(e.id).referenceNote, 0.5);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.01f) << e.name;
        EXPECT_LT(peak, 1.0f) << e.name;
    }
}
