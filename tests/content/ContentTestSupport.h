#pragma once
// Helpers of the content tests: the source library, scratch folders and small source files.

#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/Instruments.h"
#include "tools/contentgen/ContentLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace content_test {

inline std::filesystem::path SourcesFolder() { return VELORA_CONTENT_SOURCES; }
inline std::filesystem::path DataFolder() { return BundledDataDir(); }

// The library of the project's own sources, read once (the instrument table loaded with it).
inline const ContentLibrary& Library()
{
    static const ContentLibrary library = [] {
        EXPECT_TRUE(LoadInstruments());
        return ContentLibrary::Load(SourcesFolder());
    }();
    return library;
}

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("velora-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes `text` to the file `name` in the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

private:
    std::filesystem::path m_path;
};

} // namespace content_test
