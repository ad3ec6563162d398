// The accompaniment file (".vla", version 103) with its three channels.

#include "FileTestSupport.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"

#include <limits>

namespace {

// Checks the accompaniment document against files assembled byte by byte. This struct holds the
// stored values of one channel; AppendChannel writes them, and AccompanimentFile puts the
// document's settings and a channel list around them. The tests parse such files, compare the
// document's fields and serialize it again, or spoil one value and check that the file is refused.
// Messages shown to the user are collected in `messages`, which tests inspect by id.
struct ChannelValues {
    std::int16_t kind;
    std::uint8_t instrument;
    double tempo = 120.0;
    std::uint8_t volume = 127;
    std::int32_t useSelectedFile = 0;
    std::string filePath;
    std::uint8_t enabled = 1;
};

// The order and width of these calls are the stored layout of a channel. A swapped or resized
// field shifts what follows it.
void AppendChannel(StoredBytes& b, const ChannelValues& c)
{
    b.i16(c.kind).u8(c.instrument).f64(c.tempo).u8(c.volume).i32(c.useSelectedFile).str(c.filePath).u8(c.enabled);
}

// An accompaniment file from the layout table: the class "CAccompanyChannel" takes index 1, so the
// second and third channels refer back to it with 0x8001.
StoredBytes AccompanimentFile(const std::string& root, std::vector<ChannelValues> channels, std::uint8_t key = 2,
                              float tempo = 96.0f)
{
    StoredBytes b;
    b.header(103).i16(3).str("Evening");
    // After the title come tempo, master volume, root folder, key, step interval and tempo step,
    // as the reading test below checks one by one.
    b.f32(tempo).i32(100).str(root).u8(key).i32(8).i32(-5);
    // The count is taken from the list even when it is not three, which lets the refusal test
    // build files with a wrong number of channels.
    b.u16(static_cast<std::uint16_t>(channels.size()));
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i == 0)
            b.newClass("CAccompanyChannel");
        else
            b.classRef(1);
        AppendChannel(b, channels[i]);
    }
    return b;
}

// The channels differ in nearly every field, so values read into the wrong channel or field show
// up.
std::vector<ChannelValues> ThreeChannels()
{
    return {{0, 13, 120.0, 100, 1, "/songs/Sitar/a.vlc", 1},
            {1, 21, 90.5, 127, 0, "/songs/Tabla/t.tal", 0},
            {2, 7, 60.0, 64, 0, "", 1}};
}

class AccompanimentTest : public FilesTest {
protected:
    // A folder that exists, because reading replaces a missing root folder and shows a message. It
    // ends in a slash, like the other root folders here.
    std::string Root() const { return dir.path().string() + "/"; }

    TempDir dir;
    AccompanimentDocument doc{"/default/"};
};

} // namespace

TEST_F(AccompanimentTest, NewAccompanimentHasThreeDefaultChannels)
{
    EXPECT_EQ(doc.m_header.version, 103u);
    EXPECT_EQ(doc.m_masterVolume, 64);
    EXPECT_EQ(doc.m_rootFolder, "/default/");
    EXPECT_EQ(doc.m_stepInterval, 20);
    EXPECT_EQ(doc.m_stopAfter, 0);
    EXPECT_EQ(doc.m_tempoStep, 10);
    EXPECT_EQ(doc.m_tempo, 120.0f);
    EXPECT_EQ(doc.m_key, 1);
    EXPECT_EQ(doc.m_fileInfo.m_version, 3);
    EXPECT_EQ(doc.m_fileInfo.m_docTitle, "Untitled");
    ASSERT_EQ(doc.m_channels.size(), 3u);
    // Kind and default instrument of the channels, in their fixed order.
    const std::pair<int, int> roles[] = {{0, 12}, {1, 20}, {2, 7}};
    for (std::size_t i = 0; i < 3; ++i) {
        const CAccompanyChannel& channel = *doc.m_channels[i];
        EXPECT_EQ(channel.m_kind, roles[i].first);
        EXPECT_EQ(channel.m_instrument, roles[i].second);
        EXPECT_EQ(channel.m_enabled, 1);
        EXPECT_EQ(channel.m_volume, 127);
        EXPECT_EQ(channel.m_tempo, 120.0);
        EXPECT_FALSE(channel.HasFile());
        EXPECT_EQ(channel.m_useSelectedFile, 0);
    }
    // The channel a class tag creates before its values are read.
    const CAccompanyChannel created;
    // A bare channel has kind 2 but instrument 11, where the third channel of a new accompaniment
    // has 7, so the document sets its instruments itself.
    EXPECT_EQ(created.m_kind, 2);
    EXPECT_EQ(created.m_instrument, 11);
}

TEST_F(AccompanimentTest, ReadsAndWritesTheLayoutByteForByte)
{
    const StoredBytes file = AccompanimentFile(Root(), ThreeChannels());
    ASSERT_TRUE(doc.Parse(file, "a.vla", "/fallback/"));
    // The root folder exists, so not even the fallback warning appears.
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(doc.m_fileInfo.m_docTitle, "Evening");
    EXPECT_EQ(doc.m_tempo, 96.0f);
    EXPECT_EQ(doc.m_masterVolume, 100);
    EXPECT_EQ(doc.m_rootFolder, Root());
    EXPECT_EQ(doc.m_key, 2);
    EXPECT_EQ(doc.m_stepInterval, 8);
    EXPECT_EQ(doc.m_tempoStep, -5);
    ASSERT_EQ(doc.m_channels.size(), 3u);
    const CAccompanyChannel& tabla = *doc.m_channels[1];
    EXPECT_EQ(tabla.m_kind, 1);
    EXPECT_EQ(tabla.m_instrument, 21);
    EXPECT_EQ(tabla.m_tempo, 90.5);
    EXPECT_EQ(tabla.m_filePath, "/songs/Tabla/t.tal");
    EXPECT_EQ(tabla.m_enabled, 0);
    EXPECT_EQ(doc.m_channels[0]->m_useSelectedFile, 1);
    // Writing the same bytes back shows that the fields not compared above survive as well.
    EXPECT_EQ(doc.Serialize(), file.get());
}

TEST_F(AccompanimentTest, SavedAndReadBackKeepsTheSettingsButNotStopAfter)
{
    doc.m_rootFolder = Root();
    doc.m_tempo = 150.0f;
    doc.m_masterVolume = 90;
    doc.m_key = 11;
    doc.m_stepInterval = 4;
    doc.m_tempoStep = -20;
    doc.m_channels[2]->m_filePath = Root() + "drone.vlc";
    doc.m_stopAfter = 9;
    ASSERT_TRUE(doc.Write(dir / "evening.vla"));

    AccompanimentDocument read("/default/");
    // 3 differs both from the 9 of the saved document and from the 0 of a new one, so a value
    // taken from either would be noticed.
    read.m_stopAfter = 3;
    ASSERT_TRUE(read.Read(dir / "evening.vla", "/fallback/"));
    EXPECT_EQ(read.m_stopAfter, 3); // not in the file: it keeps its value
    EXPECT_EQ(read.m_tempo, 150.0f);
    EXPECT_EQ(read.m_masterVolume, 90);
    EXPECT_EQ(read.m_rootFolder, Root());
    EXPECT_EQ(read.m_key, 11);
    EXPECT_EQ(read.m_stepInterval, 4);
    EXPECT_EQ(read.m_tempoStep, -20);
    EXPECT_EQ(read.m_channels[2]->m_filePath, Root() + "drone.vlc");
    // The bytes agree although m_stopAfter is 9 in one document and 3 in the other.
    EXPECT_EQ(read.Serialize(), doc.Serialize());
    read.New("/d/");
    EXPECT_EQ(read.m_stopAfter, 0);
}

TEST_F(AccompanimentTest, MissingRootFolderFallsBackWithTheMessage)
{
    // A missing root folder does not refuse the file: parsing succeeds, with one warning.
    ASSERT_TRUE(doc.Parse(AccompanimentFile("/no/such/folder/", ThreeChannels()), "a.vla", "/fallback/"));
    ASSERT_EQ(messages.Ids(), std::vector<int>{42102});
    EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(doc.m_rootFolder, "/fallback/");
}

TEST_F(AccompanimentTest, RefusedFilesLeaveTheAccompanimentAsItWas)
{
    const std::string root = Root();
    // Builds a good file with one value of one channel changed, starting from fresh channels on
    // each call. The auto return type yields a copy of the bytes, so they outlive the temporary
    // StoredBytes.
    const auto withChannel = [&root](std::size_t index, auto change) {
        std::vector<ChannelValues> channels = ThreeChannels();
        change(channels[index]);
        return AccompanimentFile(root, channels).get();
    };
    StoredBytes wrongMagic;
    wrongMagic.header(103, 0x1111);
    StoredBytes composerOptions;
    composerOptions.header(107).zeros(100);
    StoredBytes unknownClass;
    // The same settings as the good file up to the class name, so that the name is what gets
    // refused. The zeros after it keep the file from simply ending there.
    unknownClass.header(103).i16(3).str("E").f32(96.0f).i32(100).str(root).u8(2).i32(8).i32(-5).u16(3);
    unknownClass.newClass("CAccompanyTrack").zeros(60);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"wrong magic", wrongMagic.get()},
        {"another version", composerOptions.get()},
        {"two channels", AccompanimentFile(root, {ThreeChannels()[0], ThreeChannels()[1]}).get()},
        {"four channels", AccompanimentFile(root, {ThreeChannels()[0], ThreeChannels()[1], ThreeChannels()[2],
                                                   ThreeChannels()[0]}).get()},
        {"no channels", AccompanimentFile(root, {}).get()},
        {"unknown class", unknownClass.get()},
        {"key 12", AccompanimentFile(root, ThreeChannels(), 12).get()},
        {"tempo 0", AccompanimentFile(root, ThreeChannels(), 2, 0.0f).get()},
        {"tempo NaN", AccompanimentFile(root, ThreeChannels(), 2, std::numeric_limits<float>::quiet_NaN()).get()},
        {"channel kind 3", withChannel(0, [](ChannelValues& c) { c.kind = 3; })},
        {"channel kind -1", withChannel(0, [](ChannelValues& c) { c.kind = -1; })},
        {"channel volume 128", withChannel(1, [](ChannelValues& c) { c.volume = 128; })},
        {"channel enabled 2", withChannel(2, [](ChannelValues& c) { c.enabled = 2; })},
        {"channel selected-file flag 5", withChannel(2, [](ChannelValues& c) { c.useSelectedFile = 5; })},
        {"channel tempo NaN", withChannel(2, [](ChannelValues& c) { c.tempo = std::numeric_limits<double>::quiet_NaN(); })},
        {"channel tempo 2000", withChannel(2, [](ChannelValues& c) { c.tempo = 2000.0; })},
    };
    const std::vector<std::uint8_t> good = AccompanimentFile(root, ThreeChannels()).get();
    // Adds every shorter prefix, from the empty file to one lacking just its last byte. The full
    // length is left out because it loads.
    for (std::size_t n = 0; n < good.size(); ++n)
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n))});

    // Neither value is a default, so a refused file that reset the document would be noticed.
    doc.m_tempo = 77.0f;
    doc.m_stopAfter = 5;
    const std::vector<std::uint8_t> before = doc.Serialize();
    for (const Case& c : cases) {
        // Cleared for each case, since the check below wants exactly one message.
        messages.Clear();
        EXPECT_FALSE(doc.Parse(c.bytes, "/songs/x.vla", "/fallback/")) << c.what << " " << c.bytes.size();
        ASSERT_EQ(messages.Ids(), std::vector<int>{42103}) << c.what;
        EXPECT_NE(messages.Messages()[0].text.find("/songs/x.vla"), std::string::npos);
        // Parsing must not touch the document before the whole file has proved good. Most cases
        // fail after the tempo was read, so assigning fields along the way would show here.
        EXPECT_EQ(doc.Serialize(), before) << c.what;
        // Checked separately because the serialized bytes do not contain it.
        EXPECT_EQ(doc.m_stopAfter, 5);
    }

    messages.Clear();
    EXPECT_FALSE(doc.Read(dir / "missing.vla", "/fallback/"));
    // A file that cannot be opened gives message id 0, not the 42103 of a file with bad contents.
    EXPECT_EQ(messages.Ids(), std::vector<int>{0});
}

TEST_F(AccompanimentTest, FailedWriteSaysSo)
{
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(doc.Write(dir / "no-such-folder/a.vla"));
    EXPECT_EQ(messages.Ids(), std::vector<int>{42075});
}
