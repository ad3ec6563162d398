// The shared-mime-info definition of the suite's four file kinds, compiled with the freedesktop.org
// definitions into one private MIME database, as an installation does, and asked the way a file
// manager asks (here through QMimeDatabase): by name, by content, and where another type claims the
// same extension.

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The suite's 6-byte header (magic 0xAAAA, then the version, little-endian) and a little content.
std::string SuiteFile(std::uint32_t version)
{
    std::string bytes = {'\xaa', '\xaa'};
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((version >> shift) & 0xFF);
    return bytes + std::string(64, '\0');
}

class FileTypes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/velora-mime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_root = pattern;
        const fs::path packages = s_root / "share" / "mime" / "packages";
        fs::create_directories(packages);
        fs::copy_file(VELORA_FILE_TYPES, packages / "velora.xml");
        fs::copy_file(FREEDESKTOP_FILE_TYPES, packages / "freedesktop.org.xml");
        const std::string compile = "update-mime-database '" + (s_root / "share" / "mime").string() + "'";
        ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
        setenv("XDG_DATA_DIRS", (s_root / "share").c_str(), 1);
        setenv("XDG_DATA_HOME", (s_root / "no-user-data").c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        fs::remove_all(s_root, error);
    }

    static std::string TypeOf(const std::string& name, const std::string& bytes)
    {
        const fs::path path = s_root / "files" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return QMimeDatabase().mimeTypeForFile(QString::fromStdString(path.string())).name().toStdString();
    }

    static fs::path s_root;
};
fs::path FileTypes::s_root;

TEST_F(FileTypes, EachKindIsKnownByNameAndByContent)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"song.vlc", SuiteFile(100), "application/x-velora-composition"},
        {"old song.vlc", SuiteFile(102), "application/x-velora-composition"},
        {"phrase.vlp", SuiteFile(100), "application/x-velora-part"},
        {"riyaz.vla", SuiteFile(103), "application/x-velora-accompaniment"},
        {"Tritaal.tal", SuiteFile(3), "application/x-velora-taal"},
        // Renamed or without an extension, the header tells.
        {"song", SuiteFile(100), "application/x-velora-composition"},
        {"riyaz", SuiteFile(103), "application/x-velora-accompaniment"},
        {"taal", SuiteFile(3), "application/x-velora-taal"},
        // The options files share the header but are none of the four kinds.
        {"VLOpt", SuiteFile(107), "application/octet-stream"},
        {"Sangat", SuiteFile(108), "application/octet-stream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeOf(c.name, c.bytes), c.type) << c.name;
}

// ".vlc" is also a media playlist's extension: a playlist keeps its type, a composition gets ours.
TEST_F(FileTypes, APlaylistNamedVlcStaysAPlaylist)
{
    EXPECT_EQ(TypeOf("radio.vlc", "#EXTM3U\n#EXTINF:-1,Station\nhttp://example.invalid/stream\n"),
              "audio/x-mpegurl");
    EXPECT_EQ(TypeOf("lehra.vlc", SuiteFile(100)), "application/x-velora-composition");
}

TEST_F(FileTypes, AMusicPartIsAKindOfComposition)
{
    const QMimeType part = QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-velora-part"));
    ASSERT_TRUE(part.isValid());
    EXPECT_TRUE(part.inherits(QStringLiteral("application/x-velora-composition")));
    EXPECT_EQ(part.comment().toStdString(), "Velora music part");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
