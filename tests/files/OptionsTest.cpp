// The options files of the composer ("VLOpt.opt", versions 106 and 107) and of the player
// ("Sangat.opt", version 108).

#include "FileTestSupport.h"
#include "scorekit/info/VLFileInfo.h"
#include "scorekit/options/ComposerOptions.h"
#include "scorekit/options/PlayerOptions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks how the two options files are parsed, written, loaded and saved, and what the user is
// told when that fails. ComposerFile supplies the composer's bytes and ExpectComposerDefaults the
// values to fall back on; parsing tests work on bytes in memory, while load and save tests use a
// TempDir. A file of another type gives defaults silently, a damaged one gives defaults with
// message 42121, and a failed save returns false with 42106. The recording sink keeps its messages
// through a test, so loops must clear it before each file.
const std::string kParts = "/data/Pre-composed Tracks/";

// A composer options file written from the layout table, each value told apart from its
// neighbours: column kind k is stored as 10 * k, colour i as 0x010101 * i.
StoredBytes ComposerFile(std::uint32_t version, std::string_view partsFolder = "/my/parts/",
                         std::int32_t horizontalZoom = 50)
{
    StoredBytes b;
    b.header(version);
    // The columns are not stored in order of kind. The first value is 20 for kind 2, the last 30
    // for kind 3, so a reader that went by position would give wrong values.
    for (const int kind : {2, 5, 4, 6, 1, 7, 8, 3})
        b.i32(10 * kind);
    for (std::uint32_t i = 0; i < 10; ++i)
        b.u32(0x010101 * i);
    b.i32(3000).i32(700).i32(100).i32(200).i32(300).i32(400); // fast, slow, note/part stretch and slide
    b.f32(0.5f).i32(0).u8(90).str("Acme").str("Ravi").str("(c) 1999").i32(0);
    // Version 106 has no folder here, and the reverb flag and both zooms follow directly. Reading
    // it as 107 would take those bytes for a string.
    if (version == 107)
        b.str(partsFolder);
    b.i32(1).i32(horizontalZoom).i32(20);
    return b;
}

// Checks values only. Whether a message was due differs between the callers, so each of them
// checks that itself.
void ExpectComposerDefaults(const ComposerOptions& o)
{
    for (int kind = 1; kind <= 8; ++kind)
        EXPECT_EQ(o.ColumnVisible(kind), 1) << kind;
    const std::array<std::uint32_t, 10> colors = {0x00FF00, 0xFF00FF, 0xFF0000, 0x0080FF, 0xC0C0C0,
                                                  0xC0FFC0, 0x008000, 0x8FDFFA, 0xC0FFC0, 0x008000};
    EXPECT_EQ(o.m_colors, colors);
    EXPECT_EQ(o.m_cursorStepSlow, 768);
    EXPECT_EQ(o.m_cursorStepFast, 3072);
    EXPECT_EQ(o.m_noteStretchStep, 192);
    EXPECT_EQ(o.m_noteSlideStep, 768);
    EXPECT_EQ(o.m_partStretchStep, 192);
    EXPECT_EQ(o.m_partSlideStep, 768);
    EXPECT_EQ(o.m_defaultNoteBeats, 1.0f);
    EXPECT_EQ(o.m_audition, 1);
    EXPECT_EQ(o.m_auditionVelocity, 64);
    EXPECT_EQ(o.m_defaultCompany, "Your company name");
    EXPECT_EQ(o.m_defaultAuthor, "Your name");
    // Compared with the library's own default, so this test does not pin its text.
    EXPECT_EQ(o.m_defaultCopyright, CVLFileInfo::DefaultCopyright());
    EXPECT_EQ(o.m_showTooltips, 1);
    EXPECT_EQ(o.m_partsFolder, kParts);
    EXPECT_EQ(o.m_useReverb, 0);
    EXPECT_EQ(o.m_horizontalZoom, 40);
    EXPECT_EQ(o.m_verticalZoom, 16);
}

using OptionsTest = FilesTest;

} // namespace

TEST_F(OptionsTest, ComposerDefaultsWithoutAFile)
{
    TempDir dir;
    // The folder is new and empty. A missing file is a normal start, not an error, so no message
    // may appear.
    ExpectComposerDefaults(LoadComposerOptions(dir / "VLOpt.opt", kParts));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OptionsTest, ComposerVersion107IsReadAndWrittenByteForByte)
{
    const StoredBytes file = ComposerFile(107);
    // Nothing is read from disk here; the bytes are passed in. The default folder differs from the
    // stored one, so the check for "/my/parts/" shows that the stored value wins.
    const ComposerOptions o = ParseComposerOptions(file, "VLOpt.opt", kParts);
    EXPECT_TRUE(messages.Messages().empty());
    // The column values are kept as stored, for example 20 for kind 2, and not reduced to 0 or 1.
    // Otherwise the bytes written at the end could not match.
    for (int kind = 1; kind <= 8; ++kind)
        EXPECT_EQ(o.ColumnVisible(kind), 10 * kind);
    EXPECT_EQ(o.m_colors[9], 0x090909u);
    EXPECT_EQ(o.m_cursorStepFast, 3000);
    EXPECT_EQ(o.m_cursorStepSlow, 700);
    EXPECT_EQ(o.m_noteStretchStep, 100);
    EXPECT_EQ(o.m_noteSlideStep, 200);
    EXPECT_EQ(o.m_partStretchStep, 300);
    EXPECT_EQ(o.m_partSlideStep, 400);
    EXPECT_EQ(o.m_defaultNoteBeats, 0.5f);
    EXPECT_EQ(o.m_audition, 0);
    EXPECT_EQ(o.m_auditionVelocity, 90);
    EXPECT_EQ(o.m_defaultCompany, "Acme");
    EXPECT_EQ(o.m_defaultAuthor, "Ravi");
    EXPECT_EQ(o.m_defaultCopyright, "(c) 1999");
    EXPECT_EQ(o.m_showTooltips, 0);
    EXPECT_EQ(o.m_partsFolder, "/my/parts/");
    EXPECT_EQ(o.m_useReverb, 1);
    EXPECT_EQ(o.m_horizontalZoom, 50);
    EXPECT_EQ(o.m_verticalZoom, 20);
    EXPECT_EQ(SerializeComposerOptions(o), file.get());
}

TEST_F(OptionsTest, ComposerVersion106IsReadAndWrittenBackAs107)
{
    TempDir dir;
    WriteFile(dir / "VLOpt.opt", ComposerFile(106).get());
    const ComposerOptions o = LoadComposerOptions(dir / "VLOpt.opt", kParts);
    EXPECT_TRUE(messages.Messages().empty());
    // The zoom lies behind the place where 107 has its folder, so 50 shows that the reader did not
    // skip or consume too much.
    EXPECT_EQ(o.m_horizontalZoom, 50);
    EXPECT_EQ(o.m_partsFolder, kParts);
    ASSERT_TRUE(SaveComposerOptions(dir / "VLOpt.opt", o));
    // Saving fills the gap: the result is a 107 file that now holds the default folder taken over
    // while loading.
    EXPECT_EQ(ReadFile(dir / "VLOpt.opt"), ComposerFile(107, kParts).get());
}

TEST_F(OptionsTest, ComposerEmptyPartsFolderTakesTheDefault)
{
    EXPECT_EQ(ParseComposerOptions(ComposerFile(107, ""), "VLOpt.opt", kParts).m_partsFolder, kParts);
}

TEST_F(OptionsTest, ComposerForeignFilesGiveDefaultsSilently)
{
    StoredBytes player;
    // A well-formed player file, so only its version 108 makes it foreign to the composer.
    player.header(108).i32(1).str("/x/");
    StoredBytes wrongMagic = ComposerFile(107);
    std::vector<std::uint8_t> bytes = wrongMagic.get();
    bytes[0] = 0;
    // The third file is a single byte, too short to hold a header, and so counts as foreign rather
    // than damaged.
    for (const std::vector<std::uint8_t>& file : {player.get(), bytes, std::vector<std::uint8_t>{0xAA}}) {
        ExpectComposerDefaults(ParseComposerOptions(file, "VLOpt.opt", kParts));
        EXPECT_TRUE(messages.Messages().empty());
    }
}

TEST_F(OptionsTest, ComposerDamagedFilesGiveDefaultsWithTheMessage)
{
    std::vector<std::vector<std::uint8_t>> damaged;
    const std::vector<std::uint8_t> good = ComposerFile(107).get();
    // Starts at 6, just after the 2-byte magic and 4-byte version. From there on the file is known
    // to be the composer's, so a cut is damage and must be reported; a shorter piece is silent, as
    // the test above shows.
    for (std::size_t n = 6; n < good.size(); ++n)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // These two files are complete; only the horizontal zoom is out of range, and that alone must
    // bring back every default.
    damaged.push_back(ComposerFile(107, "/p/", 0).get());   // no pixels per beat
    damaged.push_back(ComposerFile(107, "/p/", 201).get()); // beyond the zoom range
    for (const auto& file : damaged) {
        // Needed because the check below compares the whole list of ids with exactly one entry.
        messages.Clear();
        ExpectComposerDefaults(ParseComposerOptions(file, "/cfg/VLOpt.opt", kParts));
        ASSERT_EQ(messages.Ids(), std::vector<int>{42121}) << file.size();
        EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Information);
    }
}

TEST_F(OptionsTest, ComposerSaveCreatesTheFolderAndReportsFailure)
{
    TempDir dir;
    ComposerOptions o(kParts);
    o.m_verticalZoom = 33;
    o.m_defaultAuthor = "Zakir \u00E9"; // a Windows-1252 letter beyond ASCII
    // Neither config nor velora exists yet, so saving has to create both levels.
    const std::string path = dir / "config/velora/VLOpt.opt";
    ASSERT_TRUE(SaveComposerOptions(path, o));
    // Loaded with another default folder, so finding kParts below proves that it came from the
    // file.
    const ComposerOptions back = LoadComposerOptions(path, "/elsewhere/");
    EXPECT_EQ(back.m_verticalZoom, 33);
    EXPECT_EQ(back.m_defaultAuthor, "Zakir \u00E9");
    EXPECT_EQ(back.m_partsFolder, kParts);
    EXPECT_TRUE(messages.Messages().empty());

    // A file where the folder should be: nothing can be created under it.
    WriteFile(dir / "blocked", {});
    // A failed save is a warning with its own id, unlike the information shown for a damaged file.
    // No clearing is needed, as the list was just checked to be empty.
    EXPECT_FALSE(SaveComposerOptions(dir / "blocked/VLOpt.opt", o));
    ASSERT_EQ(messages.Ids(), std::vector<int>{42106});
    EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Warning);
}

TEST_F(OptionsTest, PlayerVersion108IsReadAndWrittenByteForByte)
{
    StoredBytes file;
    file.header(108).i32(0).str("/music/roots/");
    // Both stored values differ from the defaults, flag 0 against 1 and another folder, so falling
    // back would be noticed.
    const PlayerOptions o = ParsePlayerOptions(file, "Sangat.opt", "/default/");
    EXPECT_EQ(o.m_optionFlag, 0);
    EXPECT_EQ(o.m_defaultRootFolder, "/music/roots/");
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(SerializePlayerOptions(o), file.get());
}

TEST_F(OptionsTest, PlayerDefaultsRules)
{
    TempDir dir;
    // As with the composer, a missing file is silent, whereas an empty one is reported in the loop
    // below.
    const PlayerOptions missing = LoadPlayerOptions(dir / "Sangat.opt", "/default/");
    EXPECT_EQ(missing.m_optionFlag, 1);
    EXPECT_EQ(missing.m_defaultRootFolder, "/default/");
    EXPECT_TRUE(messages.Messages().empty());

    // The composer's file is another type: defaults without a word.
    const PlayerOptions foreign = ParsePlayerOptions(ComposerFile(107), "Sangat.opt", "/default/");
    EXPECT_EQ(foreign.m_defaultRootFolder, "/default/");
    EXPECT_TRUE(messages.Messages().empty());

    StoredBytes good;
    good.header(108).i32(5).str("/r/");
    StoredBytes wrongMagic;
    // Here the player differs from the composer: a wrong magic brings the message, while the
    // composer takes such a file as foreign and stays silent.
    wrongMagic.header(108, 0xBBBB).i32(5).str("/r/");
    std::vector<std::vector<std::uint8_t>> bad = {wrongMagic.get()};
    // Starts at 0, so cuts inside the header are reported too. At n = 10 the flag 5 is there in
    // full but the folder is missing, and the flag must still come back as 1: nothing read before
    // the failure may remain.
    for (std::size_t n = 0; n < good.size(); ++n)
        bad.emplace_back(good.get().begin(), good.get().begin() + static_cast<std::ptrdiff_t>(n));
    for (const auto& file : bad) {
        messages.Clear();
        const PlayerOptions o = ParsePlayerOptions(file, "/cfg/Sangat.opt", "/default/");
        EXPECT_EQ(o.m_optionFlag, 1) << file.size();
        EXPECT_EQ(o.m_defaultRootFolder, "/default/") << file.size();
        ASSERT_EQ(messages.Ids(), std::vector<int>{42121}) << file.size();
        EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Information);
    }
}

TEST_F(OptionsTest, PlayerSaveRoundTripAndFailure)
{
    TempDir dir;
    PlayerOptions o("/roots/");
    // Neither 0 nor 1, so the round trip shows that the number itself is kept.
    o.m_optionFlag = 7;
    ASSERT_TRUE(SavePlayerOptions(dir / "Sangat.opt", o));
    const PlayerOptions back = LoadPlayerOptions(dir / "Sangat.opt", "/default/");
    EXPECT_EQ(back.m_optionFlag, 7);
    EXPECT_EQ(back.m_defaultRootFolder, "/roots/");

    // Takes away the right to create entries in the folder. Sangat.opt already exists there, and a
    // folder's mode does not stop a file from being rewritten in place, so the expected failure
    // relies on saving through a new entry in the folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    // The result is kept and checked only after the mode is restored, because TempDir could not
    // delete the folder's contents without write permission.
    const bool saved = SavePlayerOptions(dir / "Sangat.opt", o);
    ::chmod(dir.path().c_str(), 0700);
    if (::geteuid() != 0) { // root writes anywhere
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages.Ids(), std::vector<int>{42106});
    }
}
