#pragma once
// The composer's settings and their options file, "VLOpt.opt" in the user's config folder. A missing,
// foreign or damaged file brings back the defaults and never stops the program.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A colour as the options file stores it: red in the low byte, then green, then blue.
constexpr std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8u) |
           (static_cast<std::uint32_t>(blue) << 16u);
}

struct ComposerOptions {
    static constexpr std::uint32_t kVersion = 107;
    static constexpr std::uint32_t kVersionWithoutPartsFolder = 106;
    static constexpr int kColumnKinds = 8;
    static constexpr int kColors = 10;
    static constexpr int kMinHorizontalZoom = 20;
    static constexpr int kMaxHorizontalZoom = 200;
    static constexpr int kMinVerticalZoom = 10;
    static constexpr int kMaxVerticalZoom = 40;

    // Every setting at its default; the parts folder is the one given.
    explicit ComposerOptions(std::string defaultPartsFolder);

    // Whether the track table shows column kind 1..8.
    std::int32_t& ColumnVisible(int kind) { return m_columnVisible[static_cast<std::size_t>(kind - 1)]; }
    std::int32_t ColumnVisible(int kind) const { return m_columnVisible[static_cast<std::size_t>(kind - 1)]; }

    std::array<std::int32_t, kColumnKinds> m_columnVisible; // index = column kind - 1
    std::array<std::uint32_t, kColors> m_colors;
    std::int32_t m_cursorStepSlow = 768;
    std::int32_t m_cursorStepFast = 3072;
    std::int32_t m_noteStretchStep = 192;
    std::int32_t m_noteSlideStep = 768;
    std::int32_t m_partStretchStep = 192;
    std::int32_t m_partSlideStep = 768;
    float m_defaultNoteBeats = 1.0f;
    std::int32_t m_audition = 1;
    std::uint8_t m_auditionVelocity = 64;
    std::string m_defaultCompany = "Your company name";
    std::string m_defaultAuthor = "Your name";
    std::string m_defaultCopyright;
    std::int32_t m_showTooltips = 1;
    std::string m_partsFolder;
    std::int32_t m_useReverb = 0;
    std::int32_t m_horizontalZoom = 40; // pixels per beat
    std::int32_t m_verticalZoom = 16;   // row height of the piano roll in pixels
};

// Reads the options file at `path`. A file that cannot be opened, has no valid header or is of a
// version other than 106 and 107 gives the defaults silently; a damaged one gives them after message
// 42121. `defaultPartsFolder` is the default of the parts folder, which also replaces an empty one.
ComposerOptions LoadComposerOptions(const std::string& path, const std::string& defaultPartsFolder);
// The same for the file's bytes; `path` only names the file in the message.
ComposerOptions ParseComposerOptions(std::span<const std::uint8_t> bytes, const std::string& path,
                                     const std::string& defaultPartsFolder);

// Writes the options file at `path` (version 107), creating its folder when needed. On failure shows
// message 42106 with the system's text and returns false.
bool SaveComposerOptions(const std::string& path, const ComposerOptions& options);
std::vector<std::uint8_t> SerializeComposerOptions(const ComposerOptions& options);
