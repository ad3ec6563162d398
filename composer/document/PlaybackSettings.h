#pragma once
// The playback settings of a run of the composer, not stored: they start at these values, the
// transport bar sets them while the program runs and the information view sets the two tempos when
// it opens.

struct PlaybackSettings {
    float mainTempo = 120.0f;    // beats per minute
    float tanpuraTempo = 120.0f; // beats per minute
    int volume = 100;            // 0..127
};
