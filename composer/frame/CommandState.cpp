/*
 * Decides from a CommandState snapshot whether a command is available and whether it carries a
 * check mark. Both functions are plain switches that keep no state, so their answer is only as
 * fresh as the snapshot passed in. Commands with the same condition share a case group, and an id
 * without a case gets false, so a new command stays disabled until it is given a rule here.
 */
#include "CommandState.h"

#include "composer/frame/CommandIds.h"
#include "scorekit/info/VLFileInfo.h"

#include <algorithm>

bool IsCommandEnabled(int id, const CommandState& s)
{
    // At the track limit both New and Clone go off, since either would add a track.
    const bool canAddTrack = s.numTracks < CVLFileInfo::kMaxTracks;
    const bool selectedNotEmpty = s.TrackSelected() && !s.currentTrackEmpty;
    switch (id) {
    case cmd::kFileNew:
    case cmd::kFileOpen:
    case cmd::kAppExit:
    case cmd::kAppAbout:
        return true;
    case cmd::kFileClose:
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kWindowCascade:
    case cmd::kWindowTile:
        return s.documentActive;

    case cmd::kViewFileInfo:
    case cmd::kViewSequencer:
        return s.documentActive;
    case cmd::kViewPianoRoll:
    case cmd::kViewComposer:
        // One track in the composition is enough here; it need not be selected.
        return s.documentActive && s.numTracks > 0;

    case cmd::kTrackNew:
        return s.documentActive && canAddTrack;
    case cmd::kTrackDelete:
    case cmd::kEditDelete:
    case cmd::kTrackProperties:
        return s.TrackSelected();
    case cmd::kTrackClone:
        return s.TrackSelected() && canAddTrack;
    case cmd::kTrackTranspose:
    case cmd::kTrackSlide:
    case cmd::kTrackVelocity:
    case cmd::kTrackTimeStretch:
    case cmd::kEditClear:
        return selectedNotEmpty;
    case cmd::kEditClearAll:
        return s.someTrackNotEmpty;
    case cmd::kTrackFirst:
    case cmd::kTrackLast:
    case cmd::kTrackImportFromFile:
        return true;
    case cmd::kTrackNext:
        // Without a selection currentTrack is -1, so with three tracks -1 < 2 keeps Next
        // available, and with no tracks -1 < -1 turns it off.
        return s.currentTrack < s.numTracks - 1;
    case cmd::kTrackPrevious:
        return s.currentTrack > 0;
    case cmd::kTrackImportFromLibrary:
        return s.libraryFileSelected;

    case cmd::kGoStart:
    case cmd::kGoNearestBeat:
    case cmd::kGoNextBeat:
    case cmd::kGoNearestMeasure:
    case cmd::kGoNextMeasure:
    case cmd::kGoRightSlower:
    case cmd::kGoRightFaster:
        return s.documentActive;
    case cmd::kGoEnd:
        // Depends on the selected track having notes, not on the composition as a whole.
        return selectedNotEmpty;
    case cmd::kGoToTime:
    case cmd::kInsertMarker:
        return true;
    case cmd::kGoPreviousBeat:
    case cmd::kGoPreviousMeasure:
    case cmd::kGoLeftSlower:
    case cmd::kGoLeftFaster:
        return s.cursor != 0;
    case cmd::kGoNextMarker:
        // The markers are sorted, so the last is the largest; the strict comparison keeps a marker
        // under the cursor from counting as a next one.
        return !s.markers.empty() && s.markers.back() > s.cursor;
    case cmd::kGoPreviousMarker:
        return !s.markers.empty() && s.markers.front() < s.cursor;
    case cmd::kDeleteMarker:
        // Available only with a marker exactly at the cursor; the binary search relies on the
        // ascending order.
        return std::binary_search(s.markers.begin(), s.markers.end(), s.cursor);

    case cmd::kRewind:
    case cmd::kFastForward:
        return s.engineExists && s.documentActive && s.someTrackNotEmpty;
    case cmd::kPlay:
    case cmd::kLoop:
    case cmd::kPlayFromBeginning:
    case cmd::kLoopFromBeginning:
        // A paused playback also blocks starting; it is continued by kPauseResume or ended by
        // kStop.
        return s.soundEngine && s.documentActive && s.someTrackNotEmpty && !s.enginePlaying && !s.playPaused;
    case cmd::kPauseResume:
        return s.soundEngine && (s.enginePlaying || s.playPaused);
    case cmd::kStop:
        // Recording alone is enough to allow Stop, unlike Pause/Resume.
        return s.soundEngine && (s.enginePlaying || s.playPaused || s.recording);
    case cmd::kPlayStopToggle:
        return s.soundEngine && s.someTrackNotEmpty;
    case cmd::kTempo:
    case cmd::kVolume:
    case cmd::kPlayPosition:
        return true;
    case cmd::kSetLoopPoints:
        return s.documentActive;
    case cmd::kGeneralOptions:
    case cmd::kHelpTopics:
    case cmd::kAddInstrument:
        return true;
    default:
        return false;
    }
}

// Only the four view windows and the play position have a check state, each copied from its own
// flag in the snapshot.
bool IsCommandChecked(int id, const CommandState& s)
{
    switch (id) {
    case cmd::kViewFileInfo:
        return s.fileInfoOpen;
    case cmd::kViewSequencer:
        return s.sequencerOpen;
    case cmd::kViewPianoRoll:
        return s.pianoRollOpen;
    case cmd::kViewComposer:
        return s.composerOpen;
    case cmd::kPlayPosition:
        return s.nowPlayingVisible;
    default:
        return false;
    }
}
