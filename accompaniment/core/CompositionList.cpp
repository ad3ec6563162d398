/*
 * Finds the composition files of one instrument and the names to show for them. InstrumentFolder
 * makes the path that ListCompositions can scan, and CompositionDisplayName shortens a path from
 * that list. File system errors shorten the list rather than throw.
 */
#include "accompaniment/core/CompositionList.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 3> kExtensions = {".vlc", ".vlp", ".tal"};

// The comparison includes the dot and is case-sensitive, so "a.vlc" passes and "a.VLC" does not.
bool HasCompositionExtension(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

} // namespace

std::string InstrumentFolder(const std::string& rootFolder, const std::string& instrumentName)
{
    return rootFolder + instrumentName + "/";
}

std::vector<std::string> ListCompositions(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // An error while reading ends the loop and keeps the paths found so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code typeError;
        // Folders are skipped, and so is anything that is not a file, such as a broken link.
        if (entry.is_regular_file(typeError) && HasCompositionExtension(entry.path()))
            paths.push_back(entry.path().string());
    }
    // Directory iteration has no guaranteed order.
    std::ranges::sort(paths);
    return paths;
}

std::string CompositionDisplayName(const std::string& path) { return std::filesystem::path(path).stem().string(); }
