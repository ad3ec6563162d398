/*
 * Converts text between UTF-8, Windows-1252 and UTF-16, and checks that what the target cannot
 * hold comes back as nullopt or as a replacement character.
 */
#include "interfaces/framework/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, EveryWindows1252ByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = TextCodec::Windows1252ToUtf8(all);
    EXPECT_EQ(TextCodec::Utf8ToWindows1252(utf8), all);
}

TEST(TextCodec, CharactersOutsideTheCodePageAreReported)
{
    EXPECT_FALSE(TextCodec::Utf8ToWindows1252("तबला").has_value());
    EXPECT_FALSE(TextCodec::Utf8ToWindows1252("\xC3").has_value()); // truncated UTF-8
    EXPECT_EQ(TextCodec::Utf8ToWindows1252("Tīn"), std::nullopt);   // ī is not in the code page
}

TEST(TextCodec, Utf16HandlesSurrogatesAndDamage)
{
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E
    // 0x1D11E less 0x10000 is 0xD11E; its top ten bits 0x34 give 0xD834, its low ten 0x11E give
    // 0xDD1E.
    EXPECT_EQ(TextCodec::Utf8ToUtf16(clef), std::u16string(u"\xD834\xDD1E"));
    EXPECT_EQ(TextCodec::Utf16ToUtf8(u"\xD834\xDD1E"), clef);
    // A high surrogate with no partner becomes U+FFFD, not an error.
    EXPECT_EQ(TextCodec::Utf16ToUtf8(std::u16string(1, u'\xD834')), "\xEF\xBF\xBD");
}
