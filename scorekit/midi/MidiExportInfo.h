#pragma once
// The facts about a composition that its MIDI files carry in their conductor track.

#include "interfaces/framework/SharedTypes.h"

#include <string>

class CVLFileInfo;

struct MidiExportInfo {
    std::string copyright;
    std::string title;
    std::string author;
    std::string company;
    std::string comments;
    float tempo = 120.0f; // beats per minute
    int ticksPerBeat = kTicksPerBeat;
    int beatsPerCycle = 4;
    int loopEnd = 0; // 0: no loop end

    // The same facts taken from a composition's information record.
    static MidiExportInfo From(const CVLFileInfo& info);
};
