#pragma once
// The accompaniment player's options and their file, "Sangat.opt" in the user's config folder.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PlayerOptions {
    static constexpr std::uint32_t kVersion = 108;

    // Defaults: the flag set and the given root folder.
    explicit PlayerOptions(std::string defaultRootFolder) : m_defaultRootFolder(std::move(defaultRootFolder)) {}

    std::int32_t m_optionFlag = 1;    // kept in the file only; it has no effect
    std::string m_defaultRootFolder;  // root folder of a new accompaniment
};

// Reads the options file at `path`. A file that cannot be opened, or whose valid header is of another
// version (for example the composer's), gives the defaults silently; an invalid header or damaged
// content gives them after message 42121. `defaultRootFolder` is the default of the root folder.
PlayerOptions LoadPlayerOptions(const std::string& path, const std::string& defaultRootFolder);
// The same for the file's bytes; `path` only names the file in the message.
PlayerOptions ParsePlayerOptions(std::span<const std::uint8_t> bytes, const std::string& path,
                                 const std::string& defaultRootFolder);

// Writes the options file at `path` (version 108), creating its folder when needed. On failure shows
// message 42106 with the system's text and returns false.
bool SavePlayerOptions(const std::string& path, const PlayerOptions& options);
std::vector<std::uint8_t> SerializePlayerOptions(const PlayerOptions& options);
