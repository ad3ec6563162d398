// Taal records as taal files store them, and the percussion track a taal becomes.

#include "FileTestSupport.h"
#include "scorekit/model/Track.h"
#include "scorekit/taal/Taal.h"

#include <limits>

namespace {

std::vector<std::uint8_t> TaalRecord(const std::string& name, float beats, const std::vector<BolValues>& bols)
{
    StoredBytes b;
    return AppendTaal(b, name, beats, bols).get();
}

// Besides loading, this checks that Serialize consumed the record to its last byte, so a field
// read with the wrong width shows up in the tests that load through here.
CTaal LoadTaal(std::span<const std::uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    CTaal taal;
    taal.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
    return taal;
}

// The name given here is the one the track made from the taal is expected to carry.
CTaal LoadTaal(const std::vector<BolValues>& bols, float beats = 4.0f)
{
    return LoadTaal(TaalRecord("Teental", beats, bols));
}

// The bol's name and its two unused fields keep the defaults of BolValues.
BolValues Bol(float beats, SoundValues a, SoundValues b)
{
    BolValues bol;
    bol.beats = beats;
    bol.soundA = std::move(a);
    bol.soundB = std::move(b);
    return bol;
}

// The four values are name, sound identifier, kit and level in dB.
const SoundValues kNa{"Na", 12, 0, 0.0f};
const SoundValues kGe{"Ge", 13, 0, 0.0f};
const SoundValues kSilent{"", 0, 0, 0.0f};
// Silent slots come with identifier 0 or 1000; a bol holding one of each is expected to give no
// part.
const SoundValues kSilent1000{"", 1000, 0, 0.0f};

using TaalTest = FilesTest;

} // namespace

TEST_F(TaalTest, ReadsEveryStoredFieldInItsPlace)
{
    // The fields of the bol get different values, so two fields read in the wrong order would be
    // noticed.
    BolValues bol;
    bol.name = "Dhin";
    bol.beats = 1.5f;
    bol.unused1 = 7;
    bol.unused2 = 9;
    bol.soundA = {"Ge", 13, 1, -6.0f};
    bol.soundB = {"Na", 12, 0, -3.0f};
    const CTaal taal = LoadTaal(TaalRecord("Jhaptaal", 10.0f, {bol, bol}));
    EXPECT_EQ(taal.m_name, "Jhaptaal");
    EXPECT_EQ(taal.m_beats, 10.0f);
    ASSERT_EQ(taal.m_bols.size(), 2u);
    // The second bol is inspected because it reads correctly only if the first one was consumed to
    // its exact end.
    const CBol2& read = *taal.m_bols[1];
    EXPECT_EQ(read.m_name, "Dhin");
    EXPECT_EQ(read.m_beats, 1.5f);
    EXPECT_EQ(read.m_unused1, 7);
    EXPECT_EQ(read.m_unused2, 9);
    EXPECT_EQ(read.m_soundA.m_name, "Ge");
    EXPECT_EQ(read.m_soundA.m_soundId, 13);
    EXPECT_EQ(read.m_soundA.m_kit, 1);
    EXPECT_EQ(read.m_soundA.m_level, -6.0f);
    EXPECT_EQ(read.m_soundB.m_name, "Na");
    EXPECT_EQ(read.m_soundB.m_soundId, 12);
    EXPECT_EQ(read.m_soundB.m_level, -3.0f);
}

TEST_F(TaalTest, CopiesAreDeepAndAssignmentReplaces)
{
    // The second bol has its strokes the other way round, so "Na" in its m_soundB shows that the
    // order and the contents were both copied.
    const CTaal source = LoadTaal({Bol(1, kNa, kGe), Bol(2, kGe, kNa)});
    CTaal copy(source);
    ASSERT_EQ(copy.m_bols.size(), 2u);
    EXPECT_NE(copy.m_bols[0].get(), source.m_bols[0].get());
    EXPECT_EQ(copy.m_bols[1]->m_soundB.m_name, "Na");

    // The target starts with one bol: an assignment that appended instead of replacing would end
    // with three.
    CTaal target = LoadTaal({Bol(1, kNa, kGe)});
    target = source;
    EXPECT_EQ(target.m_bols.size(), 2u);
    // Self-assignment goes through a reference so that compilers don't warn about it. An
    // assignment that emptied its list before copying from the source would leave no bols here.
    const CTaal& alias = target;
    target = alias;
    EXPECT_EQ(target.m_bols.size(), 2u);
}

TEST_F(TaalTest, FourOneBeatBolsGiveFourPartsEndToEnd)
{
    const CTaal taal = LoadTaal({Bol(1, kNa, kGe), Bol(1, kNa, kGe), Bol(1, kNa, kGe), Bol(1, kNa, kGe)});
    const CTrack track(taal, 3);
    EXPECT_EQ(track.m_name, "Teental");
    EXPECT_EQ(track.m_channel, 3);
    EXPECT_EQ(track.m_mode, kModePercussion);
    // Both strokes are of kit 0, which gives instrument 20; kit 1 gives 21 in a later test.
    EXPECT_EQ(track.m_instrument, 20);
    EXPECT_EQ(track.m_volume, 127);
    ASSERT_EQ(track.m_parts.size(), 4u);
    EXPECT_EQ(track.m_numParts, 4);
    for (int i = 0; i < 4; ++i) {
        const CTimedMusPart& part = *track.m_parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(part.m_id, i + 1);
        // One beat is 768 ticks and a bol starts where the one before it ends, so the starts are
        // 0, 768, 1536 and 2304.
        EXPECT_EQ(part.m_startTime, 768 * i);
        EXPECT_EQ(part.m_length, 768);
        EXPECT_EQ(part.m_name, "Dha");
        ASSERT_EQ(part.m_notes.size(), 2u);
        // The first stroke (Na) is added last with the same start, so it comes first.
        EXPECT_EQ(part.m_notes[0]->m_name, "Na");
        EXPECT_EQ(part.m_notes[1]->m_name, "Ge");
    }
    // The last part starts at 2304 and lasts 768 ticks, which puts the end of the track at 3072.
    EXPECT_EQ(track.GetLastEventTime(), 3072);
}

TEST_F(TaalTest, SilentSlotsAndSilentBols)
{
    // A second stroke alone makes a one-note part.
    const CTrack oneNote(LoadTaal({Bol(1, kSilent, kNa)}), 0);
    ASSERT_EQ(oneNote.m_parts.size(), 1u);
    EXPECT_EQ(oneNote.m_parts[0]->m_notes.size(), 1u);

    // A silent bol's identifier goes to the next bol; its time still passes.
    const CTrack gap(LoadTaal({Bol(1, kNa, kGe), Bol(1, kSilent, kSilent1000), Bol(1, kNa, kGe), Bol(1, kNa, kGe)}), 0);
    ASSERT_EQ(gap.m_parts.size(), 3u);
    EXPECT_EQ(gap.m_parts[0]->m_id, 1);
    EXPECT_EQ(gap.m_parts[1]->m_id, 2);
    EXPECT_EQ(gap.m_parts[2]->m_id, 3);
    EXPECT_EQ(gap.m_parts[0]->m_startTime, 0);
    // The silent bol covers 768 to 1536, so the second part starts at 1536 rather than 768,
    // although its identifier follows the first without a gap.
    EXPECT_EQ(gap.m_parts[1]->m_startTime, 1536);
    EXPECT_EQ(gap.m_parts[2]->m_startTime, 2304);
}

TEST_F(TaalTest, DurationsLevelsAndKits)
{
    SoundValues loud = kNa;
    loud.level = 0.0f;
    SoundValues soft = kGe;
    soft.level = -6.0f;
    SoundValues secondKit = kNa;
    secondKit.kit = 1;
    SoundValues fifthKit = kNa;
    fifthKit.kit = 5;
    const CTrack track(LoadTaal({Bol(1.5f, soft, secondKit), Bol(1, kSilent, fifthKit), Bol(1, kSilent, loud)}), 0);
    ASSERT_EQ(track.m_parts.size(), 3u);
    EXPECT_EQ(track.m_instrument, 21); // the first bol's second stroke is of the second kit
    // A length of 1.5 beats is 1.5 * 768 = 1152 ticks, which is also where the next part starts.
    EXPECT_EQ(track.m_parts[0]->m_length, 1152);
    EXPECT_EQ(track.m_parts[0]->m_instrument, 21);
    EXPECT_EQ(track.m_parts[1]->m_instrument, 12); // kit 5 keeps the default
    // The instrument is chosen for each part on its own, so a kit 0 part keeps 20 in a track whose
    // instrument is 21.
    EXPECT_EQ(track.m_parts[2]->m_instrument, 20);
    EXPECT_EQ(track.m_parts[1]->m_startTime, 1152);
    // 6 dB below the loudest stroke of the taal: 127 * 10^(-0.3).
    EXPECT_EQ(track.m_parts[0]->m_notes[0]->m_name, "Ge");
    // The product is about 63.65, so the expected 63 shows that the fraction is dropped, not
    // rounded.
    EXPECT_EQ(track.m_parts[0]->m_notes[0]->m_velocity, 63);
    EXPECT_EQ(track.m_parts[0]->m_notes[1]->m_velocity, 127);
}

TEST_F(TaalTest, ReferenceLevelNeverFallsBelowTheSmallestNormalFloat)
{
    SoundValues quiet = kNa;
    quiet.level = -20.0f;
    const CTaal taal = LoadTaal({Bol(1, quiet, quiet)});
    // numeric_limits<float>::min() is the smallest positive normal value, about 1.2e-38, and not
    // the most negative float. The loudest level therefore stays practically at 0 dB even though
    // both strokes are at -20 dB.
    EXPECT_EQ(taal.GetLoudestLevel(), std::numeric_limits<float>::min());
    const CTrack track(taal, 0);
    // The exact value is 12.7, cut to 12. Measured against its own loudest stroke the note would
    // get 127 instead, so a quiet taal stays quiet.
    EXPECT_EQ(track.m_parts[0]->m_notes[0]->m_velocity, 12); // 127 * 10^(-1)
}

TEST_F(TaalTest, TaalsThatCannotBecomeATrackAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SoundValues nanLevel = kNa;
    nanLevel.level = nan;
    SoundValues infLevel = kNa;
    infLevel.level = inf;
    struct Case {
        const char* what;
        float cycleBeats;
        std::vector<BolValues> bols;
    };
    // Each case spoils one thing in a record that is otherwise complete. In the case beyond 32-bit
    // ticks one bol is 2e6 * 768 = 1.536e9 ticks, which still fits a signed 32-bit integer; two
    // together make 3.072e9, which does not, so the sum has to be checked and not just the single
    // lengths.
    const std::vector<Case> cases = {
        {"no bols", 4.0f, {}},
        {"cycle of NaN beats", nan, {Bol(1, kNa, kGe)}},
        {"cycle of 1001 beats", 1001.0f, {Bol(1, kNa, kGe)}},
        {"cycle of -1 beats", -1.0f, {Bol(1, kNa, kGe)}},
        {"bol of NaN beats", 4.0f, {Bol(nan, kNa, kGe)}},
        {"bol of infinite beats", 4.0f, {Bol(inf, kNa, kGe)}},
        {"bol of negative beats", 4.0f, {Bol(-1.0f, kNa, kGe)}},
        {"cycle beyond 32-bit ticks", 4.0f, {Bol(2e6f, kNa, kGe), Bol(2e6f, kNa, kGe)}},
        {"NaN level", 4.0f, {Bol(1, nanLevel, kGe)}},
        {"infinite level", 4.0f, {Bol(1, kNa, infLevel)}},
    };
    for (const Case& c : cases) {
        // The taal starts with a name of its own and no bols. A rejected record must leave both as
        // they were, so Serialize may take over what it read only after the whole record has
        // passed its checks.
        CTaal taal("Kept");
        const std::vector<std::uint8_t> bytes = TaalRecord("Broken", c.cycleBeats, c.bols);
        CArchive ar = CArchive::ForLoading(bytes);
        EXPECT_THROW(taal.Serialize(ar), ArchiveError) << c.what;
        EXPECT_EQ(taal.m_name, "Kept") << c.what;
        EXPECT_TRUE(taal.m_bols.empty()) << c.what;
    }
    // Zero beats is the lowest length a bol may have and still load. The cycle length is compared
    // with its limit of 1000 after the fraction is dropped, which is why 1000.5 passes while 1001
    // is refused above.
    EXPECT_NO_THROW(LoadTaal({Bol(0.0f, kNa, kGe)}, 1000.5f)); // trunc(1000.5) is 1000
}

TEST_F(TaalTest, DamagedRecordsFail)
{
    const std::vector<std::uint8_t> good = TaalRecord("Teental", 4.0f, {Bol(1, kNa, kGe), Bol(1, kNa, kGe)});
    // Every proper prefix is tried, from no bytes up to all but the last, so there is no point at
    // which the record may end early and still load.
    for (std::size_t n = 0; n < good.size(); ++n) {
        CTaal taal;
        CArchive ar = CArchive::ForLoading(std::span(good).first(n));
        EXPECT_THROW(taal.Serialize(ar), ArchiveError) << n;
    }

    // The four records share a start of name, 32-bit integer, cycle length and bol count, and
    // differ in what follows: a class that is not a bol, an unregistered class name, a schema of
    // 1, and an oversized count.
    StoredBytes wrongClass;
    wrongClass.str("T").i32(0).f32(1.0f).u16(1).newClass("CNote");
    StoredBytes unknownClass;
    unknownClass.str("T").i32(0).f32(1.0f).u16(1).newClass("CBol3");
    StoredBytes otherSchema;
    otherSchema.str("T").i32(0).f32(1.0f).u16(1).newClass("CBol2", 1);
    StoredBytes forgedCount;
    // 0xFFFF announces a 32-bit count. The count, 0x10000000, claims about 268 million bols, far
    // more than the 64 bytes of padding could hold.
    forgedCount.str("T").i32(0).f32(1.0f).u16(0xFFFF).u32(0x10000000);
    for (const StoredBytes* bad : {&wrongClass, &unknownClass, &otherSchema, &forgedCount}) {
        StoredBytes padded = *bad;
        padded.zeros(64); // enough bytes for a bol, so the tag is what fails
        CTaal taal;
        CArchive ar = CArchive::ForLoading(padded);
        EXPECT_THROW(taal.Serialize(ar), ArchiveError);
    }
}

// Serialize on a storing archive neither throws nor produces output, so a taal cannot be written
// back through it.
TEST_F(TaalTest, StoringWritesNothing)
{
    CTaal taal = LoadTaal({Bol(1, kNa, kGe)});
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    taal.Serialize(ar);
    EXPECT_TRUE(bytes.empty());
}
