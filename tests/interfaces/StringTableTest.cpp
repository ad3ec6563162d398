/*
 * Checks the message texts by number: instrument names against the instrument table, two number
 * ranges for gaps, and chosen texts word for word. LoadString gives the stored text, and
 * FormatMessage puts its arguments into the numbered places.
 */
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTable, EveryInstrumentNameResourceHoldsItsName)
{
    // A failed load stops the test here, since a loop over an empty table would pass without
    // checking anything.
    ASSERT_TRUE(LoadInstruments());
    for (const INSTRUMENT& instrument : instruments())
        EXPECT_EQ(LoadString(instrument.nameResource), instrument.name) << instrument.nameResource;
}

TEST(StringTable, HoldsEachGroupOfTexts)
{
    // The scale degrees, pattern labels, instrument names and taal names are whole ranges; LoadString
    // finding both ends and every number between also shows the table is searchable.
    for (const auto& [first, last] : {std::pair{42001, 42029}, std::pair{42087, 42097}})
        for (int id = first; id <= last; ++id)
            EXPECT_FALSE(LoadString(id).empty()) << id;
    EXPECT_EQ(LoadString(42001), "Sa");
    EXPECT_EQ(LoadString(42012), "Ni");
    EXPECT_EQ(LoadString(42013), "XSSS");
    EXPECT_EQ(LoadString(42017), "X-SS-S");
    EXPECT_EQ(LoadString(42087), "Tritaal");
    EXPECT_EQ(LoadString(42096), "Ada Choutaal");
    // A number without a text gives an empty string, not a neighbouring entry: 42000 lies just
    // below the first range, 42031 between 42029 and 42087.
    EXPECT_EQ(LoadString(42000), "");
    EXPECT_EQ(LoadString(42138), "");
    EXPECT_EQ(LoadString(42031), "");
}

TEST(StringTable, TextsStandAsTheProgramsShowThem)
{
    // Slips of the original texts are kept on purpose.
    EXPECT_EQ(LoadString(42099),
              "An error occured while creating tracks. Please ensure that the disk is not full or read-only.");
    // LoadString leaves %1 as it stands; only FormatMessage replaces it.
    EXPECT_EQ(LoadString(42125), "Cannot file help file %1");
    EXPECT_EQ(FormatMessage(42121, {"/x/VLOpt.opt"}),
              "/x/VLOpt.opt is an invalid Velora options file. Uisng default options...\n"
              "Use menu Tools - General Options to set the desired options.");
    EXPECT_EQ(FormatMessage(42066, {"Sitar", "Harmonium"}),
              "Warning: The instrument of the imported track is \"Sitar\", but the current track is using "
              "\"Harmonium\".\n");
    EXPECT_EQ(FormatMessage(42098, {"1:01:000", "1:01:010"}),
              "Current loop points 1:01:000 and 1:01:010 are too close. The whole composition will be looped. "
              "Continue?");
    // The percent signs after 1 and 10000 belong to the text and must not be taken for places to
    // fill.
    EXPECT_EQ(FormatMessage(42054), "Invalid time stretch value: Must be between 1% and 10000%");
}

} // namespace
