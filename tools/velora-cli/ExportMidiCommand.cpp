// velora-cli export-midi: one track as the composer plays it, or every track after a conductor track
// as the accompaniment player writes a channel.

#include "Commands.h"
#include "SuiteFile.h"

#include "scorekit/midi/AccompanimentMidiWriter.h"

#include <cstdio>

namespace {
// The synthesizer's default pitch-bend range is 2 semitones either way.
constexpr int kDefaultBendSpan = 4;
} // namespace

int RunExportMidi(const ExportMidiOptions& options)
{
    const auto composition = LoadCompositionOrReport(options.input);
    if (!composition)
        return kExitFileError;
    if (!options.track) {
        const int written = BuildMidiFile(options.output, composition->tracks, MidiExportInfo::From(composition->info),
                                          0, composition->info.m_loopEnd);
        return written ? kExitOk : kExitFileError;
    }
    const auto index = static_cast<std::size_t>(*options.track);
    if (index >= composition->tracks.size()) {
        std::fprintf(stderr, "%s has %zu tracks: there is no track %zu (tracks count from 0)\n", options.input.c_str(),
                     composition->tracks.size(), index);
        return kExitUsage;
    }
    const int written = composition->tracks[index]->SaveAsMidi(options.output, composition->info, kDefaultBendSpan);
    return written ? kExitOk : kExitFileError;
}
