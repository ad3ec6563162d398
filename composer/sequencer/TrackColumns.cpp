/*
 * Supplies the constant table from which a track table column gets its headings, width and
 * show/hide command, looked up by TrackColumn value.
 */
#include "TrackColumns.h"

#include "composer/frame/CommandIds.h"

// Rows must stand in the order of the TrackColumn enum, since no row names its kind: index 3,
// kColumnVolume, has to land on "Volume". A row missing at the end would still compile and leave
// null texts and a zero width.
const std::array<TrackColumnInfo, kColumnKinds> kTrackColumns = {{
    {"No", "No", 25, 0, "", ""},
    {"Track Name", "Name", 120, cmd::kColumnName, "Track &Name", "Show/hide column containing name of the track"},
    {"Channel", "Channel", 50, cmd::kColumnChannel, "&Channel",
     "Show/hide column containing MIDI channel of the track"},
    {"Volume", "Volume", 50, cmd::kColumnVolume, "&Volume", "Show/hide column containing volume of the track"},
    {"Mode", "Mode", 70, cmd::kColumnMode, "&Mode", "Show/hide column containing mode of the track"},
    {"Instrument", "Instrument", 80, cmd::kColumnInstrument, "&Instrument",
     "Show/hide column containing instrument of the track"},
    {"Mute", "Mute", 40, cmd::kColumnMute, "M&ute", "Show/hide column containing mute setting of the track"},
    {"Solo", "Solo", 40, cmd::kColumnSolo, "&Solo", "Show/hide column containing solo setting of the track"},
    {"Key+", "Key+", 50, cmd::kColumnKey, "&Key+", "Show/hide column containing transposition of the track"},
}};
