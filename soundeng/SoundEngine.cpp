#include "soundeng/SoundEngine.h"

#include "soundeng/EngineTypes.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

SynthSettings MakeSynthSettings(const EngineSettings& settings, const EngineLayout& layout)
{
    SynthSettings synth;
    synth.sampleRate = settings.sampleRate;
    synth.channelBlocks = layout.Blocks();
    return synth;
}

} // namespace

SoundEngine::SoundEngine(const EngineSettings& settings, EngineLayout layout)
    : m_synth(MakeSynthSettings(settings, layout)), m_instruments(m_synth, settings.instruments),
      m_core(std::make_unique<EngineCore>(m_synth, m_instruments.Map(), layout, settings.reverb))
{
    // Every channel gets its type and preset explicitly, before any clock runs.
    const PresetRef preset = settings.defaultInstrument >= 0 ? m_instruments.Acquire(settings.defaultInstrument) : PresetRef{};
    for (int channel = 0; channel < m_synth.Channels(); ++channel)
        m_synth.SelectPresetHeld(channel, preset);
    StartOutput(settings.output);
}

SoundEngine::~SoundEngine()
{
    m_output.reset(); // no clock may run while the rest goes
}

void SoundEngine::StartOutput(const std::string& requested)
{
    std::string output = requested;
    if (output == "auto") {
        if (const char* chosen = std::getenv("VELORA_AUDIO_OUTPUT"); chosen && *chosen)
            output = chosen;
    }
    if (output == "offline")
        return;
    if (output == "auto") {
        // Looking for the desktop's audio system must not start a JACK server (libjack would, and
        // take seconds to fail without a sound card); asked for by name, JACK may start.
        setenv("JACK_NO_START_SERVER", "1", 0);
    }
    if (output != "silent") {
        const std::vector<std::string> drivers = output == "auto" ? AutomaticDriverOrder() : std::vector{output};
        for (const std::string& driver : drivers) {
            if ((m_output = OpenDeviceOutput(driver, *m_core, nullptr)))
                return;
        }
    }
    // No device: playback still runs, in silence, at the pace of the wall clock.
    m_output = StartSilentClock(*m_core);
}

bool SoundEngine::Send(const Command& command)
{
    CollectGarbage();
    return m_core->Send(command);
}

bool SoundEngine::SendStart(int performance, SegmentStart start, const std::shared_ptr<const SegmentData>& data)
{
    CollectGarbage();
    start.data = data.get();
    data->audioUsers.fetch_add(1);
    Command command{CommandType::StartSegment};
    command.performance = static_cast<std::uint8_t>(performance);
    command.start = start;
    if (!m_core->Send(command)) {
        data->audioUsers.fetch_sub(1);
        return false;
    }
    m_inFlight.push_back(data);
    return true;
}

bool SoundEngine::SendPlan(int performance,
                           std::vector<std::pair<SegmentStart, std::shared_ptr<const SegmentData>>> starts)
{
    CollectGarbage();
    auto plan = std::make_unique<PlayPlan>();
    plan->count = static_cast<int>(std::min<std::size_t>(starts.size(), kMaxSegmentStates));
    for (int i = 0; i < plan->count; ++i) {
        auto& [start, data] = starts[static_cast<std::size_t>(i)];
        start.data = data.get();
        data->audioUsers.fetch_add(1);
        plan->starts[i] = start;
    }
    Command command{CommandType::StartPlan};
    command.performance = static_cast<std::uint8_t>(performance);
    command.plan = plan.get();
    if (!m_core->Send(command)) {
        for (int i = 0; i < plan->count; ++i)
            starts[static_cast<std::size_t>(i)].second->audioUsers.fetch_sub(1);
        return false;
    }
    for (int i = 0; i < plan->count; ++i)
        m_inFlight.push_back(starts[static_cast<std::size_t>(i)].second);
    m_plans.emplace_back(m_core->LastSent(), std::move(plan));
    return true;
}

void SoundEngine::CollectGarbage()
{
    // A state holds its segment from the moment its request is sent until it ends; the request's
    // plan only until the audio thread has taken the request.
    const std::uint64_t processed = m_core->Snapshot(0).processedSequence;
    std::erase_if(m_plans, [processed](const auto& entry) { return entry.first <= processed; });
    std::erase_if(m_inFlight, [](const auto& data) { return data->audioUsers.load() == 0; });
    m_instruments.CollectUnused(m_core->ActiveVoices());
}

std::int64_t SoundEngine::ReferenceTimeNow() const
{
    if (m_output)
        return SteadyReferenceTime();
    return m_core->Snapshot(0).referenceTime;
}

void SoundEngine::RenderOffline(float* left, float* right, int frames)
{
    if (m_output)
        throw std::logic_error("RenderOffline needs an engine made with the offline output");
    m_core->Render(left, right, frames);
}
