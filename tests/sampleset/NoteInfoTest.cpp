// The note information files: one per instrument of the set, every line a note name and its text,
// percussion notes named by their strokes (those the taal library relies on included), melodic notes
// by note name and sargam counted from C#.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "SampleSetFixture.h"
#include "synth/NoteNames.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(NoteInfo, EveryInstrumentHasAWellFormedFile) {
    for (const TableEntry& e : SetInstruments()) {
        const std::string text = Contents(NoteInfoPath(e.name));
        ASSERT_FALSE(text.empty()) << e.name;
        EXPECT_EQ(text.back(), '\n') << e.name << ": the last line must end with a line break to count";
        const NoteInfo info = ReadNoteInfo(NoteInfoPath(e.name));
        EXPECT_TRUE(info.valid) << e.name;
        // Every line is read: no line is skipped or ends the reading early.
        EXPECT_EQ(info.texts.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))) << e.name;
    }
}

TEST(NoteInfo, KitsNameTheStrokesTheTaalLibraryPlays) {
    const std::map<int, std::string> tabla = {{61, "Na"}, {73, "Tin"}, {49, "Tun"}, {85, "Ti"}, {25, "Ra"}, {94, "Ge"}, {92, "Ke"}};
    const std::map<int, std::string> pakhawaj = {{61, "Ta"}, {49, "Din"}, {37, "Di"}, {85, "Ti"}, {94, "Ga"}, {92, "Ka"}};
    const NoteInfo t = ReadNoteInfo(NoteInfoPath(Instrument(20).name)), p = ReadNoteInfo(NoteInfoPath(Instrument(21).name));
    for (const auto& [note, name] : tabla) EXPECT_EQ(t.texts.at(note), name) << note;
    for (const auto& [note, name] : pakhawaj) EXPECT_EQ(p.texts.at(note), name) << note;
    EXPECT_EQ(t.texts.at(62), "Na (D)");
    EXPECT_EQ(t.texts.count(93), 0u);  // an empty place has no text
}

TEST(NoteInfo, MelodicNotesCarryTheirNameAndSargamFromCsharp) {
    for (const TableEntry& e : SetInstruments()) {
        const RecipeFacts f = DescribeInstrument(e.id);
        if (f.percussion) continue;
        const NoteInfo info = ReadNoteInfo(NoteInfoPath(e.name));
        const int sa = f.middleSa;
        EXPECT_EQ(sa % 12, 1) << e.name << ": Sa is a C#";
        EXPECT_EQ(info.texts.at(sa), NoteName(sa) + " Sa") << e.name;
        if (info.texts.count(sa + 7)) {
            EXPECT_EQ(info.texts.at(sa + 7), NoteName(sa + 7) + " Pa") << e.name;
        }
        if (info.texts.count(sa + 6)) {
            EXPECT_EQ(info.texts.at(sa + 6), NoteName(sa + 6) + " tivra Ma") << e.name;
        }
        if (info.texts.count(sa - 12)) {
            EXPECT_EQ(info.texts.at(sa - 12), NoteName(sa - 12) + " Sa (mandra)") << e.name;
        }
        if (info.texts.count(sa + 13)) {
            EXPECT_EQ(info.texts.at(sa + 13), NoteName(sa + 13) + " komal Re (taar)") << e.name;
        }
    }
}
