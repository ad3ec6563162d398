/*
 * Builds note and sargam names from two twelve-entry tables.
 */
#include "synth/NoteNames.h"

namespace {
const char* const kPitchClasses[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const kDegrees[12] = {"Sa", "komal Re", "Re", "komal Ga", "Ga", "Ma", "tivra Ma", "Pa", "komal Dha", "Dha", "komal Ni", "Ni"};
// Rounds down for negative `a`, where plain division would round towards zero: -5 / 12 gives -1,
// so notes just below Sa fall in the octave beneath.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

std::string PitchClassName(int note) { return kPitchClasses[note % 12]; }
std::string NoteName(int note) { return PitchClassName(note) + std::to_string(note / 12); }
// Adding 12 keeps the index non-negative: -5 becomes 7, "Pa".
std::string SargamName(int semitones) { return kDegrees[((semitones % 12) + 12) % 12]; }

std::string SargamText(int note, int middleSa) {
    const int octave = FloorDiv(note - middleSa, 12);
    std::string text = SargamName(note - middleSa);
    switch (octave) {
        case 0: return text;
        case -1: return text + " (mandra)";
        case -2: return text + " (ati-mandra)";
        case 1: return text + " (taar)";
        case 2: return text + " (ati-taar)";
        // Negative octaves bring their own minus sign; only positive ones need the plus.
        default: return text + (octave > 0 ? " (+" : " (") + std::to_string(octave) + " octaves)";
    }
}
