/*
 * Stands in for a real engine: each command becomes one line in the public list, while the playing
 * state is a flag that the test sets itself, so StopAll() adds "stop" but leaves IsPlaying() as it
 * was.
 */
#pragma once
// An engine for tests: records every call the composer makes, in order, as readable lines.

#include "composer/engine/ComposerEngine.h"

#include <string>
#include <vector>

class RecordingEngine final : public ComposerEngine {
public:
    void DownloadInstrument(instrumentID instrument, BYTE channel) override
    {
        // to_string() widens the BYTE channel to a number, so channel 9 reads as "9" and not as a
        // character.
        Record("download " + std::to_string(instrument) + " " + std::to_string(channel));
    }
    void SendProgChange(instrumentID instrument, BYTE channel) override
    {
        Record("program " + std::to_string(instrument) + " " + std::to_string(channel));
    }
    void UnloadInstrument(instrumentID instrument) override { Record("unload " + std::to_string(instrument)); }
    void UnloadAll() override { Record("unload all"); }
    void StopAll() override { Record("stop"); }
    bool IsPlaying() const override { return playing; }
    void SetTrackVolume(int track, int volume) override
    {
        Record("volume " + std::to_string(track) + " " + std::to_string(volume));
    }

    bool playing = false;
    std::vector<std::string> calls;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};
