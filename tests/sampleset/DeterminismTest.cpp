// Generation is repeatable: the generator run again, on another number of threads, writes the same
// bytes as the build did.

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SampleSetFixture.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Generation, RunningTheGeneratorAgainWritesTheSameBytes) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("velora-sfgen-" + std::to_string(::getpid()));
    const std::string command = std::string("'") + SFGEN_PROGRAM + "' --threads 3 --table '" + VELORA_INSTRUMENT_TABLE + "' --out '" +
                                out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        const std::filesystem::path built = std::filesystem::path(VELORA_SAMPLES_DIR) / entry.path().filename();
        EXPECT_TRUE(Contents(entry.path()) == Contents(built)) << entry.path().filename() << " differs from the build's";
    }
    EXPECT_EQ(files, SetInstruments().size() + 1);  // the set and one note information file per instrument
    std::filesystem::remove_all(out);
}
