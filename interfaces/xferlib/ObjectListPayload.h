#pragma once
// The clipboard payload of copied notes, music parts and tracks: an archive holding the object count
// and then each object with its class tag, exactly as object lists stand in the suite's files. The
// clipboard itself (formats, ownership) is the programs' business; this is the byte form they put there
// and take back.

#include "interfaces/framework/Archive.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The clipboard format names (also string resources 42071 to 42073).
inline constexpr std::string_view kNoteClipboardFormat = "VL note 1";
inline constexpr std::string_view kMusicPartClipboardFormat = "VL music part 1";
inline constexpr std::string_view kTrackClipboardFormat = "VL track 1";

// The payload of `objects` (which stay the caller's); nothing when an object is null or cannot be
// stored.
std::optional<std::vector<std::uint8_t>> EncodeObjectList(const std::vector<const CObject*>& objects);

// New copies of the objects in `payload`, owned by the caller; nothing when the payload is damaged in
// any way: an archive error, an object of a class other than `expected` (exactly that class, not one
// derived from it), or bytes left over after the last object.
std::optional<std::vector<std::unique_ptr<CObject>>> DecodeObjectList(std::span<const std::uint8_t> payload,
                                                                      const CRuntimeClass& expected);

// The same for a class T declared with VL_DECLARE_SERIAL.
template <typename T>
std::optional<std::vector<std::unique_ptr<T>>> DecodeObjectList(std::span<const std::uint8_t> payload)
{
    auto objects = DecodeObjectList(payload, T::classInfo);
    if (!objects)
        return std::nullopt;
    std::vector<std::unique_ptr<T>> typed;
    typed.reserve(objects->size());
    for (auto& object : *objects) // the class was checked while decoding
        typed.emplace_back(static_cast<T*>(object.release()));
    return typed;
}
