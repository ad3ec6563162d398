/*
 * Turns a path, or bytes already read, into a file kind or a parsed composition. Failures are
 * reported here, so callers need only test for an empty optional: read errors go to stderr,
 * unsuitable contents to ShowMessage. LoadCompositionOrReport chains the reading and parsing
 * steps, while IdentifyFile works on bytes its caller has read.
 */
#include "SuiteFile.h"

#include "interfaces/framework/Messages.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"
#include "scorekit/document/FileIO.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int kNotAValidFile = 42038;
}

std::optional<std::vector<std::uint8_t>> ReadFileOrReport(const std::string& path)
{
    std::string error;
    auto bytes = ReadWholeFile(path, error);
    if (!bytes)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return bytes;
}

std::optional<FileKind> IdentifyFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string name = std::filesystem::path(path).filename().string();
    // Options files are recognised by their exact names before the header is tried, so their
    // contents play no part here.
    if (name == "VLOpt.opt")
        return FileKind::kComposerOptions;
    if (name == "Sangat.opt")
        return FileKind::kPlayerOptions;
    CVLFileHeader header;
    try {
        auto ar = CArchive::ForLoading(bytes);
        header.Serialize(ar);
    } catch (const ArchiveError&) {
        // A read that breaks off may already have filled some fields, so the magic is cleared
        // before the validity check looks at the header.
        header.magic = 0;
    }
    if (header.IsValid()) {
        // A valid header with a version none of these tests knows falls through to the message as
        // well.
        if (header.version == kTaalFileVersion)
            return FileKind::kTaal;
        if (IsCompositionVersion(header.version))
            return FileKind::kComposition;
        if (header.version == AccompanimentDocument::kVersion)
            return FileKind::kAccompaniment;
    }
    ShowMessage(kNotAValidFile, MessageIcon::Warning, MessageButtons::Ok, {path});
    return std::nullopt;
}

std::optional<Composition> ParseCompositionOrReport(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Tracks name their instruments, which must be known to load.
    LoadInstruments();
    try {
        return ReadComposition(bytes);
    } catch (const ArchiveError&) {
        ShowMessage(kNotAValidFile, MessageIcon::Warning, MessageButtons::Ok, {path});
        return std::nullopt;
    }
}

std::optional<Composition> LoadCompositionOrReport(const std::string& path)
{
    const auto bytes = ReadFileOrReport(path);
    if (!bytes)
        return std::nullopt;
    return ParseCompositionOrReport(path, *bytes);
}
