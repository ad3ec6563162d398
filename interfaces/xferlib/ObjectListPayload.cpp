/*
 * Turns a list of objects into archive bytes and back: a count, then each object in list order.
 * Both directions work on local containers and catch ArchiveError, so a caller gets a complete
 * result or nothing.
 */
#include "ObjectListPayload.h"

#include <algorithm>

std::optional<std::vector<std::uint8_t>> EncodeObjectList(const std::vector<const CObject*>& objects)
{
    // Checked before storing starts, so a null entry refuses the whole list.
    if (std::ranges::find(objects, nullptr) != objects.end())
        return std::nullopt;
    std::vector<std::uint8_t> payload;
    try {
        CArchive ar = CArchive::ForStoring(payload);
        ar.WriteCount(objects.size());
        for (const CObject* object : objects)
            ar.WriteObject(object);
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
    return payload;
}

std::optional<std::vector<std::unique_ptr<CObject>>> DecodeObjectList(std::span<const std::uint8_t> payload,
                                                                      const CRuntimeClass& expected)
{
    // Owns the objects read so far; an early return frees them.
    std::vector<std::unique_ptr<CObject>> objects;
    try {
        CArchive ar = CArchive::ForLoading(payload);
        const std::size_t count = ar.ReadCount(2); // every object takes at least its 2-byte class tag
        objects.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object = ar.ReadAnyObject();
            // Class records are compared by address; this exact match is what the typed overload's
            // static_cast depends on.
            if (object->GetRuntimeClass() != &expected)
                return std::nullopt;
            objects.push_back(std::move(object));
        }
        if (ar.Remaining() != 0)
            return std::nullopt;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
    return objects;
}
