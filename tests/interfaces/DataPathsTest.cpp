/*
 * Checks where the programs look for bundled and per-user data, and how they create folders and
 * replace files there. The path tests set environment variables for the length of a block and
 * compare the resulting strings. The file tests work in a fresh folder under /tmp and remove it at
 * the end.
 */
#include "interfaces/framework/DataPaths.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DataPaths, BundledDataSitsBesideTheProgramUnlessOverridden)
{
    {
        ScopedEnv env("VELORA_DATA_DIR", "/opt/data");
        // The override has no trailing slash but the result does, so callers can append a file
        // name directly.
        EXPECT_EQ(BundledDataDir(), "/opt/data/");
    }
    ScopedEnv env("VELORA_DATA_DIR", nullptr);
    // Test programs live in <build>/bin, so the data is <build>/share/velora/.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // The first parent_path drops the program's name and the second drops bin.
    EXPECT_EQ(BundledDataDir(), exe.parent_path().parent_path().string() + "/share/velora/");
}

TEST(DataPaths, UserFoldersFollowTheXdgRules)
{
    // Stays set for the whole test, because the fallback cases below build their paths from it.
    ScopedEnv home("HOME", "/home/sita");
    {
        // One value lacks the trailing slash and the next has it; both must give exactly one slash
        // before velora.
        ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
        EXPECT_EQ(UserConfigDir(), "/xdg/config/velora/");
        EXPECT_EQ(UserDataDir(), "/xdg/data/velora/");
    }
    // Unset, empty and relative values are ignored.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv config("XDG_CONFIG_HOME", value);
        ScopedEnv data("XDG_DATA_HOME", value);
        EXPECT_EQ(UserConfigDir(), "/home/sita/.config/velora/");
        EXPECT_EQ(UserDataDir(), "/home/sita/.local/share/velora/");
    }
}

TEST(DataPaths, CreateFoldersMakesPrivateParents)
{
    char pattern[] = "/tmp/velora-paths-XXXXXX";
    // mkdtemp replaces the X's in the array itself, so pattern must be writable and is read only
    // after the call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string deep = root + "/a/b/c/";

    EXPECT_TRUE(CreateFolders(deep));
    EXPECT_TRUE(CreateFolders(deep)); // already there
    for (const std::string& folder : {root + "/a", root + "/a/b", root + "/a/b/c"}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file type bits. The parents are checked as well as the last folder,
        // since all three were newly made.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }

    // A file in the way is no folder.
    const std::string file = root + "/file";
    std::fclose(std::fopen(file.c_str(), "w"));
    // The path names the file itself here and runs through it on the next line; neither can become
    // a folder.
    EXPECT_FALSE(CreateFolders(file));
    EXPECT_FALSE(CreateFolders(file + "/sub"));
    EXPECT_FALSE(CreateFolders(""));

    std::filesystem::remove_all(root);
}

TEST(DataPaths, WriteFileAtomicallyReplacesWholeFilesOnly)
{
    char pattern[] = "/tmp/velora-write-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::string path = root / "table.json";
    const auto read = [](const std::string& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    // Sets mode 0600 between the two writes, so the check further down shows that a replacement
    // leaves the file readable by its owner alone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x')));
    EXPECT_EQ(read(path), std::string(100000, 'x'));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A target that cannot be replaced leaves no temporary file behind.
    std::filesystem::create_directory(root / "folder");
    // The first target is an existing folder and the second lies in a folder that does not exist,
    // so both writes must report failure.
    EXPECT_FALSE(WriteFileAtomically(root / "folder", "data"));
    EXPECT_FALSE(WriteFileAtomically(root / "missing" / "x", "data"));
    // The two entries are table.json and folder; a leftover temporary file would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 2);
    std::filesystem::remove_all(root);
}

} // namespace
