// Composition, music-part and taal files come from disk, mail and other programs. Reads arbitrary
// bytes as the composer opens them; whatever loads must save, and the saved file must load again and
// save to the same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/document/CompositionDocument.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing(FuzzNeeds::MessagesAndInstruments);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    CompositionDocument doc;
    if (doc.OpenBytes(bytes, "fuzz.vlc") != CompositionDocument::OpenResult::kLoaded) {
        if (doc.GetNumTracks() != 1)
            std::abort(); // a refused file leaves a new composition of one track
        return 0;
    }
    const std::vector<std::uint8_t> saved = WriteComposition(doc.GetInfo(), doc.GetTracks());
    const Composition again = ReadComposition(saved); // throws, and so fails the run, when unloadable
    if (WriteComposition(again.info, again.tracks) != saved)
        std::abort();
    return 0;
}
