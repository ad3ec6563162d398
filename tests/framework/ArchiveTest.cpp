/*
 * Pins down the stored byte format of CArchive from both sides: values, strings, counts and
 * objects are stored and compared with literal bytes, or hand-made bytes are loaded and must give
 * a value or an ArchiveError. A storing archive appends to a vector the test owns, which has to
 * outlive it. Order matters for objects, because classes and objects share one running index, and
 * a later tag refers to a class by the index it got earlier.
 */
#include "interfaces/framework/Archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two small registered classes to exercise tags, back-references and nesting.
class CProbeA : public CObject {
    VL_DECLARE_SERIAL(CProbeA)
public:
    std::int32_t value = 0;
    // Exchange both reads and writes, depending on the archive's direction, so the two forms
    // cannot drift apart.
    void Serialize(CArchive& ar) override { ar.Exchange(value); }
};
VL_IMPLEMENT_SERIAL(CProbeA)

class CProbeB : public CObject {
    VL_DECLARE_SERIAL(CProbeB)
public:
    // One byte here against four in CProbeA: a record read as the wrong class would also shift
    // everything after it.
    std::uint8_t value = 0;
    void Serialize(CArchive& ar) override { ar.Exchange(value); }
};
VL_IMPLEMENT_SERIAL(CProbeB)

Bytes Store(const std::string& text)
{
    Bytes out;
    auto ar = CArchive::ForStoring(out);
    ar.WriteString(text);
    return out;
}

std::string Load(const Bytes& bytes)
{
    auto ar = CArchive::ForLoading(bytes);
    std::string text = ar.ReadString();
    EXPECT_EQ(ar.Remaining(), 0u);
    return text;
}

// n must not exceed the size, or the end iterator would lie outside the vector.
Bytes Prefix(const Bytes& bytes, std::size_t n) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)); }

} // namespace

TEST(Archive, ValuesAreLittleEndianAndPacked)
{
    Bytes out;
    auto ar = CArchive::ForStoring(out);
    // The int16 -2 becomes FE FF, and 1.0f, whose bits are 0x3F800000, becomes 00 00 80 3F. With
    // no padding the four values take 1 + 2 + 4 + 4 = 11 bytes.
    ar << std::uint8_t{0x01} << std::int16_t{-2} << std::int32_t{0x01020304} << 1.0f;
    EXPECT_EQ(out, (Bytes{0x01, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // a 0xFF is followed by 16 bits. That form ends at 0xFFFD, because FF FE FF marks a wide
    // string, so 0xFFFE already needs the 32-bit form. 70000 is 0x11170, stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const Bytes bytes = Store(text);
        EXPECT_EQ(Prefix(bytes, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Load(bytes), text) << c.length;
    }
}

TEST(Archive, StringsAreWindows1252OnDiskAndUtf8InMemory)
{
    // The prefix counts stored bytes, not UTF-8 bytes: five characters give 5, although the text
    // takes eight bytes in memory.
    EXPECT_EQ(Store("Dhà €"), (Bytes{0x05, 'D', 'h', 0xE0, ' ', 0x80}));
    EXPECT_EQ(Load(Bytes{0x03, 0x93, 0xE9, 0x94}), "“é”");
}

TEST(Archive, TextBeyondTheCodePageUsesTheWideForm)
{
    const std::string dha = "धा"; // U+0927 U+093E
    // After the marker FF FE FF the length counts 16-bit units, here 2, and each unit follows with
    // its low byte first.
    const Bytes expected{0xFF, 0xFE, 0xFF, 0x02, 0x27, 0x09, 0x3E, 0x09};
    EXPECT_EQ(Store(dha), expected);
    EXPECT_EQ(Load(expected), dha);
    // A long wide string takes the long length prefix after the marker.
    const std::string longText(300, 'a');
    const Bytes wideLong = [&] {
        // 300 is 0x012C, so the length is 0xFF followed by 2C 01.
        Bytes b{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
        for (int i = 0; i < 300; ++i)
            b.insert(b.end(), {'a', 0x00});
        return b;
    }();
    // Plain letters are accepted in the wide form too, although WriteString would choose the
    // narrow one for them.
    EXPECT_EQ(Load(wideLong), longText);
}

TEST(Archive, CountsUseTheLongFormFrom0xFFFF)
{
    Bytes out;
    auto ar = CArchive::ForStoring(out);
    // For a count 0xFFFE is an ordinary value in two bytes, unlike for a string length. Only
    // 0xFFFF serves as the escape, so that value itself has to be written in 32 bits after it.
    ar.WriteCount(0xFFFE);
    ar.WriteCount(0xFFFF);
    EXPECT_EQ(out, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
}

TEST(Archive, ClassTagsNameAClassOnceThenReferToItsIndex)
{
    CProbeA a1, a2;
    CProbeB b1;
    a1.value = 1, a2.value = 2, b1.value = 3;
    Bytes out;
    {
        auto ar = CArchive::ForStoring(out);
        ar.WriteObject(&a1); // class A = index 1, object = 2
        ar.WriteObject(&b1); // class B = index 3, object = 4
        ar.WriteObject(&a2); // refers to class 1
    }
    // A new class is written as FF FF, schema 0, name length 7 and the name, followed by the
    // object's data. The third object needs only the tag 0x8001, which is the class bit 0x8000
    // plus index 1.
    const Bytes expected{
        0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'P', 'r', 'o', 'b', 'e', 'A', 0x01, 0x00, 0x00, 0x00,
        0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'P', 'r', 'o', 'b', 'e', 'B', 0x03,
        0x01, 0x80, 0x02, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(out, expected);

    auto in = CArchive::ForLoading(out);
    EXPECT_EQ(in.ReadObject<CProbeA>()->value, 1);
    EXPECT_EQ(in.ReadObject<CProbeB>()->value, 3);
    EXPECT_EQ(in.ReadObject<CProbeA>()->value, 2);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, ClassIndexesBeyond0x7FFEUseTheBigTag)
{
    Bytes out;
    {
        auto ar = CArchive::ForStoring(out);
        CProbeB b;
        // Storing the same object again writes a full record and uses up another index, so 0x7FFF
        // objects are enough to pass the limit of the short tag.
        for (int i = 0; i < 0x7FFF; ++i)
            ar.WriteObject(&b); // class B = index 1, objects 2..0x8000
        CProbeA a;
        ar.WriteObject(&a); // class A = index 0x8001
        ar.WriteObject(&a); // big class tag
    }
    // The last record is FF 7F, which announces a 32-bit tag, then 0x80008001, the class bit
    // 0x80000000 plus index 0x8001, then the four bytes of the value 0.
    const Bytes tail(out.end() - 10, out.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}));
    auto in = CArchive::ForLoading(out);
    // The loader has to count classes and objects just as the writer did, or the big tag at the
    // end would point to the wrong entry.
    for (int i = 0; i < 0x7FFF; ++i)
        in.ReadObject<CProbeB>();
    in.ReadObject<CProbeA>();
    in.ReadObject<CProbeA>();
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, LoaderRejectsWhatItCannotTrust)
{
    // Loading this record gives the class index 1 and the object index 2. The cases below that
    // append a tag use 2, once as an object reference and once, as 0x8002, in place of a class.
    const Bytes probeA{0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'P', 'r', 'o', 'b', 'e', 'A', 1, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"unknown class", {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'C', 'B', 'a', 'd', 0, 0, 0, 0}},
        {"schema other than 0", {0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'P', 'r', 'o', 'b', 'e', 'A', 0, 0, 0, 0}},
        {"class reference never defined", {0x01, 0x80, 0, 0, 0, 0}},
        {"reference to an object", [&] { Bytes b = probeA; b.insert(b.end(), {0x02, 0x00}); return b; }()},
        {"reference to an object index as a class", [&] { Bytes b = probeA; b.insert(b.end(), {0x02, 0x80, 0, 0, 0, 0}); return b; }()},
        {"null object", {0x00, 0x00}},
        {"truncated class name", {0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'P'}},
        {"truncated record", Prefix(probeA, probeA.size() - 1)},
    };
    for (const auto& c : cases) {
        auto in = CArchive::ForLoading(c.bytes);
        std::size_t objects = 0;
        EXPECT_THROW(
            {
                while (true) {
                    // The loop ends only through the exception. The two cases with an appended tag
                    // first read one good object and then fail at that tag.
                    in.ReadObject<CProbeA>();
                    ++objects;
                }
            },
            ArchiveError)
            << c.what;
    }
}

TEST(Archive, WrongClassIsRejected)
{
    Bytes out;
    {
        auto ar = CArchive::ForStoring(out);
        CProbeB b;
        ar.WriteObject(&b);
    }
    auto in = CArchive::ForLoading(out);
    // The record is complete and its class is registered, so the mismatch with the requested class
    // is the reason for the error.
    EXPECT_THROW(in.ReadObject<CProbeA>(), ArchiveError);
}

TEST(Archive, ForgedLengthsFailBeforeAllocating)
{
    // 20 bytes that claim a 4 GB string, a 4 GB wide string and a 4-billion-element list.
    const Bytes hugeString{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The marker is followed by the 32-bit length 0x7FFFFFFE in 16-bit units, which comes to just
    // under 4 GB once doubled.
    const Bytes hugeWide{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes hugeCount{0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto a = CArchive::ForLoading(hugeString);
    // The length has to be compared with the bytes that remain before memory is reserved;
    // otherwise a few bytes of input could request gigabytes.
    EXPECT_THROW(a.ReadString(), ArchiveError);
    auto b = CArchive::ForLoading(hugeWide);
    EXPECT_THROW(b.ReadString(), ArchiveError);
    auto c = CArchive::ForLoading(hugeCount);
    EXPECT_THROW(c.ReadCount(), ArchiveError);
    // A count that fits the bytes that remain is accepted.
    const Bytes fits{0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    auto d = CArchive::ForLoading(fits);
    // Two elements of at least 2 bytes need 4 bytes, exactly what is left after the count, so the
    // limit itself is allowed.
    EXPECT_EQ(d.ReadCount(2), 2u);
}
