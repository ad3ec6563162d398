#pragma once
// Whole-file reading for the suite's loaders, which parse files from memory. (Writing goes through
// WriteFileAtomically of the framework's DataPaths.)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of the file at `path`, or nothing with the system's text for the failure in `error`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::string& error);
