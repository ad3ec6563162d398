/*
 * Turns loaded records into JSON by nesting: a track holds its parts and a part its notes, while a
 * taal holds its bols with two sounds each. The functions only read their argument and return a
 * new value, so they can be called in any order. Keys print in the order written here, because
 * ordered_json keeps insertion order, and moving an entry changes the output.
 */
#include "ModelJson.h"

// The taal records' unnamed values are left out: they carry nothing.

#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/info/VLFileInfo.h"
#include "scorekit/model/Track.h"
#include "scorekit/taal/Taal.h"

using nlohmann::ordered_json;

namespace {
ordered_json SoundJson(const CSound& sound)
{
    // A braced list becomes an object only while every element is a pair that starts with a
    // string; an entry of another shape would turn the whole list into an array.
    return {{"name", sound.m_name}, {"soundId", sound.m_soundId}, {"kit", sound.m_kit}, {"level", sound.m_level}};
}
} // namespace

ordered_json ToJson(const CVLFileHeader& header)
{
    return {{"magic", header.magic}, {"version", header.version}};
}

ordered_json ToJson(const CVLFileInfo& info)
{
    ordered_json reserved = ordered_json::array();
    // Bounded by the stored size, so any slots of m_reserved beyond it are not shown.
    for (std::size_t i = 0; i < CVLFileInfo::kStoredReservedSize; ++i)
        reserved.push_back(info.m_reserved[i]);
    return {{"numTracks", info.m_numTracks},     {"tempo", info.m_tempo},
            {"ticksPerBeat", info.m_ticksPerBeat}, {"title", info.m_title},
            {"author", info.m_author},           {"company", info.m_company},
            {"copyright", info.m_copyright},     {"comments", info.m_comments},
            {"loopStart", info.m_loopStart},     {"loopEnd", info.m_loopEnd},
            {"key", info.m_key},                 {"beatsPerCycle", info.m_beatsPerCycle},
            {"taalName", info.m_taalName},       {"tanpuraTempo", info.m_tanpuraTempo},
            {"reserved", reserved}};
}

ordered_json ToJson(const CNote& note)
{
    // The cast makes hasBend print as a number: a true flag gives 1, not true.
    return {{"note", note.m_note},
            {"velocity", note.m_velocity},
            {"start", note.m_start},
            {"end", note.m_end},
            {"name", note.m_name},
            {"hasBend", static_cast<int>(note.m_hasBend)},
            {"bendShape", note.m_bendShape},
            {"bendStartOffset", note.m_bendStartOffset},
            {"bendEndOffset", note.m_bendEndOffset},
            {"bendFrom", note.m_bendFrom},
            {"bendTo", note.m_bendTo}};
}

ordered_json ToJson(const CTimedMusPart& part)
{
    // Starting from array() makes a part without notes print [] instead of null.
    ordered_json notes = ordered_json::array();
    for (const auto& note : part.m_notes)
        notes.push_back(ToJson(*note));
    return {{"id", part.m_id},
            {"instrument", part.m_instrument},
            {"length", part.m_length},
            {"name", part.m_name},
            {"startTime", part.m_startTime},
            {"notes", std::move(notes)}};
}

ordered_json ToJson(const CTrack& track)
{
    // Parts keep the order they have in the track; they are not sorted by start time here.
    ordered_json parts = ordered_json::array();
    for (const auto& part : track.m_parts)
        parts.push_back(ToJson(*part));
    return {{"channel", track.m_channel}, {"mode", track.m_mode},     {"instrument", track.m_instrument},
            {"name", track.m_name},       {"volume", track.m_volume}, {"parts", std::move(parts)}};
}

ordered_json ToJson(const CTaal& taal)
{
    ordered_json bols = ordered_json::array();
    // Each bol is pushed as one object, with soundB ahead of soundA in the output.
    for (const auto& bol : taal.m_bols)
        bols.push_back({{"name", bol->m_name},
                        {"beats", bol->m_beats},
                        {"soundB", SoundJson(bol->m_soundB)},
                        {"soundA", SoundJson(bol->m_soundA)}});
    return {{"name", taal.m_name}, {"beats", taal.m_beats}, {"bols", std::move(bols)}};
}
