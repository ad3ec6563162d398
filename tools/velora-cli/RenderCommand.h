#pragma once
// velora-cli render: a composition rendered to a sound file as the composer plays it.

#include <string>

struct RenderOptions {
    std::string input;    // a composition, music-part or taal file
    std::string output;   // .wav, .flac or .ogg
    int rate = 44100;     // frames per second, 8000..192000
    int loops = 1;        // passes of the loop section (the whole composition without loop points)
    bool reverb = true;   // the composer's reverb option
    bool progress = true; // a progress bar on stderr when stderr is a terminal
};

// Returns the process exit status (see Commands.h).
int RunRender(const RenderOptions& options);
