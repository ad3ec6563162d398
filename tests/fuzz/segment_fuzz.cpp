// A segment is built from a temporary MIDI file the programs write, or from any MIDI file a user
// loads for rendering. Whatever the reader accepts must become a segment whose queries stay sane: a
// finite whole-measure length, beats that move forward, events found where they lie.

#include "scorekit/midi/SmfReader.h"
#include "soundeng/SegmentData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto song = ReadSmf(std::span(data, size));
    if (!song)
        return 0;
    const auto segment = SegmentData::FromSong(*song);
    if (!segment)
        return 0;
    const double length = segment->Length();
    if (!std::isfinite(length) || length < 0 || segment->DefaultLoopEnd() > length + 1e-6)
        std::abort();
    double tick = 0;
    for (int i = 0; i < 64 && tick <= length; ++i) {
        const BeatPosition beat = segment->NextBeat(tick, true);
        if (!(beat.tick > tick) || beat.beat < 0)
            std::abort();
        tick = beat.tick;
    }
    const auto events = segment->Events();
    const std::size_t first = segment->FirstEventAtOrAfter(length / 2);
    if (first > events.size())
        std::abort();
    return 0;
}
