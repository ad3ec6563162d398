/*
 * Cuts words of sargam into swars and turns each swar into a MIDI note, where the notes of the
 * octave are numbered by their position in one string.
 */
#include "tools/contentgen/Sargam.h"

#include "tools/contentgen/Notation.h"

#include <string_view>

namespace {

constexpr std::string_view kSwars = "SrRgGmMPdDnN"; // in semitones above Sa
constexpr char kLower = '.';
constexpr char kUpper = '\'';
constexpr int kOctave = 12;

} // namespace

std::vector<std::string> SplitSwars(const SourceLine& line, const std::string& word)
{
    std::vector<std::string> swars;
    for (const char c : word) {
        if (c == '-') {
            swars.emplace_back(kContinuation);
        } else if (kSwars.find(c) != std::string_view::npos) {
            swars.emplace_back(1, c);
        } else if ((c == kLower || c == kUpper) && !swars.empty() && swars.back() != kContinuation) {
            // A first octave mark agrees with itself, while a later one must repeat the mark
            // already there: "N.." goes two octaves down, "N.'" fails.
            const char mark = swars.back().size() > 1 ? swars.back().back() : c;
            if (mark != c)
                line.Fail("\"" + word + "\": a swar cannot be both above and below the middle octave");
            swars.back() += c;
        } else {
            line.Fail("\"" + word + "\" is not sargam (S r R g G m M P d D n N, \".\" below, \"'\" above)");
        }
    }
    return swars;
}

MidiNote SwarToNote(const SourceLine& line, const std::string& swar, int sa)
{
    // The position in kSwars is the distance from Sa, so `swar` must not be a continuation. With
    // sa = 60, "N." gives 60 + 11 - 12 = 59.
    int note = sa + static_cast<int>(kSwars.find(swar.front()));
    for (std::size_t i = 1; i < swar.size(); ++i)
        note += swar[i] == kUpper ? kOctave : -kOctave;
    if (note < 0 || note > 127)
        line.Fail("the swar \"" + swar + "\" falls outside the MIDI notes");
    return static_cast<MidiNote>(note);
}
