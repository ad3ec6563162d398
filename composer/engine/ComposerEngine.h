#pragma once
// What the composer asks of the audio engine outside playback: making the tracks' instruments sound
// on the live performance, stopping sound, and a track's volume while it plays. The composer talks to
// the engine only through this, so that tests can record the calls and the program can run where no
// engine could be started.

#include "interfaces/framework/SharedTypes.h"

class ComposerEngine {
public:
    virtual ~ComposerEngine() = default;

    // The live performance (number 2): the instruments of the open composition's tracks.
    virtual void DownloadInstrument(instrumentID instrument, BYTE channel) = 0;
    virtual void SendProgChange(instrumentID instrument, BYTE channel) = 0;
    virtual void UnloadInstrument(instrumentID instrument) = 0;
    virtual void UnloadAll() = 0;

    // Every performance.
    virtual void StopAll() = 0;
    virtual bool IsPlaying() const = 0;
    // The volume (0..127) of the track at `track` in the playing composition, at once.
    virtual void SetTrackVolume(int track, int volume) = 0;
};
