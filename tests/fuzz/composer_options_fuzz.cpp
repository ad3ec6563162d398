// The composer's options file sits in the user's config folder, where anything may have replaced it.
// Reads arbitrary bytes as the composer does; whatever comes out must write a file that reads back to
// the same settings.
#include "tests/fuzz/FuzzSupport.h"
#include "scorekit/options/ComposerOptions.h"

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
    const ComposerOptions options = ParseComposerOptions(std::span<const std::uint8_t>(data, size), "VLOpt.opt", "/parts/");
    const std::vector<std::uint8_t> saved = SerializeComposerOptions(options);
    if (SerializeComposerOptions(ParseComposerOptions(saved, "VLOpt.opt", "/parts/")) != saved)
        std::abort();
    return 0;
}
