// The composition information record: defaults, stored form, range checks, key byte, reserved bytes.

#include "FileTestSupport.h"
#include "scorekit/info/VLFileInfo.h"

#include <limits>

namespace {

// The record is loaded into the caller's object, so a test can fill it beforehand and look at it
// after an exception. The check for left-over bytes is reached only when loading succeeds.
void Load(CVLFileInfo& info, std::span<const std::uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    info.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Serialize handles both directions and is therefore not const, so a copy is stored in place of
// the const argument.
std::vector<std::uint8_t> Store(const CVLFileInfo& info)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    CVLFileInfo copy = info;
    copy.Serialize(ar);
    return bytes;
}

} // namespace

TEST(VLFileInfo, DefaultsFollowTheRecordTable)
{
    const CVLFileInfo info;
    EXPECT_EQ(info.m_beatsPerCycle, 4);
    EXPECT_EQ(info.m_numTracks, 0);
    EXPECT_EQ(info.m_title, "New composition");
    EXPECT_EQ(info.m_author, "Your name");
    EXPECT_EQ(info.m_company, "Your company name");
    EXPECT_EQ(info.m_copyright, CVLFileInfo::DefaultCopyright());
    EXPECT_EQ(info.m_comments, "");
    EXPECT_EQ(info.m_tempo, 120.0f);
    EXPECT_EQ(info.m_tanpuraTempo, 120.0f);
    EXPECT_EQ(info.m_ticksPerBeat, 768);
    EXPECT_EQ(info.m_loopStart, 0);
    EXPECT_EQ(info.m_loopEnd, 0);
    EXPECT_EQ(info.m_key, 61);
    EXPECT_EQ(info.m_taalName, "Default");
    for (const std::uint8_t byte : info.m_reserved)
        EXPECT_EQ(byte, 0);
    // The year is passed in, which lets the text be compared with a literal whatever the current
    // date.
    EXPECT_EQ(CVLFileInfo::CopyrightForYear(2005), "Copyright \u00A92005");
}

TEST(VLFileInfo, StoredFormMatchesTheTableByteForByte)
{
    InfoValues values;
    values.numTracks = 3;
    values.tempo = 96.5f;
    values.title = "Raag";
    values.comments = "alap";
    values.loopStart = 768;
    values.loopEnd = 6144;
    values.key = 200;
    values.beatsPerCycle = 16;
    values.taalName = "Tritaal (16)";
    values.tanpuraTempo = 60.0f;
    values.reservedFill = 0x5A;
    StoredBytes expected;
    AppendInfo(expected, values);

    CVLFileInfo info;
    Load(info, expected);
    EXPECT_EQ(info.m_numTracks, 3);
    EXPECT_EQ(info.m_tempo, 96.5f);
    EXPECT_EQ(info.m_title, "Raag");
    EXPECT_EQ(info.m_author, "Me");
    EXPECT_EQ(info.m_company, "Co");
    EXPECT_EQ(info.m_copyright, "(c)");
    EXPECT_EQ(info.m_comments, "alap");
    EXPECT_EQ(info.m_loopStart, 768);
    EXPECT_EQ(info.m_loopEnd, 6144);
    EXPECT_EQ(info.m_key, 200);
    EXPECT_EQ(info.m_beatsPerCycle, 16);
    EXPECT_EQ(info.m_taalName, "Tritaal (16)");
    EXPECT_EQ(info.m_tanpuraTempo, 60.0f);
    // Storing what was loaded must give the same bytes again. This also covers the reserved bytes
    // filled with 0x5A, which are not compared one by one above.
    EXPECT_EQ(Store(info), expected.get());
}

TEST(VLFileInfo, KeyIsStoredInOneByte)
{
    CVLFileInfo info;
    info.m_key = 300;
    CVLFileInfo loaded;
    Load(loaded, Store(info));
    // 300 is 0x12C, and only the low byte 0x2C, or 44, is stored. A larger key is cut without an
    // error.
    EXPECT_EQ(loaded.m_key, 300 & 0xFF);
}

TEST(VLFileInfo, OnlyTheFirst124ReservedBytesTravel)
{
    CVLFileInfo stored;
    stored.m_reserved.fill(0x11);
    CVLFileInfo loaded;
    // A second fill value makes untouched bytes visible: indexes 0 to 123 become 0x11, while those
    // from 124 on keep 0x77 because loading does not write to them.
    loaded.m_reserved.fill(0x77);
    Load(loaded, Store(stored));
    for (std::size_t i = 0; i < CVLFileInfo::kReservedSize; ++i)
        EXPECT_EQ(loaded.m_reserved[i], i < 124 ? 0x11 : 0x77) << i;
}

TEST(VLFileInfo, CopiesKeepAllReservedBytes)
{
    CVLFileInfo info;
    // Index 127 lies beyond the 124 bytes that are stored, so a copy made by storing and loading
    // would lose this value.
    info.m_reserved[127] = 9;
    const CVLFileInfo copy = info;
    EXPECT_EQ(copy.m_reserved[127], 9);
}

TEST(VLFileInfo, RangeChecksIncludeBothBounds)
{
    struct Case {
        const char* what;
        void (*change)(InfoValues&);
        bool loads;
    };
    // Each case changes a single value of a valid record. NaN has cases of its own because
    // comparisons with it are false: a check written as "below 0 or above 1000" would let it
    // through. The fraction counts here, so a tempo of 1000.5 is refused.
    const Case cases[] = {
        {"tempo 1000", [](InfoValues& v) { v.tempo = 1000.0f; }, true},
        {"tempo 0", [](InfoValues& v) { v.tempo = 0.0f; }, true},
        {"tempo 1000.5", [](InfoValues& v) { v.tempo = 1000.5f; }, false},
        {"tempo -1", [](InfoValues& v) { v.tempo = -1.0f; }, false},
        {"tempo NaN", [](InfoValues& v) { v.tempo = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"tanpura tempo 1000.5", [](InfoValues& v) { v.tanpuraTempo = 1000.5f; }, false},
        {"tanpura tempo NaN", [](InfoValues& v) { v.tanpuraTempo = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"16 tracks", [](InfoValues& v) { v.numTracks = 16; }, true},
        {"17 tracks", [](InfoValues& v) { v.numTracks = 17; }, false},
        {"-1 tracks", [](InfoValues& v) { v.numTracks = -1; }, false},
        {"1000 beats", [](InfoValues& v) { v.beatsPerCycle = 1000; }, true},
        {"1001 beats", [](InfoValues& v) { v.beatsPerCycle = 1001; }, false},
        {"-1 beats", [](InfoValues& v) { v.beatsPerCycle = -1; }, false},
    };
    for (const Case& c : cases) {
        InfoValues values;
        c.change(values);
        StoredBytes bytes;
        AppendInfo(bytes, values);
        CVLFileInfo info;
        if (c.loads) {
            EXPECT_NO_THROW(Load(info, bytes)) << c.what;
        } else {
            EXPECT_THROW(Load(info, bytes), ArchiveError) << c.what;
            // The values read before the rejection stay.
            EXPECT_EQ(info.m_title, "Song") << c.what;
        }
    }
}

TEST(VLFileInfo, TruncationAnywhereFails)
{
    StoredBytes bytes;
    AppendInfo(bytes, InfoValues{});
    // The lengths run from 0 to one byte short of the full record, so no field at the end is
    // optional.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CVLFileInfo info;
        EXPECT_THROW(Load(info, std::span(bytes.get()).first(n)), ArchiveError) << n;
    }
}
