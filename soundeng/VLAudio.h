#pragma once
// The composer's audio engine: three performances (0 ordinary tracks at the main tempo, 1 tanpura
// tracks at the tanpura tempo, 2 live: instrument selection, audition and the time base of MIDI
// capture) on performance p's synthesizer channels 16p..16p+15, MIDI input, and the output gain.

#include "soundeng/EngineTypes.h"
#include "soundeng/MidiInput.h"
#include "soundeng/Performance.h"
#include "soundeng/SoundEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVLAudio {
public:
    // `reverb` 0 or 1, the composer's option; it overrides settings.reverb.
    explicit CVLAudio(int reverb, EngineSettings settings = {});
    ~CVLAudio();
    CVLAudio(const CVLAudio&) = delete;
    CVLAudio& operator=(const CVLAudio&) = delete;

    // Never null (an index out of range gives the live performance).
    CVLPerformance* GetPerformance(int index);

    // Nonzero while performance 0 or 1 plays (from Play until it stops or ends).
    int IsPlaying() const;
    void PauseAll();
    void ResumeAll();
    void StopAll();
    // Volume 0..127 of the segment with that ordinal number, at once, on performances 0 and 1.
    void SetTrackVolume(int ordinal, int volume);
    // The bendSpan that tracks write their pitch bends with: twice the synthesizer's pitch-bend
    // range in semitones (2).
    int GetPBRange() const { return 4; }

    // MIDI input.
    int GetNumPorts(int* count, int = 0);
    int PortEnumeration(int index, INFOPORT* port);
    int SelectInputPort(const INFOPORT* port);
    int StartMidiCapture();
    int StopMidiCapture();
    const std::vector<MIDI_IN_MESSAGE>& GetRxMidi();
    CVLInputPort* GetMidiInputPort() { return m_input.Selected(); }
    CCaptureBuffer* GetCaptureBuffer() { return &m_input.Buffer(); }
    // A port that a test feeds; it is listed after the desktop's ports.
    TestMidiInput* AddTestInputPort(const std::string& name) { return m_input.AddTestPort(name); }
    // Set by the transport bar when an input port could be selected.
    std::int32_t m_inputAvailable = 0;

    // The program's own output gain (never the system mixer), in the units of CVolumeOutMaster.
    void SetOutputVolume(int volume);
    int GetOutputVolume() const { return m_outputVolume; }

    // Offline engines (settings.output "offline"): renders the next frames.
    void Render(float* left, float* right, int frames) { m_engine.RenderOffline(left, right, frames); }
    SoundEngine& Engine() { return m_engine; }

    static constexpr int kMaxOutputVolume = 65535;

private:
    SoundEngine m_engine;
    std::array<std::unique_ptr<CVLPerformance>, 3> m_performances;
    MidiInputHub m_input;
    int m_outputVolume = kMaxOutputVolume;
};

// The program's master output volume, in mixer-like units from GetMinimalVolume() to
// GetMaximalVolume().
class CVolumeOutMaster {
public:
    explicit CVolumeOutMaster(CVLAudio& audio) : m_audio(audio) {}
    int GetMinimalVolume() const { return 0; }
    int GetMaximalVolume() const { return CVLAudio::kMaxOutputVolume; }
    int GetCurrentVolume() const { return m_audio.GetOutputVolume(); }
    void SetCurrentVolume(int value) { m_audio.SetOutputVolume(value); }

private:
    CVLAudio& m_audio;
};
