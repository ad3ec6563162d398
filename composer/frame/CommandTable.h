#pragma once
// How each command shows itself: its menu text, key, status-bar prompt (the text after "\n" is the
// tooltip of its toolbar button) and toolbar picture.

#include <span>

struct CommandInfo {
    int id;
    const char* text;     // menu text with its "&" mnemonic
    const char* shortcut; // in QKeySequence's portable form; empty for none
    const char* prompt;   // "status-bar prompt\ntooltip"
    const char* icon;     // picture in the resources, empty for none
};

std::span<const CommandInfo> CommandTable();
// The entry of `id`; null for a number the table lacks.
const CommandInfo* FindCommandInfo(int id);

// The toolbars' buttons in order; 0 stands for a separator.
std::span<const int> MainToolbarCommands();
std::span<const int> TransportToolbarCommands();
