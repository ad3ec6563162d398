#pragma once
// Note information files: one line per note, "<note name> = <text>", each ending in a line break. The
// programs show the texts as the piano roll's tooltips and offer them as note names.

#include <map>
#include <string>

std::string NoteInfoText(const std::map<int, std::string>& texts);
