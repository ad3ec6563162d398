/*
 * Checks the six-byte file header through CArchive: the bytes stored, reading them back, a foreign
 * magic and data cut short.
 */
#include "interfaces/preamble/VLFileHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FileHeader, StoresMagicThenVersionInSixBytes)
{
    std::vector<std::uint8_t> bytes;
    CArchive out = CArchive::ForStoring(bytes);
    CVLFileHeader header(103);
    header.Serialize(out);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAA, 0xAA, 103, 0, 0, 0}));

    CArchive in = CArchive::ForLoading(bytes);
    CVLFileHeader read(0);
    // Cleared first, so that IsValid can succeed only if Serialize really read the magic.
    read.magic = 0;
    read.Serialize(in);
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.version, 103u);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(FileHeader, ForeignMagicIsNotValidAndShortDataFails)
{
    const std::vector<std::uint8_t> foreign = {0xAA, 0xAB, 0x64, 0x00, 0x00, 0x00};
    CArchive in = CArchive::ForLoading(foreign);
    CVLFileHeader header;
    header.Serialize(in);
    EXPECT_FALSE(header.IsValid());
    // The version is read even after a wrong magic: 0x64 is 100. Serialize does not throw here, so
    // callers have to ask IsValid.
    EXPECT_EQ(header.version, 100u);

    const std::vector<std::uint8_t> truncated = {0xAA, 0xAA, 0x64, 0x00, 0x00};
    CArchive shortIn = CArchive::ForLoading(truncated);
    EXPECT_THROW(header.Serialize(shortIn), ArchiveError);
}

} // namespace
