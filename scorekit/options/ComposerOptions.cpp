/*
 * Turns the composer's settings into the bytes of their options file and back. Loading reads the
 * whole file, tests the header, then fills a copy of the defaults and checks it, so a caller gets
 * either a complete checked set or plain defaults. Reading and writing share one routine that
 * lists the values in file order, which keeps both directions on the same layout. Saving builds
 * all bytes in memory before handing them to the options writer.
 */
#include "scorekit/options/ComposerOptions.h"

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/document/FileIO.h"
#include "scorekit/info/VLFileInfo.h"
#include "scorekit/options/OptionsMessages.h"

#include <cmath>

namespace {

// The file stores the column flags in this order of column kinds.
constexpr int kStoredColumnOrder[ComposerOptions::kColumnKinds] = {2, 5, 4, 6, 1, 7, 8, 3};

// Each colour packs with red lowest: MakeColor(255, 128, 0) is 255 + 128 * 256 = 33023.
constexpr std::array<std::uint32_t, ComposerOptions::kColors> kDefaultColors = {
    MakeColor(0, 255, 0),     MakeColor(255, 0, 255),   MakeColor(0, 0, 255),   MakeColor(255, 128, 0),
    MakeColor(192, 192, 192), MakeColor(192, 255, 192), MakeColor(0, 128, 0),   MakeColor(250, 223, 143),
    MakeColor(192, 255, 192), MakeColor(0, 128, 0),
};

// Writes or reads the values after the header, in the order of the file.
void ExchangeValues(CArchive& ar, ComposerOptions& options, bool withPartsFolder)
{
    // The first flag in the file belongs to column kind 2 and so lands at index 1 of the array.
    for (const int kind : kStoredColumnOrder)
        ar.Exchange(options.ColumnVisible(kind));
    for (std::uint32_t& color : options.m_colors)
        ar.Exchange(color);
    // The fast step precedes the slow one, the reverse of their declaration; swapping these lines
    // would exchange the two values of existing files.
    ar.Exchange(options.m_cursorStepFast);
    ar.Exchange(options.m_cursorStepSlow);
    ar.Exchange(options.m_noteStretchStep);
    ar.Exchange(options.m_noteSlideStep);
    ar.Exchange(options.m_partStretchStep);
    ar.Exchange(options.m_partSlideStep);
    ar.Exchange(options.m_defaultNoteBeats);
    ar.Exchange(options.m_audition);
    ar.Exchange(options.m_auditionVelocity);
    ar.Exchange(options.m_defaultCompany);
    ar.Exchange(options.m_defaultAuthor);
    ar.Exchange(options.m_defaultCopyright);
    ar.Exchange(options.m_showTooltips);
    // Version 106 has no folder here; reading one anyway would take the bytes of the reverb flag
    // and zooms for a string.
    if (withPartsFolder)
        ar.Exchange(options.m_partsFolder);
    ar.Exchange(options.m_useReverb);
    ar.Exchange(options.m_horizontalZoom);
    ar.Exchange(options.m_verticalZoom);
}

// Values the program cannot work with: zooms outside the ranges the views handle, a velocity above
// MIDI's, and a default note length that is not a positive number of beats.
void CheckValues(const ComposerOptions& options)
{
    if (options.m_horizontalZoom < ComposerOptions::kMinHorizontalZoom ||
        options.m_horizontalZoom > ComposerOptions::kMaxHorizontalZoom ||
        options.m_verticalZoom < ComposerOptions::kMinVerticalZoom ||
        options.m_verticalZoom > ComposerOptions::kMaxVerticalZoom)
        throw ArchiveError("zoom out of range");
    if (options.m_auditionVelocity > 127)
        throw ArchiveError("audition velocity out of range");
    // Infinity would pass the test against zero alone, hence the finite test.
    if (!(std::isfinite(options.m_defaultNoteBeats) && options.m_defaultNoteBeats > 0.0f))
        throw ArchiveError("default note length out of range");
}

} // namespace

ComposerOptions::ComposerOptions(std::string defaultPartsFolder)
    : m_colors(kDefaultColors), m_defaultCopyright(CVLFileInfo::DefaultCopyright()),
      m_partsFolder(std::move(defaultPartsFolder))
{
    // The array has no initializer of its own, so without this the flags would start
    // indeterminate.
    m_columnVisible.fill(1);
}

ComposerOptions ParseComposerOptions(std::span<const std::uint8_t> bytes, const std::string& path,
                                     const std::string& defaultPartsFolder)
{
    const ComposerOptions defaults(defaultPartsFolder);
    CArchive ar = CArchive::ForLoading(bytes);
    CVLFileHeader header;
    try {
        header.Serialize(ar);
    } catch (const ArchiveError&) {
        return defaults; // too short for a header: no options file of ours
    }
    if (!header.IsValid() || (header.version != ComposerOptions::kVersion &&
                              header.version != ComposerOptions::kVersionWithoutPartsFolder))
        return defaults;
    // Reading goes into a copy, so a failure halfway discards the values already read.
    ComposerOptions options = defaults;
    try {
        ExchangeValues(ar, options, header.version == ComposerOptions::kVersion);
        CheckValues(options);
    } catch (const ArchiveError&) {
        ShowInvalidOptionsFile(path);
        return defaults;
    }
    // After a version 106 file the folder already holds the default, because the exchange skipped
    // it; this catches an empty string stored by version 107.
    if (options.m_partsFolder.empty())
        options.m_partsFolder = defaultPartsFolder;
    return options;
}

ComposerOptions LoadComposerOptions(const std::string& path, const std::string& defaultPartsFolder)
{
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        return ComposerOptions(defaultPartsFolder);
    return ParseComposerOptions(*bytes, path, defaultPartsFolder);
}

std::vector<std::uint8_t> SerializeComposerOptions(const ComposerOptions& options)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    CVLFileHeader header(ComposerOptions::kVersion);
    header.Serialize(ar);
    ComposerOptions copy = options; // the exchange takes its values by reference
    // The folder is always written, as the 107 in the header promises, so settings loaded from a
    // 106 file are saved in the newer layout.
    ExchangeValues(ar, copy, true);
    return bytes;
}

bool SaveComposerOptions(const std::string& path, const ComposerOptions& options)
{
    return WriteOptionsFile(path, SerializeComposerOptions(options));
}
