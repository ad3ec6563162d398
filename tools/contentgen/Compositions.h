#pragma once
// The bundled compositions: a taal's theka, a lehra, a tanpura drone and the demo that plays the three
// together. Every text is fixed here (no date, no machine detail), so every build writes the same
// bytes; every composition loops over whole cycles from tick 0.

#include "scorekit/document/CompositionFile.h"
#include "tools/contentgen/DroneSource.h"
#include "tools/contentgen/LehraSource.h"
#include "tools/contentgen/TaalSource.h"

#include <string>

inline constexpr const char* kContentAuthor = "Velora";
inline constexpr const char* kContentCompany = "Velora";
inline constexpr const char* kContentCopyright = "Copyright \xC2\xA9" "2026 Velora";

// The theka at the taal's tempo, one cycle.
Composition MakeTaalComposition(const TaalSource& source, const CTaal& taal);

// The lehra played by `instrument` (named `instrumentName`) at its taal's tempo.
Composition MakeLehraComposition(const LehraSource& lehra, const TaalSource& taal, instrumentID instrument,
                                 const std::string& instrumentName);

// One round of the drone in `tuning` played by `instrument`, at the drone's tempo.
Composition MakeDroneComposition(const DroneSource& drone, const DroneTuning& tuning, const DroneVoice& voice,
                                 instrumentID instrument, const std::string& instrumentName);

// The lehra on channel 0, the theka on channel 1 and the drone on channel 2, all as long as the
// lehra, at the taal's tempo (the drone slowed or hurried to it).
Composition MakeDemoComposition(const LehraSource& lehra, const TaalSource& source, const CTaal& taal,
                                const DroneSource& drone, const DroneTuning& tuning, const DroneVoice& voice);
