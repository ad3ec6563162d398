/*
 * Renders notes and pitch bends offline through FluidSynth into one mono buffer. The constructor
 * configures and creates a synthesizer with one loaded sound font, which PresetName and Render
 * then use until the destructor frees it. Render turns its input into one time-ordered event list
 * and alternates between sending due events and synthesizing up to the next one. It resets the
 * synthesizer first, so calls can follow one another in any order.
 */
#include "gallery/FluidRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

FluidRender::FluidRender(const std::string& soundFont, bool effects, double sampleRate) : m_sampleRate(sampleRate) {
    // The settings are filled in before the synthesizer is created from them, as it takes its
    // sample rate from them at that point.
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(m_settings, "synth.reverb.active", effects ? 1 : 0);
    fluid_settings_setint(m_settings, "synth.chorus.active", effects ? 1 : 0);
    fluid_settings_setnum(m_settings, "synth.gain", 0.5);
    fluid_settings_setint(m_settings, "synth.polyphony", 256);
    m_synth = new_fluid_synth(m_settings);
    if (m_synth) m_fontId = fluid_synth_sfload(m_synth, soundFont.c_str(), 0);
    // A destructor does not run for an object whose constructor throws, so both handles are
    // released here, the synthesizer before the settings it uses.
    if (!m_synth || m_fontId == FLUID_FAILED) {
        if (m_synth) delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
        throw std::runtime_error("FluidSynth cannot load " + soundFont);
    }
}

FluidRender::~FluidRender() {
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

std::string FluidRender::PresetName(int bank, int program) const {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(m_synth, m_fontId);
    fluid_preset_t* preset = font ? fluid_sfont_get_preset(font, bank, program) : nullptr;
    return preset ? fluid_preset_get_name(preset) : "";
}

std::vector<float> FluidRender::Render(int bank, int program, const std::vector<PlayedNote>& notes, double seconds,
                                       const std::vector<PitchBend>& bends) {
    struct Event {
        std::size_t frame;
        int kind;  // 0 note off, 1 bend, 2 note on: offs first at equal times
        int a, b;
    };
    std::vector<Event> events;
    auto frameOf = [this](double t) { return static_cast<std::size_t>(std::max(0.0, t) * m_sampleRate); };
    for (const PlayedNote& n : notes) {
        events.push_back({frameOf(n.start), 2, n.note, n.velocity});
        events.push_back({frameOf(n.start + n.duration), 0, n.note, 0});
    }
    // Maps -2..+2 semitones to the 14-bit MIDI bend values: -2 gives 1, 0 gives the centre 8192
    // and +2 gives 16383. Larger bends are clamped.
    for (const PitchBend& b : bends)
        events.push_back({frameOf(b.time), 1, static_cast<int>(std::lround(8192 + 8191 * std::clamp(b.semitones / 2.0, -1.0, 1.0))), 0});
    // At the same frame a note off has to precede a note on, or the end of one stroke would cut
    // off a repeat of the same note. A bend comes before the note on so that the note starts at
    // the bent pitch.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return x.frame != y.frame ? x.frame < y.frame : x.kind < y.kind;
    });

    // Has to come before the channel setup, which a reset would undo.
    fluid_synth_system_reset(m_synth);
    fluid_synth_set_channel_type(m_synth, 0, CHANNEL_TYPE_MELODIC);
    fluid_synth_program_select(m_synth, 0, m_fontId, bank, program);
    const std::size_t total = frameOf(seconds);
    std::vector<float> left(total), right(total), mono(total);
    std::size_t at = 0, next = 0;
    while (at < total) {
        while (next < events.size() && events[next].frame <= at) {
            const Event& e = events[next++];
            if (e.kind == 2) fluid_synth_noteon(m_synth, 0, e.a, e.b);
            else if (e.kind == 0) fluid_synth_noteoff(m_synth, 0, e.a);
            else fluid_synth_pitch_bend(m_synth, 0, e.a);
        }
        // Stops at the next event or at the end of the buffer. The at + 1 guarantees progress, and
        // events at or past the end are not sent.
        const std::size_t until = std::min(total, next < events.size() ? std::max(events[next].frame, at + 1) : total);
        const int frames = static_cast<int>(until - at);
        fluid_synth_write_float(m_synth, frames, left.data() + at, 0, 1, right.data() + at, 0, 1);
        at = until;
    }
    for (std::size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}
