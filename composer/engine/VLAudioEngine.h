#pragma once
// The composer's engine calls carried out by the suite's audio engine.

#include "composer/engine/ComposerEngine.h"

#include <memory>

class CVLAudio;

class VLAudioEngine final : public ComposerEngine {
public:
    // Takes the engine the composer runs on.
    explicit VLAudioEngine(std::unique_ptr<CVLAudio> audio);
    ~VLAudioEngine() override;

    CVLAudio& Audio() { return *m_audio; }

    void DownloadInstrument(instrumentID instrument, BYTE channel) override;
    void SendProgChange(instrumentID instrument, BYTE channel) override;
    void UnloadInstrument(instrumentID instrument) override;
    void UnloadAll() override;
    void StopAll() override;
    bool IsPlaying() const override;
    void SetTrackVolume(int track, int volume) override;

private:
    std::unique_ptr<CVLAudio> m_audio;
};
