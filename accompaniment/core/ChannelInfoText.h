#pragma once
// The five lines a channel's information panel shows about the composition it plays.

#include <array>
#include <string>

class PlayerChannel;

// Title, author, track count with the tracks' instruments, taal with the loop length in beats, and
// the key's note name.
std::array<std::string, 5> ChannelInfoLines(const PlayerChannel& channel);
