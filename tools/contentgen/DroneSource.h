#pragma once
// The tanpura drones (resources/content/tanpura.drone): the four strings plucked in turn, each left
// ringing until the round of plucks ends, and the tunings of the first string.
//
//   cycle       8                      beats in one round of plucks
//   tempo       120                    the tempo the round is written for
//   plucks      0 3 4 5                when each string is plucked, in beats
//   velocities  100 92 92 110
//   tuning      Pa-Sa-Sa-Sa  P. S S S.  a name and the swar of each string (Sargam.h)
//   voice       49 Tanpura             the note of Sa and the instrument it is written out for
//   about       Where the pattern comes from.

#include "scorekit/model/TimedMusPart.h"
#include "tools/contentgen/SourceText.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct DroneTuning {
    std::string name;               // e.g. "Pa-Sa-Sa-Sa"
    std::vector<std::string> swars; // one per string
    SourceLine where;
};

struct DroneVoice {
    int sa = 0;
    std::string instrument;
    SourceLine where;
};

struct DroneSource {
    int cycle = 0; // ticks
    float tempo = 0;
    std::vector<int> plucks; // ticks from the start of the round
    std::vector<BYTE> velocities;
    std::vector<DroneTuning> tunings;
    std::vector<DroneVoice> voices;
    std::string about;
};

// Throws SourceError for missing or malformed fields, plucks outside the round or out of order, and
// tunings, velocities and plucks that do not agree in number.
DroneSource LoadDroneSource(const std::filesystem::path& path);

// The drone in `tuning` for `voice` as one music part (identifier 1) from tick 0 to `length` ticks,
// played at `tempo`: the round, slowed or hurried to that tempo, repeated. Throws SourceError when
// `length` is not a whole number of rounds at that tempo or the tempo does not fit the round into
// whole ticks.
std::unique_ptr<CTimedMusPart> MakeDronePart(const DroneSource& drone, const DroneTuning& tuning,
                                             const DroneVoice& voice, instrumentID instrument, float tempo,
                                             int length);

// The ticks one round lasts at `tempo`; throws SourceError unless that is a whole number and every
// pluck falls on a whole tick.
int DroneCycleAt(const DroneSource& drone, float tempo);
