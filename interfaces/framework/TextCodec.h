#pragma once
// Conversions between the UTF-8 text the program holds and the encodings of the archive: the
// Windows-1252 single-byte code page and UTF-16LE.

#include <optional>
#include <string>
#include <string_view>

namespace TextCodec {
// The Windows-1252 bytes of `utf8`, or nothing when the text holds a character the code page lacks.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-16LE bytes (two per code unit). Invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
} // namespace TextCodec
