/*
 * Converts MIDI note numbers to names and back through one table, in which a pitch's index is its
 * number of semitones above C.
 */
#include "NoteNames.h"

#include "interfaces/fieldkit/AsciiText.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> kPitchNames = {"C", "C#", "D", "D#", "E", "F",
                                                         "F#", "G", "G#", "A", "A#", "B"};

} // namespace

std::string Note2Name(MidiNote note)
{
    if (note > 127)
        return {};
    return std::string(kPitchNames[note % 12]) + std::to_string(note / 12);
}

int Name2Note(std::string_view name)
{
    name = TrimBlanks(name);
    // The pitch: a letter, with its sharp when the name has one; then the octave in one or two digits.
    const std::size_t pitchLength = name.size() > 1 && name[1] == '#' ? 2 : 1;
    // An empty name still has pitchLength 1; std::min keeps substr from throwing, and the empty
    // octave is then refused below.
    const std::string_view octave = name.substr(std::min(pitchLength, name.size()));
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (octave.empty() || octave.size() > 2 || !std::ranges::all_of(octave, isDigit))
        return kNoNote;
    const std::string_view pitchName = name.substr(0, pitchLength);
    const auto pitch = std::ranges::find_if(
        kPitchNames, [&](std::string_view known) { return EqualsIgnoringAsciiCase(known, pitchName); });
    if (pitch == kPitchNames.end())
        return kNoNote;
    const int octaveNumber = octave.size() == 1 ? octave[0] - '0' : (octave[0] - '0') * 10 + (octave[1] - '0');
    // "G10" gives 10 * 12 + 7 = 127, the highest note, while "G#10" gives 128 and is refused; two
    // digits reach 1199 at most.
    const int note = octaveNumber * 12 + static_cast<int>(pitch - kPitchNames.begin());
    return note <= 127 ? note : kNoNote;
}
