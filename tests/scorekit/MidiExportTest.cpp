/*
 * Checks the MIDI files written by two routes, CTrack::SaveAsMidi for a single track and
 * BuildMidiFile for a list of tracks. The first test compares a whole file with bytes assembled by
 * hand through Expected; the later ones read the file back with ReadSmfFile and look at its tempo,
 * marker and events. The failure test expects a return of 0 and a message caught by the sink. Each
 * test writes under the temporary folder and runs with the test instruments installed.
 */
#include "ModelTestSupport.h"

#include "scorekit/info/VLFileInfo.h"
#include "scorekit/midi/AccompanimentMidiWriter.h"
#include "scorekit/midi/SmfReader.h"
#include "scorekit/model/Track.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string_view>

namespace {

class MidiExport : public ModelTest {
protected:
    std::string Path(const char* name) const { return ::testing::TempDir() + "/" + name; }
};

// A file that can't be opened yields an empty vector, so a missing export shows up as a byte
// mismatch.
std::vector<std::uint8_t> FileContents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Big-endian file bytes written by hand.
struct Expected {
    std::vector<std::uint8_t> bytes;

    Expected& raw(std::initializer_list<std::uint8_t> b)
    {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    Expected& text(std::string_view s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The delta and the size each go out as one byte, which is a valid variable-length quantity
    // only up to 127, so longer data can't be built with this helper.
    Expected& meta(std::uint8_t delta, std::uint8_t type, std::string_view data)
    {
        raw({delta, 0xFF, type, static_cast<std::uint8_t>(data.size())});
        return text(data);
    }
    Expected& chunk(const Expected& body)
    {
        // The length counts the body alone, not the tag or the length field, and is written high
        // byte first.
        const auto n = static_cast<std::uint32_t>(body.bytes.size());
        text("MTrk").raw({static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                          static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
        return *this;
    }
};

MidiExportInfo Info()
{
    MidiExportInfo info;
    info.copyright = "©2005";
    info.title = "T";
    info.author = "A";
    info.company = "B";
    info.beatsPerCycle = 16;
    info.loopEnd = 6144;
    return info;
}

TEST_F(MidiExport, SingleTrackFileHoldsConductorAndNoteTrackByteForByte)
{
    CTrack track(0, 12, "Harmonium");
    track.AddMusPart(std::make_unique<CTimedMusPart>(0, 0, 12));
    track.AddNote(new CNote, 0);
    const std::string path = Path("single.mid");
    ASSERT_EQ(track.SaveAsMidi(path, Info(), 4), 1);

    Expected conductor;
    conductor.meta(0, 0x02, "\xA9"
                            "2005")
        .raw({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
        .meta(0, 0x03, "T")
        .meta(0, 0x04, "Velora Indian Instruments")
        .meta(0, 0x01, "Author: A\nCompany: B\n")
        .raw({0x00, 0xFF, 0x58, 0x04, 16, 2, 24, 8})
        .raw({0xB0, 0x00}).text("\xFF\x01\x03"
                                "EOT") // at 6144
        .raw({0x00, 0xFF, 0x2F, 0x00});
    Expected notes;
    // The setup events fall on ticks 0, 1 and 2, so the note's own delta of 1 puts it on tick 3.
    // Its end is at 768, and the delta 85 7D is 5 * 128 + 125 = 765.
    notes.meta(0, 0x03, "Harmonium")
        .raw({0x00, 0xB0, 0x00, 0x05, 0x01, 0xB0, 0x20, 0x03, 0x01, 0xC0, 0x0C})
        .raw({0x01, 0x90, 0x3D, 0x7F, 0x85, 0x7D, 0x80, 0x3D, 0x00}) // 3, then 768
        .raw({0x00, 0xFF, 0x2F, 0x00});
    Expected file;
    // The header says format 1, two tracks and 0x0300 = 768 ticks per beat.
    file.text("MThd").raw({0, 0, 0, 6, 0, 1, 0, 2, 0x03, 0x00}).chunk(conductor).chunk(notes);
    EXPECT_EQ(FileContents(path), file.bytes);
}

TEST_F(MidiExport, ConductorFollowsTheCompositionInformation)
{
    CVLFileInfo info;
    // A loop end of 0 means no end marker, which the read-back confirms.
    info.m_loopEnd = 0;
    info.m_beatsPerCycle = 7;
    info.m_author = "Ustad";
    info.m_company = "Gharana";
    info.m_comments = "Vilambit";
    const CTrack track;
    const std::string path = Path("info.mid");
    ASSERT_EQ(track.SaveAsMidi(path, info, 4), 1);
    const auto song = ReadSmfFile(path);
    ASSERT_TRUE(song);
    EXPECT_FALSE(song->eotMarkerTime);
    EXPECT_EQ(song->timeSignatures.at(0).numerator, 7);
    EXPECT_EQ(song->tempos.at(0).microsecondsPerQuarter, 500000u); // never the composition's own tempo
    ASSERT_EQ(song->tracks.size(), 2u);
    EXPECT_EQ(song->tracks[1].events.size(), 3u); // bank selects and program change only
}

TEST_F(MidiExport, UnwritablePathShowsTheMessageAndFails)
{
    // The sink is handed to nothing below, so it has to exist before the first export for the
    // message to reach it.
    RecordingMessageSink sink;
    const CTrack track;
    const std::string path = Path("missing-folder/x.mid");
    EXPECT_EQ(track.SaveAsMidi(path, Info(), 4), 0);
    ASSERT_EQ(sink.Ids(), std::vector<int>{42075});
    EXPECT_EQ(sink.Messages()[0].text, "An error occurred while trying to save file " + path);
    EXPECT_EQ(sink.Messages()[0].icon, MessageIcon::Warning);

    std::vector<std::unique_ptr<CTrack>> tracks;
    // The multi-track route fails the same way even with no tracks, adding a second message with
    // the same id.
    EXPECT_EQ(BuildMidiFile(path, tracks, Info(), 0, 0), 0);
    EXPECT_EQ(sink.Ids(), (std::vector<int>{42075, 42075}));
}

TEST_F(MidiExport, AccompanimentFileHasOneTrackPerTrackTransposedWithTheCompositionTempo)
{
    std::vector<std::unique_ptr<CTrack>> tracks;
    tracks.push_back(std::make_unique<CTrack>(0, 12, "Harmonium"));
    tracks.push_back(std::make_unique<CTrack>(9, 20, "Tabla"));
    auto melody = std::make_unique<CTimedMusPart>(0, 0, 12);
    auto* bent = new CNote(60, 0, 48, 100);
    // Only the bend's shape is set; its start value of +2 semitones, checked further down, is the
    // note's default.
    bent->m_hasBend = 1;
    bent->m_bendShape = kBendInstant;
    melody->AddNote(bent);
    tracks[0]->AddMusPart(std::move(melody));
    auto strokes = std::make_unique<CTimedMusPart>(0, 0, 20);
    strokes->AddNote(new CNote(66, 768, 768, 90));
    tracks[1]->AddMusPart(std::move(strokes));

    MidiExportInfo info = Info();
    info.tempo = 100.0f;
    const std::string path = Path("accompaniment.mid");
    ASSERT_EQ(BuildMidiFile(path, tracks, info, 5, 0), 1);
    // The transposition passed to the export stays stored in the tracks afterwards.
    EXPECT_EQ(tracks[0]->m_transpose, 5);
    EXPECT_EQ(tracks[1]->m_transpose, 5);

    const auto song = ReadSmfFile(path);
    ASSERT_TRUE(song);
    ASSERT_EQ(song->tracks.size(), 3u);
    // 60,000,000 / 100 beats per minute = 600000.
    EXPECT_EQ(song->tempos.at(0).microsecondsPerQuarter, 600000u);
    EXPECT_FALSE(song->eotMarkerTime);
    EXPECT_EQ(song->tracks[1].name, "Harmonium");
    EXPECT_EQ(song->tracks[2].name, "Tabla");

    const auto& melodyEvents = song->tracks[1].events;
    // Three setup events, then note-on, two bends and note-off.
    ASSERT_EQ(melodyEvents.size(), 3u + 4u);
    EXPECT_EQ(melodyEvents[3].data1, 65);
    // A full bend is 8 semitones: +2 is a quarter of the way up from the centre.
    EXPECT_EQ(melodyEvents[4].status, 0xE0);
    EXPECT_EQ(melodyEvents[4].data1 | (melodyEvents[4].data2 << 7), 8192 + 2048);
    const auto& strokeEvents = song->tracks[2].events;
    ASSERT_EQ(strokeEvents.size(), 5u);
    // 0x99 is a note-on on zero-based channel 9, the percussion channel of General MIDI.
    EXPECT_EQ(strokeEvents[3].status, 0x99);
    EXPECT_EQ(strokeEvents[3].data1, 59); // 66 + 5 wraps within its block 56..67

    // The second export gives 60 - 3 = 57, not 65 - 3 = 62, so a new transposition replaces the
    // earlier one and the notes themselves stay unchanged. The end marker follows the last
    // argument: 0 gave none above although info.loopEnd is 6144, and 3072 sets one here.
    ASSERT_EQ(BuildMidiFile(path, tracks, info, -3, 3072), 1);
    const auto marked = ReadSmfFile(path);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->eotMarkerTime, 3072u);
    EXPECT_EQ(marked->tracks[1].events[3].data1, 57);
}

TEST_F(MidiExport, TempoAndResolutionStayWithinWhatAFileCarries)
{
    std::vector<std::unique_ptr<CTrack>> none;
    // The tempo field has three bytes, so its ceiling is 0xFFFFFF = 16,777,215. One beat per
    // minute would need 60,000,000 and is capped; zero and negative tempos end at the same
    // ceiling.
    const struct {
        float tempo;
        std::uint32_t microseconds;
    } cases[] = {{120.0f, 500000}, {0.0f, 0xFFFFFF}, {1.0f, 0xFFFFFF}, {1000.0f, 60000}, {-5.0f, 0xFFFFFF}};
    const std::string path = Path("tempo.mid");
    for (const auto& c : cases) {
        MidiExportInfo info = Info();
        info.tempo = c.tempo;
        // A resolution of 0 falls back to 768 ticks per beat, and a negative loop end writes no
        // marker.
        info.ticksPerBeat = 0;
        info.loopEnd = -10;
        ASSERT_EQ(BuildMidiFile(path, none, info, 0, info.loopEnd), 1) << c.tempo;
        const auto song = ReadSmfFile(path);
        ASSERT_TRUE(song);
        EXPECT_EQ(song->tempos.at(0).microsecondsPerQuarter, c.microseconds) << c.tempo;
        EXPECT_EQ(song->division, 768);
        EXPECT_FALSE(song->eotMarkerTime);
    }
}

} // namespace
