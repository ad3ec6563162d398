// The percussion layout: every stroke note of the score model sounds in its kit and is named in the
// kit's note information file; every kit fills all twelve tunings of every tuned block.

#include <gtest/gtest.h>

#include <cmath>

#include "SampleSetFixture.h"
#include "StrokeNotes.h"
#include "synth/PercussionKits.h"

namespace {

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

const int kKits[] = {20, 21, 22, 23};

}  // namespace

TEST(PercussionLayout, EveryStrokeNoteOfTheScoreModelSoundsAndIsNamed) {
    for (const auto& [identifier, note] : StrokeNotes()) {
        if (note == 0) continue;
        const TableEntry& kit = Instrument(identifier < 1000 ? 20 : 21);
        EXPECT_GT(Peak(PlayOnce(Fluid(), kit, note, 0.3)), 0.01f) << kit.name << " identifier " << identifier << " note " << note;
        EXPECT_EQ(ReadNoteInfo(NoteInfoPath(kit.name)).texts.count(note), 1u) << kit.name << " note " << note;
    }
}

TEST(PercussionLayout, EveryTunedBlockHoldsOneStrokeAtTwelveTunings) {
    for (int id : kKits) {
        const TableEntry& kit = Instrument(id);
        const NoteInfo info = ReadNoteInfo(NoteInfoPath(kit.name));
        for (int csharp = 13; csharp <= 85; csharp += 12) {
            ASSERT_EQ(info.texts.count(csharp), 1u) << kit.name << " " << csharp;
            const std::string stroke = info.texts.at(csharp);
            for (int note = csharp - 5; note <= csharp + 6; ++note) {
                ASSERT_EQ(info.texts.count(note), 1u) << kit.name << " " << note;
                // The C# is the stroke itself; the other tunings say which pitch they are.
                if (note != csharp) {
            EXPECT_EQ(info.texts.at(note).rfind(stroke + " (", 0), 0u) << info.texts.at(note);
        }
                EXPECT_GT(Peak(PlayOnce(Fluid(), kit, note, 0.2)), 0.01f) << kit.name << " note " << note;
            }
        }
    }
}

TEST(PercussionLayout, NotesBelowTheBlocksAreSilent) {
    for (int id : kKits)
        for (int note = 0; note < kFirstTunedNote; ++note)
            EXPECT_LT(Peak(PlayOnce(Fluid(), Instrument(id), note, 0.2)), 1e-4f) << Instrument(id).name << " note " << note;
}
