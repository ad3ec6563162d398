#pragma once
// A taal as its readable source describes it (resources/content/taals/*.taal):
//
//   name   Tritaal
//   kit    tabla
//   tempo  120                 the tempo of its composition, in beats per minute
//   about  Where the theka comes from.
//   theka  X Dha Dhin Dhin Dha | 2 Dha Dhin Dhin Dha | 0 Dha Tin Tin Ta | 3 Ta Dhin Dhin Dha
//
// The theka is written in the notation of Notation.h, one bol per element; "theka" may be given on
// several lines, which follow each other. BuildTaal turns the source into the taal record of a taal
// file, each bol's strokes taken from the bol table and its levels from its place in the cycle.
//
// A taal has one source per kit that plays it (tritaal.taal on the tabla, tritaal-pakhawaj.taal on
// the pakhawaj), each with the theka in the bols of its drum. They are one taal: the same name,
// vibhags and tempo, so that a lehra of the taal plays in step with either theka.

#include "scorekit/taal/Taal.h"
#include "tools/contentgen/BolTable.h"
#include "tools/contentgen/Kits.h"
#include "tools/contentgen/Notation.h"

#include <filesystem>
#include <string>
#include <vector>

struct TaalSource {
    std::string name;
    const Kit* kit = nullptr;
    float tempo = 0;
    std::string about;
    LaidOutNotation theka;

    int GetBeats() const { return theka.length / kTicksPerBeat; }
};

// Throws SourceError for a missing or malformed field, a theka that is not a whole number of beats
// or that begins anywhere but on its sam, and a tempo outside 1..1000.
TaalSource LoadTaalSource(const std::filesystem::path& path);

// Throws SourceError for a bol the table lacks and a bol whose length a taal file cannot hold exactly.
CTaal BuildTaal(const TaalSource& source, const BolTable& bols);

// Throws SourceError (naming the theka of `other`) unless `other`, the same taal on another kit, has
// the vibhags, marks and tempo of `taal`.
void CheckSameTaal(const TaalSource& taal, const TaalSource& other);

// Where the bol that starts at `start` falls in the cycle of `vibhags`.
BolPlace PlaceInCycle(const std::vector<Vibhag>& vibhags, int start);
