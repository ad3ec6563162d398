#pragma once
// One running engine as the control thread sees it: the synthesizer, the instruments, the real-time
// core and its clock, and the bookkeeping that lets segments be freed safely (on the control thread,
// once the audio thread has let go of them). CVLAudio and CMusicManager each own one.

#include "soundeng/AudioOutput.h"
#include "soundeng/EngineCore.h"
#include "soundeng/InstrumentBank.h"
#include "soundeng/Synthesizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct EngineSettings {
    // "auto" (the desktop's audio system, else the silent clock), a FluidSynth driver name
    // ("pulseaudio", "jack", "alsa", ...), "silent" (the silent real-time clock) or "offline" (no
    // clock: the caller renders). The environment variable VELORA_AUDIO_OUTPUT overrides "auto".
    std::string output = "auto";
    double sampleRate = 44100.0;
    bool reverb = true;
    InstrumentBankSettings instruments{{}, DefaultFallbackSoundFonts()};
    // The instrument every channel starts with; negative: none (the channels start silent).
    int defaultInstrument = 12;
};

class SoundEngine {
public:
    SoundEngine(const EngineSettings& settings, EngineLayout layout);
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    EngineCore& Core() { return *m_core; }
    const EngineCore& Core() const { return *m_core; }
    InstrumentBank& Instruments() { return m_instruments; }
    Synthesizer& Synth() { return m_synth; }
    const EngineLayout& Layout() const { return m_core->Layout(); }

    bool IsOffline() const { return !m_output; }
    // "offline", "silent" or the driver's name.
    std::string OutputName() const { return m_output ? m_output->Name() : "offline"; }

    // Sends a request; false when the queue is full.
    bool Send(const Command& command);
    // Starts one segment state; the engine keeps the segment alive until the audio thread is done.
    bool SendStart(int performance, SegmentStart start, const std::shared_ptr<const SegmentData>& data);
    // Starts several states of a performance in the same block.
    bool SendPlan(int performance, std::vector<std::pair<SegmentStart, std::shared_ptr<const SegmentData>>> starts);
    std::uint64_t LastSent() const { return m_core->LastSent(); }
    // Frees what the audio thread no longer uses: segments, plans, unused sample sets.
    void CollectGarbage();

    std::uint32_t NewSegmentId() { return ++m_nextSegmentId; }
    std::uint32_t NewStateId() { return ++m_nextStateId; }

    // Now, in reference time: the wall clock, or in offline mode the time of the frames rendered.
    std::int64_t ReferenceTimeNow() const;

    // Offline mode only: renders `frames` frames, the requests sent so far taking effect first.
    void RenderOffline(float* left, float* right, int frames);

private:
    void StartOutput(const std::string& output);

    Synthesizer m_synth;
    InstrumentBank m_instruments;
    std::unique_ptr<EngineCore> m_core;
    std::unique_ptr<AudioOutput> m_output;
    std::vector<std::shared_ptr<const SegmentData>> m_inFlight;
    std::vector<std::pair<std::uint64_t, std::unique_ptr<PlayPlan>>> m_plans;
    std::uint32_t m_nextSegmentId = 0;
    std::uint32_t m_nextStateId = 0;
};
