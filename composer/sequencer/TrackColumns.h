#pragma once
// The column kinds of the track table, in their fixed order: a kind's number is its place here.

#include <array>

enum TrackColumn {
    kColumnNumber = 0,
    kColumnName,
    kColumnChannel,
    kColumnVolume,
    kColumnMode,
    kColumnInstrument,
    kColumnMute,
    kColumnSolo,
    kColumnKey,
    kColumnKinds
};

struct TrackColumnInfo {
    const char* heading;     // as the first layout writes it
    const char* commandWord; // the heading written when the column is shown by its command
    int width;               // pixels
    int commandId;           // the context-menu command that shows or hides it; 0 for "No"
    const char* menuText;
    const char* prompt;      // status-bar prompt of the command
};

extern const std::array<TrackColumnInfo, kColumnKinds> kTrackColumns;

inline constexpr int kTrackRowHeight = 20;
