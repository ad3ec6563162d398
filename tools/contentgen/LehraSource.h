#pragma once
// A lehra (nagma), the fixed melody that keeps the cycle for a percussion solo, as its readable
// source describes it (resources/content/lehras/*.lehra):
//
//   title        Tritaal lehra in Raag Yaman
//   taal         Tritaal                    the name of a taal source; its tempo is the lehra's
//   raag         Yaman
//   sa           61                         the MIDI note of Sa
//   instruments  Harmonium, Sarangi         the instruments it is written out for
//   about        Where the melody comes from.
//   notes        X N.R G R G | 2 ...        sargam (Sargam.h) in the notation of Notation.h
//
// "notes" may be given on several lines. The lehra must be one or more whole cycles of its taal with
// its vibhags where the taal has them, so that it loops with the theka.

#include "scorekit/model/TimedMusPart.h"
#include "tools/contentgen/Notation.h"
#include "tools/contentgen/TaalSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct LehraSource {
    std::string title;
    std::string taal;
    std::string raag;
    int sa = 0;
    std::vector<std::string> instruments;
    std::string about;
    LaidOutNotation notes;
};

// Throws SourceError for a missing or malformed field, an unreadable swar and a Sa outside 0..127.
LehraSource LoadLehraSource(const std::filesystem::path& path);

// Throws SourceError unless the lehra spans whole cycles of `taal` with the same vibhags.
void CheckLehraFitsTaal(const LehraSource& lehra, const TaalSource& taal);

// The lehra as one music part (identifier 1) from tick 0, for `instrument`; the beats of the taal's
// vibhags are stressed a little. A note repeated at once is released just before it sounds again.
std::unique_ptr<CTimedMusPart> MakeLehraPart(const LehraSource& lehra, const TaalSource& taal,
                                             instrumentID instrument);
