#include "SortEvents.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

namespace {

// Below this a plain insertion sort beats the radix passes and their buffer.
constexpr unsigned kSmallArray = 64;
// Three passes of 11 bits cover the 32-bit time.
constexpr unsigned kDigitBits = 11;
constexpr unsigned kPasses = 3;
constexpr std::uint32_t kBuckets = 1u << kDigitBits;

std::uint32_t Digit(std::uint32_t time, unsigned pass) { return (time >> (pass * kDigitBits)) & (kBuckets - 1); }

// Note-offs sound before everything else of their tick: a note that ends where another note of the
// same key begins must not cut that note off.
bool IsNoteOff(const MidiEvent& e)
{
    const std::uint8_t kind = e.status & 0xF0;
    return kind == 0x80 || (kind == 0x90 && e.data2 == 0);
}

bool Before(const MidiEvent& a, const MidiEvent& b)
{
    return a.time < b.time || (a.time == b.time && IsNoteOff(a) && !IsNoteOff(b));
}

void InsertionSort(MidiEvent* events, unsigned count)
{
    for (unsigned i = 1; i < count; ++i) {
        const MidiEvent event = events[i];
        unsigned j = i;
        for (; j > 0 && Before(event, events[j - 1]); --j)
            events[j] = events[j - 1];
        events[j] = event;
    }
}

} // namespace

void SortEvents(MidiEvent* events, unsigned count)
{
    if (count < 2 || std::is_sorted(events, events + count, Before))
        return;
    if (count < kSmallArray) {
        InsertionSort(events, count);
        return;
    }
    std::unique_ptr<MidiEvent[]> buffer(new (std::nothrow) MidiEvent[count]);
    if (!buffer) {
        std::stable_sort(events, events + count, Before); // copes with a shortage of memory itself
        return;
    }

    // First the note-offs ahead of the rest, keeping order within each; the time passes below are
    // stable, so this order survives among events of equal time.
    const auto offs = static_cast<unsigned>(std::count_if(events, events + count, IsNoteOff));
    if (offs != 0 && offs != count) {
        unsigned nextOff = 0;
        unsigned nextOther = offs;
        for (unsigned i = 0; i < count; ++i)
            buffer[IsNoteOff(events[i]) ? nextOff++ : nextOther++] = events[i];
        std::copy(buffer.get(), buffer.get() + count, events);
    }

    // Least significant digit first; each pass is a stable counting scatter, and a pass whose digit is
    // the same for every event is skipped.
    std::array<std::array<unsigned, kBuckets>, kPasses> counts{};
    for (unsigned i = 0; i < count; ++i)
        for (unsigned pass = 0; pass < kPasses; ++pass)
            ++counts[pass][Digit(events[i].time, pass)];

    MidiEvent* from = events;
    MidiEvent* to = buffer.get();
    for (unsigned pass = 0; pass < kPasses; ++pass) {
        auto& offsets = counts[pass];
        if (offsets[Digit(from[0].time, pass)] == count)
            continue;
        unsigned sum = 0;
        for (unsigned& bucket : offsets)
            sum += std::exchange(bucket, sum);
        for (unsigned i = 0; i < count; ++i)
            to[offsets[Digit(from[i].time, pass)]++] = from[i];
        std::swap(from, to);
    }
    if (from != events)
        std::copy(from, from + count, events);
}
