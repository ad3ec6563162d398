#pragma once
// Every readable source of the bundled content (resources/content/), read and checked together:
//
//   strokes.txt       the stroke identifier of each named stroke       (StrokeTable.h)
//   bols.txt          the strokes and levels of each bol, the accents  (BolTable.h)
//   taals/*.taal      one taal on one kit each                         (TaalSource.h)
//   lehras/*.lehra    one lehra each                                   (LehraSource.h)
//   tanpura.drone     the tanpura drones                               (DroneSource.h)
//   demo.txt          which of them the demo plays

#include "tools/contentgen/BolTable.h"
#include "tools/contentgen/DroneSource.h"
#include "tools/contentgen/LehraSource.h"
#include "tools/contentgen/StrokeTable.h"
#include "tools/contentgen/TaalSource.h"

#include <filesystem>
#include <string>
#include <vector>

struct DemoChoice {
    std::string lehra;  // a lehra's title
    std::string tuning; // a drone tuning's name
    std::string voice;  // a drone voice's instrument
};

struct ContentLibrary {
    StrokeTable strokes;
    BolTable bols;
    std::vector<TaalSource> taals;   // in file-name order
    std::vector<CTaal> taalRecords;  // built from `taals`, same order
    std::vector<LehraSource> lehras; // in file-name order
    DroneSource drone;
    DemoChoice demo;

    // Throws SourceError naming the first fault: any fault of a single source, two taals of the same
    // name on one kit, a taal whose sources on two kits differ in cycle or tempo, two lehras of the
    // same title, a lehra whose taal is missing or which does not fit it, and a demo naming what the
    // library lacks (its lehra's taal on the tabla, among others).
    static ContentLibrary Load(const std::filesystem::path& folder);

    // The taal `name` on `kit`.
    const TaalSource& FindTaal(const std::string& name, const Kit& kit) const;
    const CTaal& FindTaalRecord(const std::string& name, const Kit& kit) const;
    // The taal `name` on whichever kit plays it first, where the kit does not matter: its sources on
    // every kit share the cycle and the tempo (Load checks it), which is all a lehra takes from it.
    const TaalSource& FindTaal(const std::string& name) const;
    // Each Find throws SourceError when the library lacks what it looks for.
    const LehraSource& FindLehra(const std::string& title) const;
    const DroneTuning& FindTuning(const std::string& name) const;
    const DroneVoice& FindVoice(const std::string& instrument) const;
};
