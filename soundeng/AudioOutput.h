#pragma once
// The clocks that drive the engine in real time: the desktop's audio system (through FluidSynth's
// audio drivers, with the engine's own callback), or, when no device can be opened, a silent clock
// that renders at the pace of the wall clock so that playback, positions and notifications behave
// exactly as with sound. (The offline clock is the caller itself: SoundEngine::RenderOffline.)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EngineCore;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // "pulseaudio", "jack", "alsa", ... or "silent".
    virtual std::string Name() const = 0;
};

// The drivers tried, in order, when the output is "auto": PipeWire desktops answer as PulseAudio and
// as JACK.
std::vector<std::string> AutomaticDriverOrder();

// Opens a FluidSynth audio driver that calls the engine; null (with the reason) when it fails.
std::unique_ptr<AudioOutput> OpenDeviceOutput(const std::string& driver, EngineCore& core, std::string* error);
// Starts the silent real-time clock.
std::unique_ptr<AudioOutput> StartSilentClock(EngineCore& core);

// Monotonic time in 100 ns units, the engine's reference time in real time.
std::int64_t SteadyReferenceTime();
