/*
 * Forwards the composer's requests to the audio engine it owns: instrument calls go to the live
 * performance, while stopping, the playing state and track volume go to the engine itself.
 */
#include "VLAudioEngine.h"

#include "soundeng/VLAudio.h"

VLAudioEngine::VLAudioEngine(std::unique_ptr<CVLAudio> audio) : m_audio(std::move(audio)) {}

// Defined here because the unique_ptr needs the complete CVLAudio to delete it, and the header
// only declares the class.
VLAudioEngine::~VLAudioEngine() = default;

void VLAudioEngine::DownloadInstrument(instrumentID instrument, BYTE channel)
{
    m_audio->GetPerformance(kLivePerformance)->DownloadInstrument(instrument, channel);
}

void VLAudioEngine::SendProgChange(instrumentID instrument, BYTE channel)
{
    m_audio->GetPerformance(kLivePerformance)->SendProgChange(instrument, channel);
}

void VLAudioEngine::UnloadInstrument(instrumentID instrument)
{
    m_audio->GetPerformance(kLivePerformance)->GetInstrManager()->UnloadInstrument(instrument);
}

void VLAudioEngine::UnloadAll() { m_audio->GetPerformance(kLivePerformance)->GetInstrManager()->UnloadAll(); }

void VLAudioEngine::StopAll() { m_audio->StopAll(); }

bool VLAudioEngine::IsPlaying() const { return m_audio->IsPlaying() != 0; }

void VLAudioEngine::SetTrackVolume(int track, int volume) { m_audio->SetTrackVolume(track, volume); }
