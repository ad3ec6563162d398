#pragma once
// The variable-length quantities of Standard MIDI Files: seven bits a byte, most significant first,
// every byte but the last with its top bit set, at most four bytes.

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF;

inline void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    int count = 0;
    do {
        bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(bytes[--count] | 0x80));
    out.push_back(bytes[0]);
}
