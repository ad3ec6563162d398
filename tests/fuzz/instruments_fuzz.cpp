// The instrument table is read from the user's own copy, which may hold anything. Loads arbitrary text
// as a table; whatever is accepted must hold the fixed instruments and survive being written and read
// back unchanged.
#include "interfaces/sharedtab/Instruments.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!LoadInstrumentsFromJson(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (const BYTE fixed : {7, 11, 12, 20, 21})
        if (FindInstrument(fixed) < 0)
            std::abort();
    const std::vector<INSTRUMENT> loaded(instruments().begin(), instruments().end());
    if (!LoadInstrumentsFromJson(InstrumentsToJson()) || !std::ranges::equal(instruments(), loaded))
        std::abort();
    return 0;
}
