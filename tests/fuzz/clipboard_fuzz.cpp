// Clipboard payloads come from whatever another program put on the clipboard under our format names.
// Decodes arbitrary bytes as a list of notes, of music parts and of tracks. Whatever decodes must encode
// again, and that encoding must decode to the same bytes once more.
#include "tests/fuzz/FuzzSupport.h"
#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/xferlib/ObjectListPayload.h"
#include "scorekit/model/Note.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/model/Track.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

template <typename T>
void DecodeAs(std::span<const std::uint8_t> bytes)
{
    const auto objects = DecodeObjectList<T>(bytes);
    if (!objects)
        return;
    std::vector<const CObject*> list;
    for (const auto& object : *objects)
        list.push_back(object.get());
    const auto encoded = EncodeObjectList(list);
    if (!encoded)
        std::abort();
    const auto again = DecodeObjectList<T>(*encoded);
    if (!again || again->size() != objects->size())
        std::abort();
    list.clear();
    for (const auto& object : *again)
        list.push_back(object.get());
    if (EncodeObjectList(list) != encoded)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing(FuzzNeeds::MessagesAndInstruments);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    DecodeAs<CNote>(bytes);
    DecodeAs<CTimedMusPart>(bytes);
    DecodeAs<CTrack>(bytes);
    return 0;
}
