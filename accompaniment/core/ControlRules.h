#pragma once
// When the player's controls can be used: functions of the accompaniment and the play state, which
// the view evaluates after every change.

#include "accompaniment/core/PlayerTransport.h"

#include <string>

class CSangatDoc;

struct ChannelControlRules {
    bool lists;          // role, instrument and composition lists: chosen from the root folder
    bool fileBox;        // the file box and its "Browse": a file chosen directly
    bool others;         // picture, volume, tempo, "Select File"
    bool tempoVisible;   // the channel's own tempo controls
};

// A disabled channel greys all its controls; "Select File" decides between the lists and the file
// box. The channel's tempo is offered where "Select File" is ticked and on the first tanpura channel.
ChannelControlRules ChannelControls(const CSangatDoc& document, int index);

// The "Enable" boxes change only while nothing plays.
constexpr bool EnableBoxesEnabled(PlayerTransport::PlayState state) { return state == PlayerTransport::PlayState::Stopped; }
// Stop, Rewind and Forward act on a playing or paused accompaniment.
constexpr bool TransportButtonsEnabled(PlayerTransport::PlayState state) { return state != PlayerTransport::PlayState::Stopped; }

// What the Play button does next, as its tool tip and icon say: "Play", "Pause" or "Resume".
std::string PlayButtonAction(PlayerTransport::PlayState state);
