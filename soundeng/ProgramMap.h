#pragma once
// Which preset each program number (instrument identifier) selects. The control thread fills an
// entry once the instrument's sample set is loaded; the audio thread reads entries when a segment or
// a live message changes a channel's program. One atomic word per entry, so no lock is needed.

#include "soundeng/Synthesizer.h"

#include <array>
#include <atomic>
#include <cstdint>

class ProgramMap {
public:
    static constexpr int kPrograms = 128;

    void Set(int program, const PresetRef& preset) { m_entries[Index(program)].store(Pack(preset)); }
    void Clear(int program) { m_entries[Index(program)].store(0); }
    PresetRef Get(int program) const { return Unpack(m_entries[Index(program)].load(std::memory_order_acquire)); }

private:
    static std::size_t Index(int program) { return static_cast<std::size_t>(program & 0x7F); }
    // bits 0..15 SoundFont id + 1 (0: none), 16..31 bank, 32..39 program, 40 drums
    static std::uint64_t Pack(const PresetRef& preset)
    {
        if (!preset.IsValid())
            return 0;
        return static_cast<std::uint64_t>((preset.sampleSet + 1) & 0xFFFF) |
               (static_cast<std::uint64_t>(preset.bank & 0xFFFF) << 16) |
               (static_cast<std::uint64_t>(preset.program & 0xFF) << 32) |
               (static_cast<std::uint64_t>(preset.drums ? 1 : 0) << 40);
    }
    static PresetRef Unpack(std::uint64_t word)
    {
        PresetRef preset;
        if ((word & 0xFFFF) == 0)
            return preset;
        preset.sampleSet = static_cast<int>(word & 0xFFFF) - 1;
        preset.bank = static_cast<int>((word >> 16) & 0xFFFF);
        preset.program = static_cast<int>((word >> 32) & 0xFF);
        preset.drums = ((word >> 40) & 1) != 0;
        return preset;
    }

    std::array<std::atomic<std::uint64_t>, kPrograms> m_entries{};
};
