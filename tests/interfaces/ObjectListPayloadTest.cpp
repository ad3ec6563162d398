/*
 * Checks the byte format in which lists of score objects travel over the clipboard.
 * EncodeObjectList writes a count and then the objects with class tags, and DecodeObjectList
 * returns newly made objects of one expected class, or nothing if the payload is damaged. Two
 * small classes defined here keep the expected bytes short enough to write out by hand.
 */
#include "interfaces/framework/StringTable.h"
#include "interfaces/xferlib/ObjectListPayload.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two small serializable classes stand in for the score classes.
class CPoint : public CObject {
    VL_DECLARE_SERIAL(CPoint)
public:
    CPoint() = default;
    CPoint(std::int16_t x, std::string label) : m_x(x), m_label(std::move(label)) {}
    // One function both reads and writes, so the field order cannot differ between the two
    // directions.
    void Serialize(CArchive& ar) override
    {
        ar.Exchange(m_x);
        ar.Exchange(m_label);
        // Applies only when loading, so the layout test can still encode x = -2.
        if (ar.IsLoading() && m_x < 0)
            throw ArchiveError("negative x");
    }
    std::int16_t m_x = 0;
    std::string m_label;
};
VL_IMPLEMENT_SERIAL(CPoint)

class CMark : public CObject {
    VL_DECLARE_SERIAL(CMark)
public:
    void Serialize(CArchive& ar) override { ar.Exchange(m_value); }
    std::uint8_t m_value = 0;
};
VL_IMPLEMENT_SERIAL(CMark)

std::vector<std::uint8_t> Encode(const std::vector<const CObject*>& objects)
{
    // A failed encode is reported here, and the empty payload lets the calling test carry on
    // without reading an empty optional.
    auto payload = EncodeObjectList(objects);
    EXPECT_TRUE(payload.has_value());
    return payload.value_or(std::vector<std::uint8_t>{});
}

TEST(ObjectListPayload, CountThenTaggedObjects)
{
    const CPoint a(5, "a"), b(-2, "bc");
    const auto payload = Encode({&a, &b});
    // Numbers are little-endian and strings start with a length, so -2 is FE FF. The class name is
    // written only once; the second object refers to it by index 1 with the high bit set, 0x8001.
    const std::vector<std::uint8_t> expected = {
        0x02, 0x00,                                          // count
        0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00, 'C', 'P', 'o', 'i', 'n', 't', // new class, schema 0, name
        0x05, 0x00, 0x01, 'a',                               // first object
        0x01, 0x80,                                          // class 1 again
        0xFE, 0xFF, 0x02, 'b', 'c',                          // second object
    };
    EXPECT_EQ(payload, expected);
}

TEST(ObjectListPayload, DecodesOwnedCopies)
{
    const CPoint a(5, "Sa Re"), b(7, "G\xC3\xA4"); // UTF-8 beyond ASCII survives the code page
    // Listing a twice must still give three entries.
    const auto copies = DecodeObjectList<CPoint>(Encode({&a, &b, &a}));
    ASSERT_TRUE(copies.has_value());
    ASSERT_EQ(copies->size(), 3u);
    EXPECT_EQ((*copies)[0]->m_label, "Sa Re");
    EXPECT_EQ((*copies)[1]->m_x, 7);
    EXPECT_EQ((*copies)[1]->m_label, "G\xC3\xA4");
    EXPECT_NE((*copies)[2].get(), &a);

    // An empty list is a valid payload and must not be confused with the empty optional that means
    // failure.
    const auto none = DecodeObjectList<CPoint>(Encode({}));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(ObjectListPayload, DamagedPayloadsFail)
{
    const CPoint a(5, "a"), b(6, "b");
    const CMark mark;
    const auto good = Encode({&a, &b});

    EXPECT_FALSE(DecodeObjectList<CMark>(good)) << "another class than the expected one";
    EXPECT_FALSE(DecodeObjectList<CPoint>(Encode({&a, &mark}))) << "a stranger in the list";
    auto trailing = good;
    trailing.push_back(0);
    EXPECT_FALSE(DecodeObjectList<CPoint>(trailing)) << "bytes after the last object";
    // Tries each shorter length from 0 up, so a cut inside the count, a tag, a name or a field
    // must be noticed.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(DecodeObjectList<CPoint>(std::span(good.data(), size))) << "cut at " << size;
    auto forgedCount = good;
    // Claims far more objects than the two that follow.
    forgedCount[0] = 0xFF;
    forgedCount[1] = 0xFF; // then 0xFFFFFFFF objects claimed in 4 bytes
    EXPECT_FALSE(DecodeObjectList<CPoint>(forgedCount));
    auto invalid = good;
    // The count takes bytes 0 and 1, the class tag, schema and name length 2 to 7, and the name 8
    // to 13. x is therefore at 14 and 15, and 0x8005 reads as -32763.
    invalid[15] = 0x80; // first object's x becomes negative: the record rejects itself
    EXPECT_FALSE(DecodeObjectList<CPoint>(invalid));
    auto unknown = good;
    // Byte 8 is the first letter of the class name, which becomes XPoint.
    unknown[8] = 'X'; // a class nobody registered
    EXPECT_FALSE(DecodeObjectList<CPoint>(unknown));

    // A null entry makes the whole encode fail; it is not skipped.
    EXPECT_FALSE(EncodeObjectList({&a, nullptr}));
}

TEST(ObjectListPayload, FormatNamesAreTheStringTables)
{
    // Ties the constants to the string table, so changing a name in only one of the two places
    // fails here.
    EXPECT_EQ(kNoteClipboardFormat, LoadString(42071));
    EXPECT_EQ(kMusicPartClipboardFormat, LoadString(42072));
    EXPECT_EQ(kTrackClipboardFormat, LoadString(42073));
}

} // namespace
