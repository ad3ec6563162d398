#pragma once
// The engine of a composer built without the sound engine: nothing is ever loaded or played, so every
// request has nothing to act on. It lets the editor run (and be tested) on machines without audio.

#include "composer/engine/ComposerEngine.h"

class SilentEngine final : public ComposerEngine {
public:
    void DownloadInstrument(instrumentID, BYTE) override {}
    void SendProgChange(instrumentID, BYTE) override {}
    void UnloadInstrument(instrumentID) override {}
    void UnloadAll() override {}
    void StopAll() override {}
    bool IsPlaying() const override { return false; }
    void SetTrackVolume(int, int) override {}
};
