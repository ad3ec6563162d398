/*
 * Holds the presentation of the commands as constant data and hands it out read-only. One array
 * describes the commands, and two lists of command numbers give the order of the toolbar buttons.
 * To build a toolbar, a caller walks one of the lists, treats 0 as a separator and looks up the
 * other numbers with FindCommandInfo for picture and tooltip. Nothing here is changed at run time,
 * so there is no order of calls to keep. Whether a command is enabled or checked is decided apart
 * from this table, by the rules in CommandState.cpp, which use the same numbers.
 */
#include "CommandTable.h"

#include "composer/frame/CommandIds.h"

#include <algorithm>

namespace {

using namespace cmd;

// A row gives number, menu text, shortcut, prompt and picture in that order. A tab inside the menu
// text sets off a key hint that is shown but not bound: Play shows "Spacebar" while the Space key
// itself belongs to kPlayStopToggle, and Add Note shows "Ctrl+Click", a mouse gesture that no key
// sequence can express. The shortcuts differ from row to row, and they must, because Qt treats a
// key shared by two active actions as ambiguous and triggers neither. The prompt of
// kPlayStopToggle is empty, so code that splits prompts at "\n" must accept one without it.
constexpr CommandInfo kCommands[] = {
    {kFileNew, "&New", "Ctrl+N", "Create a new composition\nNew", "new"},
    {kFileOpen, "&Open...", "Ctrl+O", "Open an existing composition\nOpen", "open"},
    {kFileClose, "&Close", "", "Close the composition\nClose", ""},
    {kFileSave, "&Save", "Ctrl+S", "Save the composition\nSave", "save"},
    {kFileSaveAs, "Save &As...", "", "Save the composition with a new name\nSave As", ""},
    {kFileExportAudio, "&Export Audio...", "Ctrl+E", "Export the composition as an audio file\nExport Audio", ""},
    {kFilePrint, "&Print...", "Ctrl+P", "Print the active view\nPrint", "print"},
    {kAppExit, "E&xit", "", "Quit Velora; prompts to save the composition\nExit", ""},

    {kEditUndo, "&Undo", "Ctrl+Z", "Undo the last action\nUndo", "undo"},
    {kEditRedo, "&Redo", "Ctrl+Y", "Redo the previously undone action\nRedo", "redo"},
    {kEditCut, "Cu&t", "Ctrl+X", "Cut the selection and put it on the Clipboard\nCut", "cut"},
    {kEditCopy, "&Copy", "Ctrl+C", "Copy the selection and put it on the Clipboard\nCopy", "copy"},
    {kEditPaste, "&Paste", "Ctrl+V", "Insert Clipboard contents\nPaste", "paste"},
    {kEditDelete, "&Delete", "", "Delete the selection\nDelete", "delete"},
    {kAddNote, "Add &Note\tCtrl+Click", "", "Add a note at the cursor of the selected track\nAdd Note", ""},

    {kViewFileInfo, "&File Info", "", "Show the information of the composition\nFile Info", ""},
    {kViewSequencer, "&Sequencer", "", "Show all tracks of the composition\nSequencer", ""},
    {kViewPianoRoll, "&Piano Roll", "", "Show the notes of the selected track\nPiano Roll", ""},
    {kViewComposer, "&Composer", "", "Show the music parts of the selected track\nComposer", ""},

    {kTrackNew, "&New", "Alt+Ins", "Add a new track\nNew Track", ""},
    {kTrackDelete, "&Delete", "", "Delete the selected track\nDelete Track", ""},
    {kTrackClone, "C&lone", "", "Add a copy of the selected track\nClone Track", ""},
    {kTrackTranspose, "&Transpose...", "", "Transpose every note of the selected track\nTranspose", ""},
    {kTrackSlide, "&Slide...", "", "Move every note of the selected track in time\nSlide", ""},
    {kTrackVelocity, "&Velocity...", "", "Change the velocity of every note of the selected track\nVelocity", ""},
    {kTrackTimeStretch, "Time S&tretch...", "", "Stretch the selected track in time\nTime Stretch", ""},
    {kTrackProperties, "&Properties...", "", "Edit the properties of the selected track\nTrack Properties", ""},
    {kEditClear, "C&lear", "", "Delete every note of the selected track\nClear Track", ""},
    {kEditClearAll, "Clear &All", "", "Delete every note of every track\nClear All", ""},
    {kTrackFirst, "&First", "", "Select the first track\nFirst Track", ""},
    {kTrackLast, "L&ast", "", "Select the last track\nLast Track", ""},
    {kTrackNext, "Ne&xt", "", "Select the next track\nNext Track", ""},
    {kTrackPrevious, "P&revious", "", "Select the previous track\nPrevious Track", ""},
    {kTrackImportFromFile, "&Import from File...", "", "Merge a track from a file into the selected track\nImport",
     ""},
    {kTrackImportFromLibrary, "Import from &Library", "",
     "Merge the file selected in the parts library into the selected track\nImport from Library", ""},
    {kTrackExportAudio, "&Export Audio...", "Ctrl+D", "Export the selected track as an audio file\nExport Audio",
     ""},

    {kGoStart, "&Start", "Ctrl+Home", "Move the cursor to the start\nStart", "start"},
    {kGoEnd, "&End", "Ctrl+End", "Move the cursor to the end of the composition\nEnd", "end"},
    {kGoToTime, "To &Time...", "", "Move the cursor to a time\nGo to Time", ""},
    {kGoNearestBeat, "Nearest &Beat", "", "Move the cursor to the nearest beat\nNearest Beat", "nearest-beat"},
    {kGoNextBeat, "Next B&eat", "", "Move the cursor to the next beat\nNext Beat", "next-beat"},
    {kGoPreviousBeat, "Previous Be&at", "", "Move the cursor to the previous beat\nPrevious Beat", "previous-beat"},
    {kGoNearestMeasure, "Nearest &Measure", "", "Move the cursor to the nearest measure\nNearest Measure",
     "nearest-measure"},
    {kGoNextMeasure, "Next Mea&sure", "", "Move the cursor to the next measure\nNext Measure", "next-measure"},
    {kGoPreviousMeasure, "Previous Meas&ure", "", "Move the cursor to the previous measure\nPrevious Measure",
     "previous-measure"},
    {kGoLeftSlower, "&Left Slower", "Alt+Left", "Move the cursor left by the slow step\nLeft Slower", ""},
    {kGoLeftFaster, "Left &Faster", "Ctrl+Alt+Left", "Move the cursor left by the fast step\nLeft Faster", ""},
    {kGoRightSlower, "&Right Slower", "Alt+Right", "Move the cursor right by the slow step\nRight Slower", ""},
    {kGoRightFaster, "Right Fas&ter", "Ctrl+Alt+Right", "Move the cursor right by the fast step\nRight Faster", ""},
    {kGoNextMarker, "Next Mar&ker", "", "Move the cursor to the next marker\nNext Marker", ""},
    {kGoPreviousMarker, "Previous Mark&er", "", "Move the cursor to the previous marker\nPrevious Marker", ""},
    {kInsertMarker, "&Insert Marker", "", "Insert a marker at the cursor\nInsert Marker", ""},
    {kDeleteMarker, "&Delete Marker", "", "Delete the marker at the cursor\nDelete Marker", ""},

    {kPlay, "&Play\tSpacebar", "", "Play from the cursor\nPlay", "play"},
    {kLoop, "&Loop", "Shift+Space", "Play from the cursor, looping between the loop points\nLoop", "loop"},
    {kPlayFromBeginning, "Play from &Beginning", "Ctrl+Space", "Play from the beginning\nPlay from Beginning",
     "play-from-beginning"},
    {kLoopFromBeginning, "Loop from Be&ginning", "Ctrl+Shift+Space",
     "Loop from the beginning\nLoop from Beginning", "loop-from-beginning"},
    {kPauseResume, "Pa&use/Resume", "", "Pause or resume playback\nPause/Resume", "pause"},
    {kStop, "&Stop", "", "Stop playback or recording\nStop", "stop"},
    {kPlayStopToggle, "Dummy menu to toggle play/stop using spacebar key", "Space", "", ""},
    {kRewind, "Re&wind", "", "Rewind\nRewind", "rewind"},
    {kFastForward, "&Fast Forward", "", "Fast forward\nFF", "fast-forward"},
    {kTempo, "&Tempo", "", "Set the main tempo\nTempo", ""},
    {kVolume, "&Volume", "", "Set the volume\nVolume", ""},
    {kSetLoopPoints, "Set Loop P&oints...", "", "Set the loop points\nSet Loop Points", "loop-points"},
    {kPlayPosition, "Play Pos&ition", "", "Show the play position\nPlay Position", ""},
    {kRecord, "&Record", "Ctrl+R", "Record from the MIDI input port\nRecord", "record"},
    {kPlayAndRecord, "Play &and Record", "Ctrl+Alt+R", "Play and record from the MIDI input port\nPlay and Record",
     "play-record"},
    {kLoopAndRecord, "Loop a&nd Record", "", "Loop and record from the MIDI input port\nLoop and Record",
     "loop-record"},
    {kAudioOptions, "Audio &Options...", "", "Audio options\nAudio Options", ""},

    {kGeneralOptions, "&General Options...", "", "Change the general options\nGeneral Options", ""},
    {kAddInstrument, "&Add Instrument...", "", "Add an instrument\nAdd Instrument", ""},
    {kWindowCascade, "&Cascade", "", "Arrange the windows so they overlap\nCascade Windows", ""},
    {kWindowTile, "&Tile", "", "Arrange the windows as non-overlapping tiles\nTile Windows", ""},
    {kHelpTopics, "&Help Topics", "F1", "List the help topics\nHelp Topics", ""},
    {kAppAbout, "&About Velora...", "", "Show the program's version\nAbout", ""},
};

// Thirteen entries make ten buttons and three separators, which set apart the file, editing, undo
// and print groups. Each command listed here has a picture name in its row above; a command added
// without one would give a button with no picture to load. The numbers also need a row in
// kCommands, or the lookup for the button returns null.
constexpr int kMainToolbar[] = {kFileNew, kFileOpen, kFileSave, 0,         kEditCut,
                                kEditCopy, kEditPaste, kEditDelete, 0,      kEditUndo,
                                kEditRedo, 0,         kFilePrint};

// Twenty buttons in five groups: starting and stopping, winding, moving the cursor, loop points
// with the nearest boundaries, and recording. Together with the main toolbar the list covers
// exactly the rows of kCommands that name a picture, so a picture given to another command has no
// button until its number is added to one of the two lists.
constexpr int kTransportToolbar[] = {kPlay,           kPlayFromBeginning, kLoop,          kLoopFromBeginning,
                                     kPauseResume,    kStop,              0,              kRewind,
                                     kFastForward,    0,                  kGoNextBeat,    kGoPreviousBeat,
                                     kGoNextMeasure,  kGoPreviousMeasure, kGoEnd,         kGoStart,
                                     0,               kSetLoopPoints,     kGoNearestBeat, kGoNearestMeasure,
                                     0,               kRecord,            kPlayAndRecord, kLoopAndRecord};

} // namespace

// The span points into the constant array, so it stays valid for the whole run of the program and
// the caller has nothing to free. Its order is the order of the rows, grouped by menu.
std::span<const CommandInfo> CommandTable() { return kCommands; }

// Searches the rows from the top, so they can stand in any order. The returned pointer refers to
// the row inside the table; it can be kept, and it must not be deleted. Callers have to test for
// null, since some command numbers, such as the column commands of the track table, have no row.
const CommandInfo* FindCommandInfo(int id)
{
    // The search stops at the first match, so a second row with the same number would never be
    // found. A linear pass is enough for a table of this size.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const CommandInfo& info) { return info.id == id; });
    // For a plain array the iterators are pointers, so a hit can be returned as it is. The end
    // pointer lies past the last row and must not be read, which is why it is turned into null.
    return found == std::end(kCommands) ? nullptr : found;
}

// Like the command table, the list is static, so the span can be kept. Skip the zeros before
// calling FindCommandInfo, which has no row for them.
std::span<const int> MainToolbarCommands() { return kMainToolbar; }
// Follows the same conventions as the main toolbar's list, so one routine can build both toolbars.
std::span<const int> TransportToolbarCommands() { return kTransportToolbar; }
