/*
 * Turns a channel's information record and tracks into the text lines of its panel. Nothing is
 * stored between calls: each call reads the channel as it stands, so lines built earlier go stale
 * once it loads another file.
 */
#include "accompaniment/core/ChannelInfoText.h"

#include "accompaniment/core/PlayerChannel.h"
#include "interfaces/fieldkit/NoteNames.h"
#include "interfaces/sharedtab/Instruments.h"

#include <cstdio>

namespace {

// Joins in track order without removing duplicates: two tracks on one instrument name it twice.
std::string Instruments(const TrackList& tracks)
{
    std::string names;
    for (const auto& track : tracks) {
        if (!names.empty())
            names += ", ";
        names += GetInstrumentName(track->m_instrument);
    }
    return names;
}

// 1440 ticks at 960 per beat give "1.50"; a resolution of 0 or less gives "0.00" instead of a
// division by zero.
std::string Beats(int ticks, int ticksPerBeat)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ticksPerBeat > 0 ? static_cast<double>(ticks) / ticksPerBeat : 0.0);
    return text;
}

} // namespace

std::array<std::string, 5> ChannelInfoLines(const PlayerChannel& channel)
{
    const CVLFileInfo& info = channel.m_info;
    return {
        "Title: " + info.m_title,
        "Author: " + info.m_author,
        "Tracks: " + std::to_string(info.m_numTracks) + "    Instruments: " + Instruments(channel.m_tracks),
        "Taal: " + info.m_taalName + "    Total length: " + Beats(channel.m_playLength, info.m_ticksPerBeat) + " beats",
        "Scale (key): " + Note2Name(static_cast<MidiNote>(info.m_key)),
    };
}
