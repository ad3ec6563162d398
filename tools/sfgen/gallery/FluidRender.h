#pragma once
// Plays the sample set through FluidSynth offline, as the suite's engine will: a preset selected on a
// melodic channel, notes and pitch bends at given times, rendered to a mono signal.

#include <string>
#include <vector>

// The library's own handle types, declared as its header declares them.
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

struct PlayedNote {
    double start;  // seconds
    double duration;
    int note;
    int velocity = 127;
};

struct PitchBend {
    double time;
    double semitones;  // within the default range of +-2
};

class FluidRender {
public:
    // Loads `soundFont`; with `effects` off, reverb and chorus stay silent (for measurements).
    // Throws std::runtime_error when the file does not load.
    FluidRender(const std::string& soundFont, bool effects, double sampleRate = 44100.0);
    ~FluidRender();
    FluidRender(const FluidRender&) = delete;
    FluidRender& operator=(const FluidRender&) = delete;

    // The name of the preset at bank/program, empty when there is none.
    std::string PresetName(int bank, int program) const;
    // Renders `seconds` of the notes on one channel playing bank/program.
    std::vector<float> Render(int bank, int program, const std::vector<PlayedNote>& notes, double seconds,
                              const std::vector<PitchBend>& bends = {});
    double SampleRate() const { return m_sampleRate; }

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    int m_fontId = -1;
    double m_sampleRate;
};
