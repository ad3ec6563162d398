/*
 * Pins the stored byte layout of a track with its parts and notes, then checks what loading
 * accepts, rejects and resets. TrackBytes spells the record out by hand and BuiltTrack makes the
 * same track through the model, so storing one must give the other and loading goes the opposite
 * way. StoredTrack carries the values a rejection case may alter, leaving the rest of the record
 * valid. Bad or short input has to end in an ArchiveError.
 */
#include "ModelTestSupport.h"

#include "scorekit/model/Track.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to ModelTest; it gives these tests a suite name of their own.
class StoredForm : public ModelTest {};

// The values of a stored track of one part with two notes, the second bent. Each rejection case
// changes one of them.
struct StoredTrack {
    std::uint8_t note = 61;
    std::uint8_t velocity = 100;
    std::int32_t start = 768;
    std::int32_t end = 1536;
    std::int16_t bendFrom = -2;
    std::int16_t bendTo = 1;
    std::uint8_t partInstrument = 20;
    std::int32_t partLength = 1536;
    std::int32_t partStart = 768;
    std::uint8_t channel = 9;
    std::uint8_t mode = 1;
    std::uint8_t trackInstrument = 20;
    std::uint8_t volume = 100;
};

// Written by hand from the record tables, class tags numbered as the archive counts: CTrack 1, the
// track 2, CTimedMusPart 3, the part 4, CNote 5, the notes 6 and 7.
StoredBytes TrackBytes(const StoredTrack& v = {})
{
    StoredBytes b;
    b.newClass("CTrack").u16(1);
    b.newClass("CTimedMusPart").i32(1).u8(v.partInstrument).i32(v.partLength).str("Tihai").u16(2);
    b.newClass("CNote").u8(v.note).u8(v.velocity).i32(v.start).i32(v.end).str("Dha");
    // The bend fields of an unbent note are stored too. These are the values of a CNote whose bend
    // was never set, as BuiltTrack leaves them.
    b.i32(0).u8(0).i32(0).i32(0).i16(2).i16(0);
    // The class was introduced with the first note, so the second one refers back to tag 5 instead
    // of naming it again.
    b.classRef(5).u8(60).u8(90).i32(1536).i32(2304).str("Na");
    b.i32(1).u8(4).i32(10).i32(-20).i16(v.bendFrom).i16(v.bendTo);
    b.i32(v.partStart);
    b.u8(v.channel).u8(v.mode).u8(v.trackInstrument).str("Tabla").u8(v.volume);
    return b;
}

// The part's start of 768 and length of 1536 are not set here: they follow from the notes, which
// run from 768 to 2304.
CTrack BuiltTrack()
{
    CTrack track(9, 20, "Tabla");
    track.m_volume = 100;
    auto part = std::make_unique<CTimedMusPart>(0, 1, 20);
    part->m_name = "Tihai";
    // The third argument is a duration, so this note ends at 768 + 768 = 1536, the end that
    // TrackBytes stores. The part takes over the raw pointer in AddNote.
    auto* dha = new CNote(61, 768, 768, 100);
    dha->m_name = "Dha";
    auto* na = new CNote(60, 1536, 768, 90);
    na->m_name = "Na";
    na->m_hasBend = 1;
    na->m_bendShape = kBendSine;
    na->m_bendStartOffset = 10;
    na->m_bendEndOffset = -20;
    na->m_bendFrom = -2;
    na->m_bendTo = 1;
    // The later note goes in first on purpose. The expected order, by start time, then depends on
    // AddNote placing the notes and not on the order of these calls.
    part->AddNote(na);
    part->AddNote(dha);
    track.AddMusPart(std::move(part));
    return track;
}

TEST_F(StoredForm, TrackIsStoredByteForByte)
{
    EXPECT_EQ(StoreObject(BuiltTrack()), TrackBytes().get());
}

TEST_F(StoredForm, StoredTrackLoadsWithOwnersAndUnstoredFieldsCleared)
{
    const auto track = LoadObject<CTrack>(TrackBytes());
    ASSERT_TRUE(track);
    const CTrack expected = BuiltTrack();
    EXPECT_EQ(track->m_numParts, 1);
    EXPECT_EQ(track->m_channel, 9);
    EXPECT_EQ(track->m_mode, kModePercussion);
    EXPECT_EQ(track->m_name, "Tabla");
    EXPECT_EQ(track->m_volume, 100);
    // Transposition and mute have no place in the record, so a loaded track must start with both
    // at 0.
    EXPECT_EQ(track->m_transpose, 0);
    EXPECT_EQ(track->m_mute, 0);
    const CTimedMusPart& part = *track->m_parts[0];
    EXPECT_EQ(part.m_startTime, 768);
    EXPECT_EQ(part.m_length, 1536);
    EXPECT_EQ(part.m_name, "Tihai");
    ASSERT_EQ(part.m_notes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(*part.m_notes[i], *expected.m_parts[0]->m_notes[i]) << i;
        // Owners are not stored either; loading has to point each note at the part that now holds
        // it.
        EXPECT_EQ(part.m_notes[i]->m_owner, &part);
    }
}

TEST_F(StoredForm, InvalidValuesRejectTheWholeRecord)
{
    struct Case {
        const char* what;
        StoredTrack values;
    };
    // Applies one change to a fresh set of valid values, so a rejection can be traced to that
    // change.
    const auto with = [](auto change) {
        StoredTrack v;
        change(v);
        return v;
    };
    const Case cases[] = {
        {"note 128", with([](StoredTrack& v) { v.note = 128; })},
        {"velocity 128", with([](StoredTrack& v) { v.velocity = 128; })},
        {"negative start", with([](StoredTrack& v) { v.start = -1; })},
        {"negative end", with([](StoredTrack& v) { v.start = 0, v.end = -5; })},
        {"end before start", with([](StoredTrack& v) { v.end = 767; })},
        {"bend from 128", with([](StoredTrack& v) { v.bendFrom = 128; })},
        {"bend to 200", with([](StoredTrack& v) { v.bendTo = 200; })},
        {"part instrument unknown", with([](StoredTrack& v) { v.partInstrument = 99; })},
        {"negative part length", with([](StoredTrack& v) { v.partLength = -1; })},
        {"negative part start", with([](StoredTrack& v) { v.partStart = -768; })},
        {"channel 17", with([](StoredTrack& v) { v.channel = 17; })},
        {"mode 3", with([](StoredTrack& v) { v.mode = 3; })},
        {"track instrument unknown", with([](StoredTrack& v) { v.trackInstrument = 0; })},
        {"volume 200", with([](StoredTrack& v) { v.volume = 200; })},
        {"volume 128", with([](StoredTrack& v) { v.volume = 128; })},
    };
    for (const Case& c : cases)
        EXPECT_THROW(LoadObject<CTrack>(TrackBytes(c.values)), ArchiveError) << c.what;

    // The limits themselves load.
    const auto limits = LoadObject<CTrack>(TrackBytes(with([](StoredTrack& v) {
        v.note = 127, v.velocity = 127, v.start = 0, v.end = 0, v.bendFrom = 127, v.bendTo = -300;
        v.channel = 16, v.mode = 2, v.volume = 127, v.partLength = 0, v.partStart = 0;
    })));
    EXPECT_EQ(limits->m_channel, 16);
}

TEST_F(StoredForm, EveryTruncationFailsCleanly)
{
    // Length 0 is included and the complete record is not, so every proper prefix has to throw.
    const std::vector<std::uint8_t> bytes = TrackBytes();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(LoadObject<CTrack>(prefix), ArchiveError) << size << " of " << bytes.size();
    }
}

TEST_F(StoredForm, ForgedNoteCountFailsWithoutReadingOn)
{
    StoredBytes b;
    b.newClass("CTrack").u16(1);
    // The count field is 0xFFFF with 0x7FFFFFFF behind it, yet the bytes stop right after the
    // first note's class tag. The loader must fail there instead of trusting the count.
    b.newClass("CTimedMusPart").i32(1).u8(20).i32(0).str("x").u16(0xFFFF).i32(0x7FFFFFFF);
    b.newClass("CNote");
    EXPECT_THROW(LoadObject<CTrack>(b), ArchiveError);
}

TEST_F(StoredForm, StoringSortsAndRoundTripsEveryField)
{
    CTrack track(1, 12, "Gat in Yaman – ā");
    auto late = std::make_unique<CTimedMusPart>(0, 2, 12);
    // Pushing straight into m_notes goes around AddNote, so the notes stay out of order and the
    // start and length must be set by hand: 5010 - 4000 = 1010.
    late->m_notes.push_back(std::make_unique<CNote>(70, 5000, 10, 1));
    late->m_notes.push_back(std::make_unique<CNote>(71, 4000, 10, 2));
    late->m_startTime = 4000;
    late->m_length = 1010;
    auto early = std::make_unique<CTimedMusPart>(0, 0, 12);
    early->m_name = "Sthāyī";
    early->AddNote(new CNote(0, 0, 0, 0));
    track.m_parts.push_back(std::move(late));
    track.m_parts.push_back(std::move(early));
    // The parts also bypass AddMusPart, so their count has to be kept in step here.
    track.m_numParts = 2;
    track.m_transpose = 7;

    const auto loaded = LoadObject<CTrack>(StoreObject(track));
    EXPECT_EQ(loaded->m_name, track.m_name);
    ASSERT_EQ(loaded->m_numParts, 2);
    EXPECT_EQ(loaded->m_parts[0]->m_name, "Sthāyī");
    EXPECT_EQ(loaded->m_parts[1]->m_notes[0]->m_start, 4000);
    EXPECT_EQ(loaded->m_parts[1]->m_notes[1]->m_start, 5000);
    EXPECT_EQ(loaded->m_transpose, 0);
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t n = 0; n < track.m_parts[p]->m_notes.size(); ++n)
            EXPECT_EQ(*loaded->m_parts[p]->m_notes[n], *track.m_parts[p]->m_notes[n]);
}

TEST_F(StoredForm, PlainMusicPartRoundTrips)
{
    CMusPart part;
    part.m_id = 9;
    part.m_instrument = 11;
    part.AddNote(new CNote(50, 10, 20, 30));
    const auto loaded = LoadObject<CMusPart>(StoreObject(part));
    EXPECT_EQ(loaded->m_id, 9);
    EXPECT_EQ(loaded->m_instrument, 11);
    // A plain part has no start time to subtract, so its length is the end of the last note, 10 +
    // 20 = 30.
    EXPECT_EQ(loaded->m_length, 30);
    ASSERT_EQ(loaded->m_notes.size(), 1u);
    EXPECT_EQ(*loaded->m_notes[0], *part.m_notes[0]);
}

} // namespace
