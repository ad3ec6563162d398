/*
 * Gives the composer's commands their integer constants, grouped by the menu that shows them. The
 * same numbers serve as case labels in CommandState.cpp, as keys of the rows in CommandTable.cpp
 * and as the entries of its toolbar lists. Two constants used as cases of one switch must differ
 * or the switch does not compile, and 0 must stay free because the toolbar lists use it as a
 * separator.
 */
#pragma once
// The composer's command numbers. They name commands in menus, toolbars, key tables and the status
// bar prompts, and they stay as the program has always numbered them.

namespace cmd {

// File
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrint = 57607;
// Covers the whole composition; kTrackExportAudio is the separate command for the selected track,
// with its own number and key.
inline constexpr int kFileExportAudio = 32792;
inline constexpr int kAppExit = 57665;

// Edit
inline constexpr int kEditClear = 57632; // Track ▸ Clear
inline constexpr int kEditClearAll = 57633;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
// Enabled by the same rule as kTrackDelete: a selected track is enough, even an empty one.
// kEditClear needs a track that has notes.
inline constexpr int kEditDelete = 32775; // the active window's Delete (the track in the sequencer)

// View
inline constexpr int kViewFileInfo = 32771;
inline constexpr int kViewPianoRoll = 32772;
inline constexpr int kViewSequencer = 32773;
inline constexpr int kViewComposer = 32774;
// Neither this nor kViewStatusBar has a row in the command table, so FindCommandInfo returns null
// for both.
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Track
inline constexpr int kTrackNew = 32783;
inline constexpr int kTrackClone = 32784;
inline constexpr int kTrackTranspose = 32785;
inline constexpr int kTrackSlide = 32786;
inline constexpr int kTrackProperties = 32789;
inline constexpr int kTrackDelete = 32814;
inline constexpr int kTrackTimeStretch = 32826;
inline constexpr int kTrackImportFromLibrary = 32836;
// The four selection commands run next, previous, first, last, which is not the order of the menu
// texts; name them one by one instead of computing one from another.
inline constexpr int kTrackNext = 32872;
inline constexpr int kTrackPrevious = 32873;
inline constexpr int kTrackFirst = 32874;
inline constexpr int kTrackLast = 32875;
inline constexpr int kTrackVelocity = 32880;
inline constexpr int kTrackImportFromFile = 32895;
inline constexpr int kTrackExportAudio = 32899;
inline constexpr int kAddNote = 32787; // the sequencer window's Add Note

// Go
inline constexpr int kGoToTime = 32803;
inline constexpr int kGoStart = 32804;
inline constexpr int kGoEnd = 32805;
inline constexpr int kGoNextMeasure = 32806;
inline constexpr int kGoPreviousMeasure = 32807;
inline constexpr int kGoNextBeat = 32808;
inline constexpr int kGoPreviousBeat = 32809;
inline constexpr int kGoPreviousMarker = 32810;
inline constexpr int kGoNextMarker = 32811;
inline constexpr int kGoNearestMeasure = 32812;
inline constexpr int kGoNearestBeat = 32813;
inline constexpr int kGoLeftSlower = 32876;
inline constexpr int kGoRightSlower = 32877;
inline constexpr int kGoLeftFaster = 32878;
inline constexpr int kGoRightFaster = 32879;
inline constexpr int kInsertMarker = 32793;
inline constexpr int kDeleteMarker = 32815;

// Audio
inline constexpr int kRecord = 32788;
inline constexpr int kAudioOptions = 32791;
inline constexpr int kPlay = 32794;
inline constexpr int kPauseResume = 32795;
inline constexpr int kStop = 32796;
inline constexpr int kRewind = 32797;
inline constexpr int kFastForward = 32798;
inline constexpr int kTempo = 32800;
inline constexpr int kVolume = 32801;
inline constexpr int kSetLoopPoints = 32802;
// Holds the Space key in the command table, while the row of kPlay only shows the word "Spacebar"
// in its text.
inline constexpr int kPlayStopToggle = 32883;
inline constexpr int kLoop = 32885;
inline constexpr int kPlayPosition = 32888;
inline constexpr int kPlayFromBeginning = 32889;
inline constexpr int kLoopFromBeginning = 32890;
inline constexpr int kPlayAndRecord = 32902;
inline constexpr int kLoopAndRecord = 32904;

// Tools, Window, Help
inline constexpr int kGeneralOptions = 32790;
inline constexpr int kAddInstrument = 32891;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kAppAbout = 57664;

// The track table's column commands (kinds 1..8 in the order of the context menu).
inline constexpr int kColumnName = 55001;
inline constexpr int kColumnChannel = 55002;
inline constexpr int kColumnMode = 55003;
inline constexpr int kColumnInstrument = 55004;
inline constexpr int kColumnMute = 55005;
inline constexpr int kColumnSolo = 55006;
inline constexpr int kColumnKey = 55007;
inline constexpr int kColumnVolume = 55008;

} // namespace cmd
