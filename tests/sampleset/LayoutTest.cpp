// The percussion layout: every stroke note of the score model sounds in its kit and is named in the
// kit's note information file; every kit fills all twelve tunings of every tuned block.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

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

TEST(PercussionLayout, TheStrokeTableOfTheDocsIsTheSetsOwn) {
    // docs/STROKES.md tells the taal library which identifier plays which stroke: every row of its two
    // kit tables must name the note the score model plays for the identifiers and the stroke the kit
    // has there.
    std::ifstream in(VELORA_STROKE_TABLE);
    ASSERT_TRUE(in) << VELORA_STROKE_TABLE;
    std::map<int, int> noteOf(StrokeNotes().begin(), StrokeNotes().end());
    int kit = 0, rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## First kit", 0) == 0) kit = 20;
        else if (line.rfind("## Second kit", 0) == 0) kit = 21;
        else if (line.rfind("## ", 0) == 0) kit = 0;
        if (kit == 0 || line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell.substr(cell.find_first_not_of(' ') == std::string::npos ? 0 : cell.find_first_not_of(' ')));
        for (std::string& c : cells) c.erase(c.find_last_not_of(' ') + 1);
        if (cells.size() < 4 || cells[1].empty() || !std::isdigit(static_cast<unsigned char>(cells[1][0]))) continue;
        const int note = std::stoi(cells[1]);
        const NoteInfo info = ReadNoteInfo(NoteInfoPath(Instrument(kit).name));
        EXPECT_EQ(info.texts.at(note), cells[3]) << line;
        std::stringstream ids(cells[0]);
        for (std::string id; std::getline(ids, id, ',');) {
            if (id.find_first_of("0123456789") == std::string::npos) continue;  // a place no identifier names
            EXPECT_EQ(noteOf.at(std::stoi(id)), note) << line;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 46);  // every identifier with a stroke: 1..29 and 1001..1017
}
