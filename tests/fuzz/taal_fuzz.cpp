// Taal files come from another product. Reads arbitrary bytes as a taal file; a taal that loads must
// become a percussion track whose events can be made, and a composition that saves and loads again.
#include "tests/fuzz/FuzzSupport.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/document/CompositionFile.h"
#include "scorekit/taal/Taal.h"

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
    CArchive ar = CArchive::ForLoading(std::span<const std::uint8_t>(data, size));
    CTaal taal;
    try {
        CVLFileHeader header;
        header.Serialize(ar);
        if (!header.IsValid() || header.version != kTaalFileVersion)
            return 0;
        taal.Serialize(ar);
    } catch (const ArchiveError&) {
        return 0;
    }
    const Composition composition = CompositionFromTaal(taal);
    int count = 0;
    MidiEventArray events(composition.tracks[0]->CreateMidiEvents(count, 4));
    if (!events)
        std::abort();
    const std::vector<std::uint8_t> saved = WriteComposition(composition.info, composition.tracks);
    const Composition again = ReadComposition(saved); // throws, and so fails the run, when unloadable
    if (again.tracks.size() != 1 || again.tracks[0]->GetNumNotes() != composition.tracks[0]->GetNumNotes())
        std::abort();
    return 0;
}
