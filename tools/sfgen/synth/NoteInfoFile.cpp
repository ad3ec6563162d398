/*
 * Lines come out in ascending note order, because std::map iterates by key.
 */
#include "synth/NoteInfoFile.h"

#include "synth/NoteNames.h"

std::string NoteInfoText(const std::map<int, std::string>& texts) {
    std::string out;
    for (const auto& [note, text] : texts) out += NoteName(note) + " = " + text + "\n";
    return out;
}
