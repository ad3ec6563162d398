// The player's options file sits in the user's config folder, where anything may have replaced it.
// Reads arbitrary bytes as the player does; whatever comes out must write a file that reads back to the
// same options.
#include "tests/fuzz/FuzzSupport.h"
#include "scorekit/options/PlayerOptions.h"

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
    const PlayerOptions options = ParsePlayerOptions(std::span<const std::uint8_t>(data, size), "Sangat.opt", "/roots/");
    const std::vector<std::uint8_t> saved = SerializePlayerOptions(options);
    if (SerializePlayerOptions(ParsePlayerOptions(saved, "Sangat.opt", "/roots/")) != saved)
        std::abort();
    return 0;
}
