/*
 * Checks that a PrivateTempFolder has mode 0700 while its object lives, and that leaving the block
 * removes it along with the file and subfolder put inside.
 */
#include "interfaces/framework/PrivateTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

TEST(PrivateTempFolder, IsTheUsersAloneAndGoesWithItsFiles)
{
    std::string path;
    {
        PrivateTempFolder temp("velora-");
        // Copied out because temp no longer exists when the last check runs.
        path = temp.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '/');
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        std::ofstream(path + "~velora0.tmp") << "MThd";
        std::filesystem::create_directory(path + "nested");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
