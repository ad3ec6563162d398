/*
 * Parses note information text into a map from note number to text. ReadNoteInfo loads the whole
 * file, walks it line by line and hands the part before "=" to NoteFromName, whose result 128
 * makes it skip that line. Reading ends early at a line without "=" or with a blank name, keeping
 * the texts gathered so far.
 */
#include "gallery/NoteInfoReader.h"

#include <cctype>
#include <fstream>
#include <sstream>

int NoteFromName(const std::string& name) {
    static const char* const classes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int pc = 11; pc >= 0; --pc) {
        const std::string letter = classes[pc];
        if (name.compare(0, letter.size(), letter) != 0) continue;
        const std::string octave = name.substr(letter.size());
        if (octave.empty() || octave.size() > 2) continue;
        bool digits = true;
        for (char c : octave) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (!digits) continue;
        // "C#5" gives 1 + 12 * 5 = 61; "G10" gives 127, the highest note, and "G#10" already falls
        // outside.
        const int note = pc + 12 * std::stoi(octave);
        return note <= 127 ? note : 128;
    }
    return 128;
}

NoteInfo ReadNoteInfo(const std::string& path) {
    NoteInfo info;
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // an unterminated last line does not count
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            info.valid = false;
            break;
        }
        // The character just before "=" is dropped whatever it is: "C5=Sa" leaves "C", which has
        // no octave and is no note.
        std::string name = eq > 0 ? line.substr(0, eq - 1) : "";
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.find_first_not_of(' ') == std::string::npos) break;
        std::string value = line.substr(eq + 1);
        value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
        const int note = NoteFromName(name);
        // A repeated note keeps its last text.
        if (note < 128) info.texts[note] = value;
    }
    return info;
}
