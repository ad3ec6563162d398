#pragma once
// Reading the suite's files as the programs read them, for the subcommands.

#include "scorekit/document/CompositionFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class FileKind { kComposition, kTaal, kAccompaniment, kComposerOptions, kPlayerOptions };

// The kind of the file: options files by their names, the others by their header's version. Shows
// "%1 is not a valid Velora file" and returns nothing for a file of no kind of the suite.
std::optional<FileKind> IdentifyFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The bytes of the file, or nothing after printing the system's reason.
std::optional<std::vector<std::uint8_t>> ReadFileOrReport(const std::string& path);

// A composition, music-part or taal file as the composer reads it, or nothing after message 42038.
std::optional<Composition> LoadCompositionOrReport(const std::string& path);
std::optional<Composition> ParseCompositionOrReport(const std::string& path, const std::vector<std::uint8_t>& bytes);
