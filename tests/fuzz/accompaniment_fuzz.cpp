// Accompaniment files are picked by the user from anywhere. Reads arbitrary bytes as the player opens
// them; a file that is refused leaves the accompaniment untouched, and one that loads must write the
// bytes it reads back to the same accompaniment.
#include "tests/fuzz/FuzzSupport.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing(FuzzNeeds::Messages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AccompanimentDocument doc("/");
    const std::vector<std::uint8_t> fresh = doc.Serialize();
    if (!doc.Parse(std::span<const std::uint8_t>(data, size), "fuzz.vla", "/")) {
        if (doc.Serialize() != fresh)
            std::abort();
        return 0;
    }
    if (doc.m_channels.size() != AccompanimentDocument::kChannels)
        std::abort();
    const std::vector<std::uint8_t> saved = doc.Serialize();
    AccompanimentDocument again("/");
    if (!again.Parse(saved, "fuzz.vla", "/") || again.Serialize() != saved)
        std::abort();
    return 0;
}
