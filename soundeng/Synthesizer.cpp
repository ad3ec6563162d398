#include "soundeng/Synthesizer.h"

#include "soundeng/EngineTypes.h"

#include <fluidsynth.h>

#include <stdexcept>
#include <thread>

namespace {

// FluidSynth's default gain of 0.2 leaves the suite's instruments some 20 dB below full scale; at
// 0.8 a tabla theka with lehra and drone peaks near -8 dBFS, with room left for loud passages.
constexpr double kSynthGain = 0.8;

thread_local bool t_audioThread = false;
thread_local std::string t_lastError;

// FluidSynth's diagnostics: never printed; on a control thread the last error is kept for the message
// the engine shows, on the audio thread nothing is touched (no allocation, no I/O).
void OnFluidLog(int level, const char* message, void*)
{
    if (t_audioThread || (level != FLUID_ERR && level != FLUID_PANIC))
        return;
    t_lastError = message ? message : "";
}

void InstallLogFunctions()
{
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, OnFluidLog, nullptr);
}

} // namespace

// Holds the audio thread out of the synthesizer. Wait-free for the audio thread: it announces that it
// is inside before it looks at the request, and the control thread requests before it looks at the
// announcement, so at least one of them sees the other (sequentially consistent atomics).
class Synthesizer::Hold {
public:
    explicit Hold(Synthesizer& synth) : m_synth(synth)
    {
        m_synth.m_holdRequested.store(true);
        while (m_synth.m_audioInside.load())
            std::this_thread::yield();
    }
    ~Hold() { m_synth.m_holdRequested.store(false); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Synthesizer& m_synth;
};

Synthesizer::Synthesizer(const SynthSettings& settings)
    : m_sampleRate(settings.sampleRate), m_channels(settings.channelBlocks * kChannelsPerBlock)
{
    InstallLogFunctions();
    m_settings = new_fluid_settings();
    if (!m_settings)
        throw std::runtime_error("the synthesizer's settings cannot be created");
    fluid_settings_setnum(m_settings, "synth.sample-rate", settings.sampleRate);
    // Must be set before the synthesizer exists.
    fluid_settings_setint(m_settings, "synth.midi-channels", m_channels);
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    // FluidSynth's effects run in an OpenMP region that allocates on every call; the engine has its
    // own reverb (Reverb.h).
    fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    fluid_settings_setint(m_settings, "synth.polyphony", settings.polyphony);
    fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 0);
    fluid_settings_setnum(m_settings, "synth.gain", kSynthGain);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth) {
        delete_fluid_settings(m_settings);
        throw std::runtime_error("the synthesizer cannot be created");
    }
}

Synthesizer::~Synthesizer()
{
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

void Synthesizer::NoteOn(int channel, int key, int velocity) { fluid_synth_noteon(m_synth, channel, key, velocity); }

void Synthesizer::NoteOff(int channel, int key) { fluid_synth_noteoff(m_synth, channel, key); }

void Synthesizer::ControlChange(int channel, int controller, int value)
{
    fluid_synth_cc(m_synth, channel, controller, value);
}

void Synthesizer::PitchBend(int channel, int value) { fluid_synth_pitch_bend(m_synth, channel, value); }

void Synthesizer::ChannelPressure(int channel, int value) { fluid_synth_channel_pressure(m_synth, channel, value); }

void Synthesizer::KeyPressure(int channel, int key, int value)
{
    fluid_synth_key_pressure(m_synth, channel, key, value);
}

void Synthesizer::SelectPreset(int channel, const PresetRef& preset)
{
    fluid_synth_set_channel_type(m_synth, channel, preset.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    if (preset.IsValid())
        fluid_synth_program_select(m_synth, channel, preset.sampleSet, preset.bank, preset.program);
    else
        fluid_synth_unset_program(m_synth, channel);
}

void Synthesizer::Render(float* left, float* right, int frames)
{
    fluid_synth_write_float(m_synth, frames, left, 0, 1, right, 0, 1);
}

int Synthesizer::ActiveVoices() const { return fluid_synth_get_active_voice_count(m_synth); }

bool Synthesizer::EnterAudio()
{
    m_audioInside.store(true);
    if (m_holdRequested.load()) {
        m_audioInside.store(false);
        return false;
    }
    return true;
}

void Synthesizer::LeaveAudio() { m_audioInside.store(false); }

int Synthesizer::LoadSampleSet(const std::string& path, std::string* error)
{
    Hold hold(*this);
    t_lastError.clear();
    const int id = fluid_synth_sfload(m_synth, path.c_str(), 0);
    if (id == FLUID_FAILED) {
        if (error)
            *error = t_lastError.empty() ? "the file cannot be read as a SoundFont" : t_lastError;
        return -1;
    }
    return id;
}

bool Synthesizer::HasPreset(int sampleSet, int bank, int program)
{
    Hold hold(*this);
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(m_synth, sampleSet);
    return font && fluid_sfont_get_preset(font, bank, program) != nullptr;
}

void Synthesizer::UnloadSampleSet(int sampleSet)
{
    Hold hold(*this);
    for (int channel = 0; channel < m_channels; ++channel) {
        int font = -1;
        int bank = 0;
        int program = 0;
        if (fluid_synth_get_program(m_synth, channel, &font, &bank, &program) == FLUID_OK && font == sampleSet)
            fluid_synth_unset_program(m_synth, channel);
    }
    fluid_synth_sfunload(m_synth, sampleSet, 0);
}

int Synthesizer::ActiveVoicesNow()
{
    Hold hold(*this);
    return fluid_synth_get_active_voice_count(m_synth);
}

void Synthesizer::SelectPresetHeld(int channel, const PresetRef& preset)
{
    Hold hold(*this);
    SelectPreset(channel, preset);
}

PresetRef Synthesizer::ChannelPreset(int channel)
{
    Hold hold(*this);
    PresetRef preset;
    if (fluid_synth_get_program(m_synth, channel, &preset.sampleSet, &preset.bank, &preset.program) != FLUID_OK ||
        !fluid_synth_get_channel_preset(m_synth, channel))
        return {};
    preset.drums = preset.bank == 128;
    return preset;
}

void Synthesizer::SetRendering(bool rendering) { t_audioThread = rendering; }
