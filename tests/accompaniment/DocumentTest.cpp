// The player's document and its folders: new, open, save, refused files, the stored root folder,
// the default root folder seeded from the bundled one, the private temporary folder, the compositions
// of an instrument's folder.

#include "SangatTestSupport.h"

#include <gtest/gtest.h>

#include "accompaniment/core/CompositionList.h"
#include "accompaniment/core/PlayerFolders.h"
#include "accompaniment/core/SangatDoc.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestInstruments.h"
#include "tests/support/ScopedEnv.h"

using namespace sangattest;

namespace {

// Exercises the document and the folder helpers against real files in a private folder. Documents
// are saved, reopened and reset, and after each step the tests check that the player's channels
// still refer to the settings objects the document currently holds. Damaged copies of a saved file
// show that a refused open changes nothing. The folder tests build small trees on disk and check
// which root folder and which compositions are found there.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallTestInstruments()); }

    TestFolder folder;
    RecordingMessageSink messages;
};

} // namespace

// Saving clears the modified flag and takes the title from the file name without its extension.
// Opening must also bind the player's channels to the settings just read; a channel left on the
// former ones would miss the volume of 40.
TEST_F(DocumentTest, SavedAccompanimentReadsBackWithItsChannelsBound)
{
    CSangatDoc doc(folder.Path());
    doc.Settings().m_key = 7;
    doc.Settings().m_tempo = 96.5f;
    doc.Settings().m_stopAfter = 12;
    doc.Channel(2).Settings().m_volume = 40;
    doc.SetModifiedFlag();
    const std::string path = folder.File("Evening raag.vla");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Evening raag");

    CSangatDoc other("/elsewhere/");
    // Differs from both the saved document's 12 and a new document's 0, so the check after opening
    // can tell a kept value from a read or reset one.
    other.Settings().m_stopAfter = 3;
    ASSERT_TRUE(other.OnOpenDocument(path, "/fallback/"));
    EXPECT_EQ(other.GetPathName(), path);
    EXPECT_EQ(other.Settings().m_key, 7);
    EXPECT_EQ(other.Settings().m_tempo, 96.5f);
    EXPECT_EQ(other.Settings().m_rootFolder, folder.Path());
    EXPECT_EQ(other.Settings().m_stopAfter, 3); // not in the file: it keeps its value
    // The player's channels are the accompaniment's channels.
    for (int i = 0; i < CSangatDoc::kChannels; ++i)
        EXPECT_EQ(&other.Channel(i).Settings(), other.Settings().m_channels[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(other.Channel(2).Settings().m_volume, 40);

    // Unlike opening, starting anew does reset the stop-after count, and the channels have to be
    // bound again.
    other.OnNewDocument("/default/");
    EXPECT_EQ(other.Settings().m_stopAfter, 0);
    EXPECT_EQ(other.Settings().m_rootFolder, "/default/");
    EXPECT_EQ(other.GetTitle(), "Untitled");
    EXPECT_EQ(&other.Channel(0).Settings(), other.Settings().m_channels[0].get());
}

// A refused open must leave path, settings and channel bindings as they were. Both files are tried
// on the same document, so the second also shows that the first refusal did no harm.
TEST_F(DocumentTest, RefusedFilesLeaveTheAccompanimentWorking)
{
    CSangatDoc doc(folder.Path());
    doc.Settings().m_key = 4;
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("good.vla")));
    std::vector<std::uint8_t> good;
    {
        std::ifstream in(folder.File("good.vla"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[2] = 100;
    // The channel count is the 16-bit value before the first class tag (0xFFFF).
    std::vector<std::uint8_t> twoChannels = good;
    // Writing the bound as i + 1 < size() keeps the pair inside the data and avoids the unsigned
    // wrap that size() - 1 would have on an empty file.
    for (std::size_t i = 0; i + 1 < twoChannels.size(); ++i)
        if (twoChannels[i] == 0xFF && twoChannels[i + 1] == 0xFF) {
            // The count is stored low byte first, so i - 2 is its low byte.
            twoChannels[i - 2] = 2;
            break;
        }
    WriteBytes(folder.File("v100.vla"), otherVersion);
    WriteBytes(folder.File("two.vla"), twoChannels);

    for (const char* name : {"v100.vla", "two.vla"}) {
        messages.Clear();
        EXPECT_FALSE(doc.OnOpenDocument(folder.File(name), "/fallback/")) << name;
        EXPECT_EQ(messages.Ids(), std::vector<int>{42103}) << name;
        EXPECT_EQ(doc.GetPathName(), folder.File("good.vla")) << name;
        EXPECT_EQ(doc.Settings().m_key, 4) << name;
        EXPECT_EQ(&doc.Channel(1).Settings(), doc.Settings().m_channels[1].get()) << name;
    }
}

// A missing root folder is no reason to refuse the file: the open succeeds, message 42102 names
// the folder that is gone, and the caller's default takes its place.
TEST_F(DocumentTest, AStoredRootFolderThatIsGoneGivesWayToTheDefault)
{
    // This folder is never created, and saving stores its path all the same.
    CSangatDoc doc(folder.Path() + "gone/");
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("a.vla")));
    ASSERT_TRUE(doc.OnOpenDocument(folder.File("a.vla"), "/the default/"));
    EXPECT_EQ(messages.Ids(), std::vector<int>{42102});
    EXPECT_NE(messages.Messages()[0].text.find(folder.Path() + "gone/"), std::string::npos);
    EXPECT_EQ(doc.Settings().m_rootFolder, "/the default/");
}

// The first call copies the bundled tracks into the user's data folder; later calls only return
// the path. A deleted file therefore stays deleted, which copying again on each start would undo.
TEST_F(DocumentTest, TheDefaultRootFolderIsTheUsersCopyOfTheBundledOne)
{
    const std::string bundled = folder.Folder("share");
    const std::string tablaFolder = folder.Folder("share/Pre-composed Tracks/Tabla");
    WriteTaal(tablaFolder + "Tritaal.tal", "Tritaal", 16);
    // Both variables must be set before DefaultRootFolder() is called, or it would work on the
    // real folders of whoever runs the test.
    const ScopedEnv data("VELORA_DATA_DIR", bundled);
    const ScopedEnv user("XDG_DATA_HOME", folder.Path() + "home");
    const std::string root = DefaultRootFolder();
    EXPECT_EQ(root, folder.Path() + "home/velora/Pre-composed Tracks/");
    EXPECT_EQ(ListCompositions(InstrumentFolder(root, "Tabla")), std::vector{root + "Tabla/Tritaal.tal"});
    // Once there, the user's copy is left as the user keeps it.
    std::filesystem::remove(root + "Tabla/Tritaal.tal");
    EXPECT_EQ(DefaultRootFolder(), root);
    EXPECT_TRUE(ListCompositions(root + "Tabla/").empty());

    // No images folder exists in this tree, so the path is built without the picture being there.
    // An instrument without a picture of its own, such as 21, gets the common one.
    EXPECT_EQ(InstrumentPicturePath(20), bundled + "images/Tabla_big.png");
    EXPECT_EQ(InstrumentPicturePath(11), bundled + "images/Tanpura_big.png");
    EXPECT_EQ(InstrumentPicturePath(21), bundled + "images/unsupported.png");
    EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/a/b/"), "/a/b/");
}

// Only regular files ending in .vlc, .vlp or .tal in lower case count: old.VLC, the folder named
// folder.vlc and the broken link are left out. Sorting compares character codes, so C.vlc comes
// before a.tal. A folder that does not exist gives an empty list.
TEST_F(DocumentTest, CompositionsOfAFolderAreItsComposerFilesSortedByPath)
{
    const std::string tabla = folder.Folder("Tabla");
    for (const char* name : {"b.vlp", "a.tal", "C.vlc", "c.vlc", "notes.txt", "old.VLC"})
        WriteBytes(tabla + name, {0});
    folder.Folder("Tabla/folder.vlc");
    // The link's target is never made, so the name matches but there is no file behind it.
    std::filesystem::create_symlink(tabla + "missing.vlc", tabla + "broken.vlc");
    EXPECT_EQ(ListCompositions(tabla), (std::vector{tabla + "C.vlc", tabla + "a.tal", tabla + "b.vlp", tabla + "c.vlc"}));
    EXPECT_TRUE(ListCompositions(folder.Path() + "Sitar/").empty());
    // Works on the path alone, since no such file was written.
    EXPECT_EQ(CompositionDisplayName(tabla + "Tritaal theka.vlc"), "Tritaal theka");
}
