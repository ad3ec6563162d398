// Composition and music-part files: the stored form byte for byte, the versions read, taal files as
// compositions, and every way a file is refused.

#include "FileTestSupport.h"
#include "scorekit/document/CompositionFile.h"

namespace {

// Builds a two-track composition file value by value, then checks how ReadComposition and
// WriteComposition treat it. The tests compare the fields read, compare the bytes written with the
// hand-built ones, and change or cut the bytes to see an ArchiveError. GoldenComposition is the
// common base, so a change to its values moves the expected fields and also the byte offsets
// worked out in the refusal test. Taal files come from TaalFile instead and must end up as the
// same Composition type.
struct NoteValues {
    std::uint8_t note;
    std::uint8_t velocity;
    std::int32_t start;
    std::int32_t end;
    std::string name;
    // The bend values are stored for a note without a bend too. bendFrom is then 2, not 0, and the
    // byte-for-byte tests need it to survive reading and writing.
    std::int32_t hasBend = 0;
    std::uint8_t bendShape = 0;
    std::int32_t bendStartOffset = 0;
    std::int32_t bendEndOffset = 0;
    std::int16_t bendFrom = 2;
    std::int16_t bendTo = 0;
};

// Order and widths are the record itself: 10 bytes before the name and 17 after it. A value moved
// or widened here shifts everything that follows in the file.
void AppendNote(StoredBytes& b, const NoteValues& n)
{
    b.u8(n.note).u8(n.velocity).i32(n.start).i32(n.end).str(n.name);
    b.i32(n.hasBend).u8(n.bendShape).i32(n.bendStartOffset).i32(n.bendEndOffset).i16(n.bendFrom).i16(n.bendTo);
}

// A composition of two tracks written from the record tables. Archive indexes: CTrack 1, first track
// 2, CTimedMusPart 3, its first part 4, CNote 5, notes 6 and 7, second part 8, its note 9, second
// track 10, its part 11 and note 12.
StoredBytes GoldenComposition(std::uint32_t version = 100)
{
    // ForeignAndDamagedFilesAreRefused repeats these values to find its offsets, so change both
    // places together.
    InfoValues info;
    info.numTracks = 2;
    info.title = "Bhairav";
    info.tempo = 90.0f;
    info.loopEnd = 3072;
    StoredBytes b;
    b.header(version);
    AppendInfo(b, info);
    // The list has its own 16-bit count, apart from the 32-bit numTracks in the information. The
    // two can disagree in a file.
    b.u16(2);

    b.newClass("CTrack");
    b.u16(2);
    b.newClass("CTimedMusPart");
    // Id, a byte, length, name and note count. ReadsTheStoredFormOfEveryRecord does not check the
    // byte 12; only the byte-for-byte tests would notice its loss.
    b.i32(0).u8(12).i32(1536).str("Default").u16(2);
    b.newClass("CNote");
    AppendNote(b, {60, 100, 0, 768, "C5"});
    b.classRef(5);
    // The one bent note. Its bend values all differ and two are negative, so swapped fields or a
    // lost sign show up.
    AppendNote(b, {62, 90, 768, 1536, "D5", 1, 2, 10, -20, -2, 1});
    // A part's start time comes after its notes, not beside its id and length.
    b.i32(0);
    b.classRef(3);
    // Here the note times count from the start of the composition, not of the part: the part
    // starts at 1536 with length 768, and its note runs from 1536 to 1536 + 768 = 2304.
    b.i32(1).u8(12).i32(768).str("Mukhda").u16(1);
    b.classRef(5);
    AppendNote(b, {64, 127, 1536, 2304, "E5"});
    b.i32(1536);
    // The track's own values follow its parts: channel 1, mode 0 (melody), instrument 12, name,
    // volume 100.
    b.u8(1).u8(0).u8(12).str("Lead").u8(100);

    // A class is named in full only at its first use. Later objects refer to its index, and as
    // classes and objects share one numbering, adding a note or part before a new class would
    // shift the indexes used here.
    b.classRef(1);
    b.u16(1);
    b.classRef(3);
    b.i32(1).u8(20).i32(768).str("Dha").u16(1);
    b.classRef(5);
    AppendNote(b, {61, 127, 0, 768, "Na"});
    b.i32(0);
    b.u8(2).u8(1).u8(20).str("Tabla").u8(127);
    return b;
}

using CompositionFileTest = FilesTest;

} // namespace

TEST_F(CompositionFileTest, ReadsTheStoredFormOfEveryRecord)
{
    const Composition c = ReadComposition(GoldenComposition());
    EXPECT_EQ(c.header.version, 100u);
    EXPECT_EQ(c.info.m_title, "Bhairav");
    EXPECT_EQ(c.info.m_tempo, 90.0f);
    EXPECT_EQ(c.info.m_loopEnd, 3072);
    EXPECT_EQ(c.info.m_numTracks, 2);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(c.tracks.size(), 2u);

    const CTrack& lead = *c.tracks[0];
    EXPECT_EQ(lead.m_name, "Lead");
    EXPECT_EQ(lead.m_channel, 1);
    EXPECT_EQ(lead.m_mode, kModeMelody);
    EXPECT_EQ(lead.m_instrument, 12);
    EXPECT_EQ(lead.m_volume, 100);
    ASSERT_EQ(lead.m_parts.size(), 2u);
    const CTimedMusPart& defaultPart = *lead.m_parts[0];
    EXPECT_EQ(defaultPart.m_id, 0);
    EXPECT_EQ(defaultPart.m_length, 1536);
    EXPECT_EQ(defaultPart.m_startTime, 0);
    ASSERT_EQ(defaultPart.m_notes.size(), 2u);
    const CNote& bent = *defaultPart.m_notes[1];
    EXPECT_EQ(bent.m_note, 62);
    EXPECT_EQ(bent.m_velocity, 90);
    EXPECT_EQ(bent.m_start, 768);
    EXPECT_EQ(bent.m_end, 1536);
    EXPECT_EQ(bent.m_name, "D5");
    EXPECT_EQ(bent.m_hasBend, 1);
    EXPECT_EQ(bent.m_bendShape, 2);
    EXPECT_EQ(bent.m_bendStartOffset, 10);
    EXPECT_EQ(bent.m_bendEndOffset, -20);
    EXPECT_EQ(bent.m_bendFrom, -2);
    EXPECT_EQ(bent.m_bendTo, 1);
    // The owner is not in the stored note; reading has to set it to the part that holds the note.
    EXPECT_EQ(bent.m_owner, &defaultPart);
    EXPECT_EQ(lead.m_parts[1]->m_name, "Mukhda");
    EXPECT_EQ(lead.m_parts[1]->m_startTime, 1536);

    const CTrack& tabla = *c.tracks[1];
    EXPECT_EQ(tabla.m_mode, kModePercussion);
    EXPECT_EQ(tabla.m_parts[0]->m_notes[0]->m_name, "Na");
}

TEST_F(CompositionFileTest, WritesTheStoredFormByteForByte)
{
    const Composition c = ReadComposition(GoldenComposition());
    EXPECT_EQ(WriteComposition(c.info, c.tracks), GoldenComposition().get());
}

TEST_F(CompositionFileTest, Version102IsReadLike100AndWrittenAs100)
{
    // Only the version in the header differs from the golden file, so equal output below shows
    // that 102 has the same records and that the version read is not carried into the writing.
    const Composition c = ReadComposition(GoldenComposition(102));
    EXPECT_EQ(c.header.version, 102u);
    EXPECT_EQ(c.tracks.size(), 2u);
    EXPECT_EQ(WriteComposition(c.info, c.tracks), GoldenComposition(100).get());
}

TEST_F(CompositionFileTest, WritingCountsTheTracksAndSortsThem)
{
    Composition c = ReadComposition(GoldenComposition());
    // A wrong count on purpose: the output must still say 2, taken from the list.
    c.info.m_numTracks = 7;
    // Parts out of start order are written in start order.
    std::swap(c.tracks[0]->m_parts[0], c.tracks[0]->m_parts[1]);
    // The swap put the part starting at 1536 before the one starting at 0. Equal bytes mean the
    // writer restored that order and gave out class references in the order of writing.
    EXPECT_EQ(WriteComposition(c.info, c.tracks), GoldenComposition().get());
}

TEST_F(CompositionFileTest, TrackCountFollowsTheList)
{
    StoredBytes b = GoldenComposition();
    // The stored track count is the first value after the header.
    std::vector<std::uint8_t> bytes = b.get();
    // Low byte of the 32-bit count, turning 2 into 5. The list still holds two tracks, and that
    // number wins.
    bytes[6] = 5;
    const Composition c = ReadComposition(bytes);
    EXPECT_EQ(c.info.m_numTracks, 2);
}

TEST_F(CompositionFileTest, TaalFileBecomesAOneTrackComposition)
{
    const Composition c = ReadComposition(TaalFile("Tritaal", 16.0f, {BolValues{}, BolValues{}}));
    EXPECT_EQ(c.header.version, 3u);
    EXPECT_EQ(c.info.m_title, "Tritaal");
    EXPECT_EQ(c.info.m_author, "Pulsaro");
    EXPECT_EQ(c.info.m_taalName, "Tritaal (16)");
    EXPECT_EQ(c.info.m_beatsPerCycle, 16);
    EXPECT_EQ(c.info.m_key, 61);
    EXPECT_EQ(c.info.m_numTracks, 1);
    EXPECT_EQ(c.info.m_company, "Your company name");
    EXPECT_EQ(c.info.m_tempo, 120.0f);
    ASSERT_EQ(c.tracks.size(), 1u);
    EXPECT_EQ(c.tracks[0]->m_mode, kModePercussion);
    EXPECT_EQ(c.tracks[0]->m_channel, 0);
    EXPECT_EQ(c.tracks[0]->m_name, "Tritaal");
    EXPECT_EQ(c.tracks[0]->m_parts.size(), 2u);

    // 7.9 tells cutting from rounding: the beats must become 7, not 8, both in the number and in
    // the taal name.
    const Composition fractional = ReadComposition(TaalFile("Rupak", 7.9f, {BolValues{}}));
    EXPECT_EQ(fractional.info.m_beatsPerCycle, 7);
    EXPECT_EQ(fractional.info.m_taalName, "Rupak (7)");

    // Written back, a taal's composition is an ordinary composition that loads again.
    const std::vector<std::uint8_t> written = WriteComposition(c.info, c.tracks);
    const Composition again = ReadComposition(written);
    EXPECT_EQ(again.header.version, 100u);
    EXPECT_EQ(again.info.m_taalName, "Tritaal (16)");
    // Two bols of two sounds each give 2 * 2 = 4 notes, and each bol became a part of its own.
    EXPECT_EQ(again.tracks[0]->GetNumNotes(), 4);
}

TEST_F(CompositionFileTest, EveryTruncationFails)
{
    const std::vector<std::uint8_t> bytes = GoldenComposition().get();
    // Starts at 0, so the empty file and cuts inside the header count too. No prefix may give a
    // partly filled composition.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(ReadComposition(std::span(bytes).first(n)), ArchiveError) << n;
    const std::vector<std::uint8_t> taal = TaalFile("Tritaal", 16.0f, {BolValues{}, BolValues{}});
    for (std::size_t n = 0; n < taal.size(); ++n)
        EXPECT_THROW(ReadComposition(std::span(taal).first(n)), ArchiveError) << n;
}

TEST_F(CompositionFileTest, ForeignAndDamagedFilesAreRefused)
{
    const std::vector<std::uint8_t> good = GoldenComposition().get();
    // Offsets into the golden bytes: the header, then the 124 reserved bytes close the information.
    const std::size_t afterHeader = 6;
    StoredBytes infoOnly;
    // The length of the information depends on its strings, so these must be the golden values. A
    // longer title in only one of the two places would make trackList point at the wrong byte.
    AppendInfo(infoOnly, [] {
        InfoValues v;
        v.numTracks = 2;
        v.title = "Bhairav";
        v.tempo = 90.0f;
        v.loopEnd = 3072;
        return v;
    }());
    const std::size_t trackList = afterHeader + infoOnly.size();
    const std::size_t firstTrackName = trackList + 2 + 2 + 2 + 2 + 6; // count, tag, schema, length, "CTrack"

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Overwrites bytes in a copy and keeps the length, so good stays intact for the next case.
    // There is no bounds check: at plus the number of values must stay within the file.
    const auto changed = [&good](std::size_t at, std::initializer_list<std::uint8_t> values) {
        std::vector<std::uint8_t> bytes = good;
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    cases.push_back({"wrong magic", changed(0, {0xAB})});
    cases.push_back({"version 101", changed(2, {101})});
    cases.push_back({"accompaniment version", changed(2, {103})});
    cases.push_back({"options version", changed(2, {107})});
    // A wrong count is tolerated when it is 5, as TrackCountFollowsTheList shows, but 17 is
    // refused even though the list holds only two tracks.
    cases.push_back({"17 tracks in the information", changed(afterHeader, {17})});
    // 0xFFFF in the 16-bit count announces a 32-bit one, here 0x7FFFFFFF. It must be refused as an
    // ArchiveError, not end in a huge allocation.
    cases.push_back({"track count beyond the bytes", changed(trackList, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})});
    cases.push_back({"17 tracks in the list", changed(trackList, {17})});
    cases.push_back({"unknown class", changed(firstTrackName, {'X'})});
    // The schema follows the 2-byte count and the 2-byte class tag, hence the offset of 4.
    cases.push_back({"schema 1", changed(trackList + 4, {1})});
    {
        StoredBytes b;
        b.header(100);
        AppendInfo(b, InfoValues{});
        // CNote is a known class and its record is well formed; only its place in the track list
        // is wrong.
        b.u16(1).newClass("CNote");
        AppendNote(b, {60, 100, 0, 768, "C5"});
        cases.push_back({"a note where a track belongs", b.get()});
    }
    {
        StoredBytes b;
        b.header(100);
        AppendInfo(b, InfoValues{});
        // A complete track without parts on channel 0, so the mode is the one value out of place.
        b.u16(1).newClass("CTrack").u16(0).u8(0).u8(3).u8(12).str("Bad").u8(127);
        cases.push_back({"track mode 3", b.get()});
    }
    {
        StoredBytes b;
        b.header(100);
        AppendInfo(b, InfoValues{});
        b.u16(1).newClass("CTrack").u16(1).newClass("CTimedMusPart").i32(0).u8(12).i32(0).str("P").u16(1);
        b.newClass("CNote");
        // Start 768, end 0; the rest of the part and track is complete.
        AppendNote(b, {60, 100, 768, 0, "C5"});
        b.i32(0).u8(0).u8(0).u8(12).str("T").u8(127);
        cases.push_back({"note ending before its start", b.get()});
    }
    {
        StoredBytes b;
        b.header(100);
        AppendInfo(b, InfoValues{});
        // Index 1 is CTrack, a valid reference to the wrong class. The zeros after it leave enough
        // bytes to read on, so running out of bytes is not what stops the reading.
        b.u16(1).newClass("CTrack").u16(1).classRef(1);
        b.zeros(40);
        cases.push_back({"back-reference to the track class where a part belongs", b.get()});
    }
    cases.push_back({"empty file", {}});
    cases.push_back({"taal file without bols", TaalFile("Empty", 4.0f, {})});

    for (const Case& c : cases)
        EXPECT_THROW(ReadComposition(c.bytes), ArchiveError) << c.what;
}
