#pragma once
// What the enabling rules of the main window's commands look at: the active composition, its selected
// track, its cursor and markers, and which windows are open on it. The frame takes a fresh snapshot
// whenever something changes or a menu is about to show, and evaluates every rule on it.

#include "composer/document/WindowKind.h"

#include <vector>

struct CommandState {
    bool documentActive = false;
    int numTracks = 0;
    int currentTrack = -1;           // -1 when no track is selected
    bool currentTrackEmpty = true;   // also true without a selected track
    bool someTrackNotEmpty = false;
    int cursor = 0;
    std::vector<int> markers;        // sorted ascending
    bool fileInfoOpen = false;
    bool sequencerOpen = false;
    bool pianoRollOpen = false;
    bool composerOpen = false;
    WindowKind activeWindow = WindowKind::None;
    bool engineExists = false;
    bool libraryFileSelected = false; // the parts library is open and a file is selected in it
    // Playback: its commands need an engine that sounds, which not every engine the composer runs on
    // is.
    bool soundEngine = false;
    bool enginePlaying = false;
    bool playPaused = false;
    bool recording = false;
    bool nowPlayingVisible = false;

    bool TrackSelected() const { return currentTrack >= 0 && currentTrack < numTracks; }
};

// The rule of command `id`; false for a command without one.
bool IsCommandEnabled(int id, const CommandState& state);
// The check mark of command `id`; false for a command that has none.
bool IsCommandChecked(int id, const CommandState& state);
