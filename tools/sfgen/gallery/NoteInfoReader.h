#pragma once
// Reads a note information file by the rules the suite's programs follow: "<note name> <one
// character>= <text>" per line; a line without "=" is a fault; the last line counts only when it ends
// with a line break.

#include <map>
#include <string>

struct NoteInfo {
    std::map<int, std::string> texts;  // note -> text
    bool valid = true;                 // false when a line without "=" was met
};

// Note number of a name such as "C#5", or 128 when it is none.
int NoteFromName(const std::string& name);
NoteInfo ReadNoteInfo(const std::string& path);
