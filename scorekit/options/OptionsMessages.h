#pragma once
// What both programs' options files share: the message for a damaged file and the atomic write with
// its failure message.

#include <cstdint>
#include <string>
#include <vector>

// "%1 is an invalid Velora options file. ..." (42121, information icon).
void ShowInvalidOptionsFile(const std::string& path);

// Writes the file atomically, creating its folder first. On failure shows "An error occurred while
// saving general options: %1" (42106, warning icon) with the system's text and returns false.
bool WriteOptionsFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
