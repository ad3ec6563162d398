// The MIDI file reader under libFuzzer: any bytes must parse or fail cleanly, and whatever parses must
// write back and read again to the same events.

#include "scorekit/midi/SmfReader.h"
#include "scorekit/midi/SmfWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto song = ReadSmf(std::span(data, size));
    if (!song)
        return 0;

    std::vector<SmfTrackContent> tracks(song->tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        tracks[i].events = song->tracks[i].events;
    std::vector<std::uint8_t> written;
    try {
        written = EncodeSmf(tracks, {.format = song->format});
    } catch (const std::invalid_argument&) {
        return 0; // without the meta events between them, two events lie too far apart for one delta
    }
    const auto again = ReadSmf(written);
    if (!again || again->tracks.size() != song->tracks.size())
        std::abort();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& before = song->tracks[i].events;
        const auto& after = again->tracks[i].events;
        if (before.size() != after.size())
            std::abort();
        for (std::size_t k = 0; k < before.size(); ++k)
            if (before[k].time != after[k].time || before[k].status != after[k].status ||
                before[k].data1 != after[k].data1 || before[k].data2 != after[k].data2)
                std::abort();
    }
    return 0;
}
