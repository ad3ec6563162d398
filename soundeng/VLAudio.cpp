/*
 * Joins one SoundEngine, its three performances and a MIDI input hub behind a single object.
 * Transport calls and track volumes go to the main and tanpura performances, port and capture
 * calls go to the hub, and the output volume becomes a gain on the engine's core. The hub takes
 * its time from the engine, so the engine must be built before it and outlast it.
 */
#include "soundeng/VLAudio.h"

#include <algorithm>

namespace {

EngineSettings WithReverb(EngineSettings settings, int reverb)
{
    settings.reverb = reverb != 0;
    return settings;
}

} // namespace

CVLAudio::CVLAudio(int reverb, EngineSettings settings)
    : m_engine(WithReverb(std::move(settings), reverb), EngineLayout{3, 1}),
      m_input([this] { return m_engine.ReferenceTimeNow(); })
{
    for (int p = 0; p < 3; ++p)
        m_performances[static_cast<std::size_t>(p)] = std::make_unique<CVLPerformance>(m_engine, p);
}

CVLAudio::~CVLAudio()
{
    // Capture ends while the engine still exists, because the hub's clock callback reads m_engine
    // through `this`.
    m_input.StopCapture();
}

CVLPerformance* CVLAudio::GetPerformance(int index)
{
    if (index < 0 || index > kLivePerformance)
        index = kLivePerformance;
    return m_performances[static_cast<std::size_t>(index)].get();
}

int CVLAudio::IsPlaying() const
{
    // The live performance is left out, so an audition on it does not count as playing.
    return m_performances[kMainPerformance]->IsPlaying() || m_performances[kTanpuraPerformance]->IsPlaying() ? 1 : 0;
}

void CVLAudio::PauseAll()
{
    m_performances[kMainPerformance]->Pause();
    m_performances[kTanpuraPerformance]->Pause();
}

void CVLAudio::ResumeAll()
{
    m_performances[kMainPerformance]->Resume();
    m_performances[kTanpuraPerformance]->Resume();
}

void CVLAudio::StopAll()
{
    m_performances[kMainPerformance]->Stop();
    m_performances[kTanpuraPerformance]->Stop();
}

void CVLAudio::SetTrackVolume(int ordinal, int volume)
{
    m_performances[kMainPerformance]->SetSegmentVolume(ordinal, volume);
    m_performances[kTanpuraPerformance]->SetSegmentVolume(ordinal, volume);
}

int CVLAudio::GetNumPorts(int* count, int)
{
    if (!count)
        return -1;
    *count = m_input.CountPorts();
    return 0;
}

int CVLAudio::PortEnumeration(int index, INFOPORT* port) { return port ? m_input.Describe(index, *port) : -1; }

int CVLAudio::SelectInputPort(const INFOPORT* port) { return port ? m_input.Select(*port) : -1; }

int CVLAudio::StartMidiCapture() { return m_input.StartCapture(); }

int CVLAudio::StopMidiCapture() { return m_input.StopCapture(); }

const std::vector<MIDI_IN_MESSAGE>& CVLAudio::GetRxMidi() { return m_input.Received(); }

void CVLAudio::SetOutputVolume(int volume)
{
    // Clamping first keeps the fraction within 0..1: 32768 gives about 0.5 and so a gain of 0.25,
    // and a negative volume gives 0.
    m_outputVolume = std::clamp(volume, 0, kMaxOutputVolume);
    // A squared fraction follows the ear roughly as a fader does (-6 dB at three quarters).
    const double fraction = static_cast<double>(m_outputVolume) / kMaxOutputVolume;
    m_engine.Core().SetOutputGain(static_cast<float>(fraction * fraction));
}
