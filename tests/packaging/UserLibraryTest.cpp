// The first-run copy of the parts library: made only when the user has none, never touching what a
// user already has, and never leaving half a copy behind.

#include "interfaces/framework/UserLibrary.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A bundled data folder with a small parts library, and an empty user data folder.
class UserPartsLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velora-userlibrary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_bundledData.emplace("VELORA_DATA_DIR", (m_root / "share" / "velora").string());
        m_userData.emplace("XDG_DATA_HOME", (m_root / "home" / "data").string());
        WriteFile(Bundled() / "Tabla" / "Tritaal.tal", "taal bytes");
        WriteFile(Bundled() / "Harmonium" / "Lehra.vlc", "lehra bytes");
        fs::create_directories(Bundled() / "Sitar");
    }
    void TearDown() override
    {
        m_userData.reset();
        m_bundledData.reset();
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    fs::path Bundled() const { return m_root / "share" / "velora" / "Pre-composed Tracks"; }
    fs::path User() const { return m_root / "home" / "data" / "velora" / "Pre-composed Tracks"; }

    // Everything under the user's data folder, as relative paths.
    std::vector<std::string> UserDataEntries() const
    {
        std::vector<std::string> entries;
        const fs::path data = m_root / "home" / "data";
        if (fs::exists(data))
            for (const auto& entry : fs::recursive_directory_iterator(data))
                entries.push_back(fs::relative(entry.path(), data).string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    fs::path m_root;
    std::optional<ScopedEnv> m_bundledData;
    std::optional<ScopedEnv> m_userData;
};

TEST_F(UserPartsLibrary, FoldersFollowTheDataFolders)
{
    EXPECT_EQ(BundledPartsLibraryDir(), Bundled().string() + "/");
    EXPECT_EQ(UserPartsLibraryDir(), User().string() + "/");
    EXPECT_EQ(HelpPagesDir(), (m_root / "share" / "velora" / "help").string() + "/");
    EXPECT_EQ(HelpIndexPage(), HelpPagesDir() + "index.html");
}

TEST_F(UserPartsLibrary, FirstRunCopiesTheWholeBundledLibrary)
{
    EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::Copied);
    EXPECT_EQ(ReadFile(User() / "Tabla" / "Tritaal.tal"), "taal bytes");
    EXPECT_EQ(ReadFile(User() / "Harmonium" / "Lehra.vlc"), "lehra bytes");
    EXPECT_TRUE(fs::is_directory(User() / "Sitar")); // an instrument without compositions yet
    // Nothing else is left in the user's folder: no temporary copy beside the library.
    EXPECT_EQ(UserDataEntries(),
              (std::vector<std::string>{"velora", "velora/Pre-composed Tracks", "velora/Pre-composed Tracks/Harmonium",
                                        "velora/Pre-composed Tracks/Harmonium/Lehra.vlc",
                                        "velora/Pre-composed Tracks/Sitar", "velora/Pre-composed Tracks/Tabla",
                                        "velora/Pre-composed Tracks/Tabla/Tritaal.tal"}));
    struct stat info {};
    ASSERT_EQ(stat((m_root / "home" / "data" / "velora").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u); // a new user folder is private
}

// An upgrade brings a changed bundled library: the user's files, changed or deleted by the user, stay
// as the user left them, and nothing of the new release is added to them.
TEST_F(UserPartsLibrary, AnUpgradeNeverTouchesTheUsersLibrary)
{
    ASSERT_EQ(SeedUserPartsLibrary(), SeedResult::Copied);
    WriteFile(User() / "Tabla" / "Tritaal.tal", "the user's own theka");
    fs::remove(User() / "Harmonium" / "Lehra.vlc");
    WriteFile(Bundled() / "Tabla" / "Tritaal.tal", "new release");
    WriteFile(Bundled() / "Tabla" / "Ektaal.tal", "new taal");

    EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::UserHasOne);
    EXPECT_EQ(ReadFile(User() / "Tabla" / "Tritaal.tal"), "the user's own theka");
    EXPECT_FALSE(fs::exists(User() / "Harmonium" / "Lehra.vlc"));
    EXPECT_FALSE(fs::exists(User() / "Tabla" / "Ektaal.tal"));
}

// Whatever stands at the user's path is the user's: an emptied folder, a file, or a link to a
// library elsewhere (even one that no longer exists).
TEST_F(UserPartsLibrary, AnythingAtTheUsersPathIsLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"empty folder", [](const fs::path& at) { fs::create_directories(at); }},
        {"file", [](const fs::path& at) { WriteFile(at, "not a folder"); }},
        {"dangling link", [](const fs::path& at) {
             fs::create_directories(at.parent_path());
             fs::create_directory_symlink("/nonexistent/velora-library", at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::remove_all(m_root / "home", error);
        c.make(User());
        const auto before = UserDataEntries();
        EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::UserHasOne);
        EXPECT_EQ(UserDataEntries(), before);
    }
}

TEST_F(UserPartsLibrary, WithoutABundledLibraryNothingIsMade)
{
    fs::remove_all(Bundled());
    EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::NothingBundled);
    EXPECT_TRUE(UserDataEntries().empty());
}

// A copy that fails half-way (here on a file that cannot be copied, a pipe) leaves no folder that
// could pass for the user's library, so the next start tries again.
TEST_F(UserPartsLibrary, AFailedCopyLeavesNothingBehind)
{
    ASSERT_EQ(mkfifo((Bundled() / "Tabla" / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::CopyFailed);
    EXPECT_EQ(UserDataEntries(), std::vector<std::string>{"velora"});

    fs::remove(Bundled() / "Tabla" / "pipe");
    EXPECT_EQ(SeedUserPartsLibrary(), SeedResult::Copied);
}

} // namespace
