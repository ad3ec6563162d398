/*
 * Two sources of real-time calls drive EngineCore::Render: a FluidSynth driver that calls back for
 * buffers, and a thread that sleeps until steady-clock deadlines and discards the sound. Either
 * one sets the core's reference origin before its first Render, so that published positions share
 * the scale of SteadyReferenceTime. Both hold the core by reference, so the core must outlive the
 * output. Destroying the output ends the calls.
 */
#include "soundeng/AudioOutput.h"

#include "soundeng/EngineCore.h"
#include "soundeng/EngineTypes.h"

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Takes the duration of the frames already rendered off the current time, so a core that has run
// before keeps its frame count and its next frame falls on the present. With 96000 frames at 48000
// Hz, 20,000,000 units come off.
void StartReferenceClock(EngineCore& core)
{
    const auto rendered = static_cast<double>(core.FramesRendered());
    core.SetReferenceOrigin(SteadyReferenceTime() -
                            static_cast<std::int64_t>(std::llround(rendered * kReferenceTimePerSecond / core.SampleRate())));
}

class DeviceOutput final : public AudioOutput {
public:
    DeviceOutput(std::string driver, EngineCore& core) : m_driverName(std::move(driver)), m_core(core) {}
    ~DeviceOutput() override
    {
        // The driver goes first: it was created from the settings, and deleting it ends the
        // callbacks into this object.
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
        if (m_settings)
            delete_fluid_settings(m_settings);
    }

    bool Open(std::string* error)
    {
        m_settings = new_fluid_settings();
        if (!m_settings) {
            *error = "no memory for the driver settings";
            return false;
        }
        fluid_settings_setstr(m_settings, "audio.driver", m_driverName.c_str());
        fluid_settings_setnum(m_settings, "synth.sample-rate", m_core.SampleRate());
        fluid_settings_setint(m_settings, "audio.period-size", 256);
        fluid_settings_setint(m_settings, "audio.periods", 3);
        fluid_settings_setint(m_settings, "audio.jack.autoconnect", 1);
        fluid_settings_setstr(m_settings, "audio.jack.id", "Velora");
        // The origin has to be in place before the driver exists, since callbacks can begin before
        // new_fluid_audio_driver2 returns.
        StartReferenceClock(m_core);
        m_driver = new_fluid_audio_driver2(m_settings, &DeviceOutput::Callback, this);
        if (!m_driver) {
            *error = "the " + m_driverName + " audio output cannot be opened";
            return false;
        }
        return true;
    }

    std::string Name() const override { return m_driverName; }

private:
    static int Callback(void* data, int length, int, float*[], int outputs, float* out[])
    {
        auto* self = static_cast<DeviceOutput*>(data);
        if (outputs < 2)
            return FLUID_OK;
        self->m_core.Render(out[0], out[1], length);
        for (int i = 2; i < outputs; ++i)
            for (int frame = 0; frame < length; ++frame)
                out[i][frame] = 0.0f;
        return FLUID_OK;
    }

    std::string m_driverName;
    EngineCore& m_core;
    fluid_settings_t* m_settings = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
};

class SilentClock final : public AudioOutput {
public:
    explicit SilentClock(EngineCore& core) : m_core(core)
    {
        StartReferenceClock(m_core);
        m_thread = std::thread([this] { Run(); });
    }
    ~SilentClock() override
    {
        // The thread looks at the flag once per period, so the join can wait for the rest of a
        // sleep.
        m_running.store(false);
        m_thread.join();
    }
    std::string Name() const override { return "silent"; }

private:
    static constexpr int kFrames = 256;

    void Run()
    {
        float left[kFrames];
        float right[kFrames];
        const auto start = std::chrono::steady_clock::now();
        const double period = kFrames / m_core.SampleRate();
        // Counting from 1 puts the first deadline one period after the start: at 48000 Hz a period
        // is 5.33 ms and the third deadline 16 ms. After a late wake-up, past deadlines return at
        // once until the loop has caught up.
        for (std::int64_t callback = 1; m_running.load(); ++callback) {
            m_core.Render(left, right, kFrames);
            // Deadlines count from the start, so the clock keeps the wall clock's pace exactly.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(period * static_cast<double>(callback))));
        }
    }

    EngineCore& m_core;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};

} // namespace

std::vector<std::string> AutomaticDriverOrder() { return {"pulseaudio", "jack", "alsa"}; }

std::unique_ptr<AudioOutput> OpenDeviceOutput(const std::string& driver, EngineCore& core, std::string* error)
{
    auto output = std::make_unique<DeviceOutput>(driver, core);
    // A failing Open writes its reason without a null check, so it gets a local string; the
    // caller's pointer may be null.
    std::string reason;
    if (!output->Open(&reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return output;
}

std::unique_ptr<AudioOutput> StartSilentClock(EngineCore& core) { return std::make_unique<SilentClock>(core); }

std::int64_t SteadyReferenceTime()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The integer conversion drops what is below 100 ns: 1250 ns becomes 12.
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kReferenceTimePerSecond>>>(now)
        .count();
}
