// velora-cli info: what a file of the suite holds, as a summary or as JSON.

#include "Commands.h"
#include "ModelJson.h"
#include "SuiteFile.h"

#include "interfaces/fieldkit/TimeText.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/sharedtab/TrackModes.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"
#include "scorekit/options/ComposerOptions.h"
#include "scorekit/options/PlayerOptions.h"
#include "scorekit/taal/Taal.h"

#include <cstdio>
#include <iostream>

using nlohmann::ordered_json;

namespace {

constexpr int kPreComposedTracksFolder = 42062;

// Prints the library's messages on stderr and remembers that one was shown: a loader that speaks has
// met a file it could not take as it stands.
class CountingSink final : public MessageSink {
public:
    // Answers No at once, so a loader that asks a question goes on without waiting for anyone at
    // the terminal. Text goes to stderr, which keeps stdout pure JSON for a program reading it.
    MessageAnswer Show(int, const std::string& text, MessageIcon, MessageButtons) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        ++shown;
        return MessageAnswer::No;
    }
    // Counts messages since the sink was made; the handlers below only test whether it is zero.
    int shown = 0;
};

void PrintCompositionSummary(const Composition& composition)
{
    const CVLFileInfo& info = composition.info;
    // Needed to express a tick count in measures and beats: 16 beats of 120 ticks make a measure
    // of 1920 ticks.
    const int ticksPerMeasure = info.m_beatsPerCycle * info.m_ticksPerBeat;
    // The length is the latest last-event time over the tracks, not the sum, because tracks play
    // side by side. With no tracks it stays 0.
    int length = 0;
    for (const auto& track : composition.tracks)
        length = std::max(length, track->GetLastEventTime());
    std::printf("Title:      %s\nAuthor:     %s\nTaal:       %s, %d beats per cycle\n", info.m_title.c_str(),
                info.m_author.c_str(), info.m_taalName.c_str(), info.m_beatsPerCycle);
    // The track count printed here is the one stored in the info record, while the lines that
    // follow come from the tracks actually held in the composition.
    std::printf("Tempo:      %.1f (tanpura %.1f)\nLength:     %s\nTracks:     %d\n", static_cast<double>(info.m_tempo),
                static_cast<double>(info.m_tanpuraTempo),
                Time2Str(length, ticksPerMeasure, info.m_ticksPerBeat, 0).c_str(), info.m_numTracks);
    for (const auto& track : composition.tracks)
        std::printf("  %-20s channel %2d  %-10s %-16s %3d parts %6d notes\n", track->m_name.c_str(), track->m_channel,
                    Mode2Str(track->m_mode).c_str(), GetInstrumentName(track->m_instrument).c_str(),
                    static_cast<int>(track->m_parts.size()), track->GetNumNotes());
}

ordered_json CompositionJson(const Composition& composition)
{
    ordered_json tracks = ordered_json::array();
    for (const auto& track : composition.tracks)
        tracks.push_back(ToJson(*track));
    // The tracks array is moved in because it can hold every note of the piece, and it is not used
    // again here.
    return {{"header", ToJson(composition.header)}, {"info", ToJson(composition.info)}, {"tracks", std::move(tracks)}};
}

// The taal record of a taal file whose composition has already loaded.
CTaal ReadTaal(const std::vector<std::uint8_t>& bytes)
{
    // Starts again from the first byte. The archive is read in sequence, so the header has to be
    // consumed before the taal record can be read, although its value is then dropped.
    auto ar = CArchive::ForLoading(bytes);
    CVLFileHeader header;
    header.Serialize(ar);
    CTaal taal;
    taal.Serialize(ar);
    return taal;
}

// The exit status rests on whether parsing gave a composition, not on whether a message was shown,
// which is why no sink is passed in. The text summary is the same for a composition and a taal
// file; only the JSON form adds the taal.
int InfoComposition(const InfoOptions& options, const std::vector<std::uint8_t>& bytes, bool isTaal)
{
    const auto composition = ParseCompositionOrReport(options.path, bytes);
    if (!composition)
        return kExitFileError;
    if (!options.json) {
        PrintCompositionSummary(*composition);
        return kExitOk;
    }
    ordered_json json = CompositionJson(*composition);
    // Added after the other keys, so it prints last. The same bytes are parsed a second time for
    // it, because the composition does not supply the taal record used here.
    if (isTaal)
        json["taal"] = ToJson(ReadTaal(bytes));
    std::cout << json.dump(2) << '\n';
    return kExitOk;
}

ordered_json ChannelJson(const CAccompanyChannel& channel)
{
    return {{"kind", channel.m_kind},         {"enabled", channel.m_enabled},
            {"volume", channel.m_volume},     {"instrument", channel.m_instrument},
            {"tempo", channel.m_tempo},       {"filePath", channel.m_filePath},
            {"useSelectedFile", channel.m_useSelectedFile}};
}

// Fails without output when the document cannot be parsed. When it can, the result is printed in
// full even if the loader showed messages, and the exit status then tells a caller that the output
// may not match the file as stored.
int InfoAccompaniment(const InfoOptions& options, const std::vector<std::uint8_t>& bytes, const CountingSink& sink)
{
    // The default root lies in the bundled data and is given both to the constructor and to Parse.
    const std::string defaultRoot = BundledDataDir() + std::string(LoadString(kPreComposedTracksFolder));
    AccompanimentDocument document(defaultRoot);
    if (!document.Parse(bytes, options.path, defaultRoot))
        return kExitFileError;
    if (options.json) {
        ordered_json channels = ordered_json::array();
        for (const auto& channel : document.m_channels)
            channels.push_back(ChannelJson(*channel));
        const ordered_json json = {
            {"header", ToJson(document.m_header)},
            {"fileInfo", {{"version", document.m_fileInfo.m_version}, {"docTitle", document.m_fileInfo.m_docTitle}}},
            {"masterVolume", document.m_masterVolume},
            {"rootFolder", document.m_rootFolder},
            {"stepInterval", document.m_stepInterval},
            {"tempoStep", document.m_tempoStep},
            {"tempo", document.m_tempo},
            {"key", document.m_key},
            {"channels", std::move(channels)}};
        std::cout << json.dump(2) << '\n';
    } else {
        // The twelve key names have consecutive string ids from 42001, and the remainder folds
        // higher keys back onto them: key 14 gives 14 % 12 = 2, so string 42003.
        std::printf("Accompaniment: %s\nTempo:  %.1f, key %s, step +%d every %d cycles\nRoot:   %s\n",
                    document.m_fileInfo.m_docTitle.c_str(), static_cast<double>(document.m_tempo),
                    std::string(LoadString(42001 + document.m_key % 12)).c_str(), document.m_tempoStep,
                    document.m_stepInterval, document.m_rootFolder.c_str());
        for (const auto& channel : document.m_channels)
            std::printf("  %-10s %s volume %3d  %s\n", Mode2Str(channel->m_kind).c_str(),
                        channel->m_enabled ? "on " : "off", channel->m_volume,
                        channel->HasFile() ? channel->m_filePath.c_str() : "(no file)");
    }
    // Read after parsing and printing, so messages from either are counted.
    return sink.shown ? kExitFileError : kExitOk;
}

// Unlike a composition or an accompaniment, options have no text summary: JSON is printed with or
// without the json flag.
int InfoComposerOptions(const InfoOptions& options, const std::vector<std::uint8_t>& bytes, const CountingSink& sink)
{
    // The default parts folder is under the user's data directory, whereas the accompaniment and
    // player handlers start from the bundled one.
    const std::string defaultParts = UserDataDir() + std::string(LoadString(kPreComposedTracksFolder));
    const ComposerOptions o = ParseComposerOptions(bytes, options.path, defaultParts);
    // Visibility flags and colors are written as bare arrays, so a reader has to know each entry
    // by its position.
    ordered_json columns = ordered_json::array();
    for (const auto visible : o.m_columnVisible)
        columns.push_back(visible);
    ordered_json colors = ordered_json::array();
    for (const auto color : o.m_colors)
        colors.push_back(color);
    const ordered_json json = {{"columnVisible", std::move(columns)},
                               {"colors", std::move(colors)},
                               {"cursorStepSlow", o.m_cursorStepSlow},
                               {"cursorStepFast", o.m_cursorStepFast},
                               {"noteStretchStep", o.m_noteStretchStep},
                               {"noteSlideStep", o.m_noteSlideStep},
                               {"partStretchStep", o.m_partStretchStep},
                               {"partSlideStep", o.m_partSlideStep},
                               {"defaultNoteBeats", o.m_defaultNoteBeats},
                               {"audition", o.m_audition},
                               {"auditionVelocity", o.m_auditionVelocity},
                               {"defaultCompany", o.m_defaultCompany},
                               {"defaultAuthor", o.m_defaultAuthor},
                               {"defaultCopyright", o.m_defaultCopyright},
                               {"showTooltips", o.m_showTooltips},
                               {"partsFolder", o.m_partsFolder},
                               {"useReverb", o.m_useReverb},
                               {"horizontalZoom", o.m_horizontalZoom},
                               {"verticalZoom", o.m_verticalZoom}};
    // The flag changes only the indent: 2 spaces when JSON was asked for, 1 otherwise.
    std::cout << json.dump(options.json ? 2 : 1) << '\n';
    return sink.shown ? kExitFileError : kExitOk;
}

// Works as for the composer's options: parsing always yields a value to print, and a message shown
// on the way turns the exit status into a file error.
int InfoPlayerOptions(const InfoOptions& options, const std::vector<std::uint8_t>& bytes, const CountingSink& sink)
{
    const std::string defaultRoot = BundledDataDir() + std::string(LoadString(kPreComposedTracksFolder));
    const PlayerOptions o = ParsePlayerOptions(bytes, options.path, defaultRoot);
    const ordered_json json = {{"optionFlag", o.m_optionFlag}, {"defaultRootFolder", o.m_defaultRootFolder}};
    std::cout << json.dump(options.json ? 2 : 1) << '\n';
    return sink.shown ? kExitFileError : kExitOk;
}

} // namespace

// Reads the file once and passes the same bytes to identification and then to one handler, so
// every step sees the same content even if the file changes on disk meanwhile.
int RunInfo(const InfoOptions& options)
{
    CountingSink sink;
    // Set before the first read, so that messages from reading, identifying and parsing all go
    // through the counter.
    SetMessageSink(&sink);
    const auto bytes = ReadFileOrReport(options.path);
    if (!bytes)
        return kExitFileError;
    // The kind is chosen from the path and the content together; without one, no handler runs and
    // nothing is printed on stdout.
    const auto kind = IdentifyFile(options.path, *bytes);
    if (!kind)
        return kExitFileError;
    switch (*kind) {
    case FileKind::kComposition:
        return InfoComposition(options, *bytes, false);
    case FileKind::kTaal:
        return InfoComposition(options, *bytes, true);
    case FileKind::kAccompaniment:
        return InfoAccompaniment(options, *bytes, sink);
    case FileKind::kComposerOptions:
        return InfoComposerOptions(options, *bytes, sink);
    case FileKind::kPlayerOptions:
        return InfoPlayerOptions(options, *bytes, sink);
    }
    // Reached only when the kind matches none of the cases. A new kind needs its own case above,
    // or its files end here as a file error with no output.
    return kExitFileError;
}
