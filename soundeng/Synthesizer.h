#pragma once
// The program's one FluidSynth synthesizer.
//
// FluidSynth's own locking is switched off: the audio thread alone drives the synthesizer (notes,
// controllers, presets, rendering) without taking any lock. The few things only the control thread
// can do — reading sample sets from disk and letting them go — happen while the audio thread is held
// out through a wait-free gate: the audio thread never waits on it, it renders silence for the
// callbacks that find it closed.

#include <atomic>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

struct SynthSettings {
    double sampleRate = 44100.0;
    int channelBlocks = 3; // 16 channels each
    int polyphony = 256;
};

// A preset the audio thread can select by value.
struct PresetRef {
    int sampleSet = -1; // FluidSynth's SoundFont id; -1: none (the channel stays silent)
    int bank = 0;
    int program = 0;
    bool drums = false;

    bool IsValid() const { return sampleSet >= 0; }
};

class Synthesizer {
public:
    explicit Synthesizer(const SynthSettings& settings);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    double SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }

    // --- audio thread (or the control thread while no audio thread runs) ---
    void NoteOn(int channel, int key, int velocity);
    void NoteOff(int channel, int key);
    void ControlChange(int channel, int controller, int value);
    void PitchBend(int channel, int value);
    void ChannelPressure(int channel, int value);
    void KeyPressure(int channel, int key, int value);
    // Sets the channel's type (drums or melodic) and selects the preset, or silences the channel.
    void SelectPreset(int channel, const PresetRef& preset);
    // Renders `frames` frames, a whole number of blocks.
    void Render(float* left, float* right, int frames);
    int ActiveVoices() const;

    // The audio thread calls Enter before touching the synthesizer in a callback and Leave after.
    // Enter fails while the control thread holds the gate; the callback then renders silence.
    bool EnterAudio();
    void LeaveAudio();

    // --- control thread; each holds the audio thread out for its duration ---
    // FluidSynth's id of the loaded SoundFont, or -1 with the reason in `error`.
    int LoadSampleSet(const std::string& path, std::string* error);
    bool HasPreset(int sampleSet, int bank, int program);
    // Frees a SoundFont; only call it while no voice sounds from it (channels that still select
    // one of its presets go silent).
    void UnloadSampleSet(int sampleSet);
    int ActiveVoicesNow();
    // Selects a preset from the control thread (set-up before the audio starts, or held).
    void SelectPresetHeld(int channel, const PresetRef& preset);
    // The preset a channel sounds with now; invalid when it is silent.
    PresetRef ChannelPreset(int channel);

    // Marks the calling thread as rendering (or no longer): FluidSynth's diagnostics are dropped
    // while it renders.
    static void SetRendering(bool rendering);

private:
    class Hold;

    _fluid_synth_t* m_synth = nullptr;
    struct _fluid_hashtable_t* m_settings = nullptr;
    double m_sampleRate;
    int m_channels;
    std::atomic<bool> m_holdRequested{false};
    std::atomic<bool> m_audioInside{false};
};
