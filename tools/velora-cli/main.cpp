// velora-cli: inspects, converts, exports and renders the suite's files.
//
// Exit status: 0 success, 1 a file could not be read or written (the reason on stderr), 2 a usage
// error.

#include "Commands.h"
#include "RenderCommand.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    CLI::App app{"Inspect, convert, export and render the files of the Velora suite."};
    // Exactly one subcommand must be given, which the dispatch at the end of main relies on.
    app.require_subcommand(1);

    // The parser keeps references to the fields of these option structs and fills them during
    // parse, so they must live in main until then. An option that is not given leaves its field's
    // default.
    InfoOptions info;
    auto* infoCommand = app.add_subcommand(
        "info", "Show what a composition, music part, taal, accompaniment or options file holds.");
    infoCommand->add_option("FILE", info.path, "The file to show")->required();
    infoCommand->add_flag("--json", info.json, "Print every stored field as JSON");

    ConvertOptions convert;
    auto* convertCommand =
        app.add_subcommand("convert", "Write a composition, music-part or taal file as the composer saves it.");
    convertCommand->add_option("IN", convert.input, "The file to read")->required();
    convertCommand->add_option("OUT", convert.output, "The composition file to write (.vlc)")->required();

    ExportMidiOptions exportMidi;
    auto* exportCommand = app.add_subcommand("export-midi", "Write a composition as a Standard MIDI File.");
    exportCommand->add_option("IN", exportMidi.input, "The composition, music-part or taal file")->required();
    exportCommand->add_option("OUT", exportMidi.output, "The MIDI file to write")->required();
    exportCommand->add_option("--track", exportMidi.track, "Export only this track (0-based)")
        ->check(CLI::NonNegativeNumber);

    RenderOptions render;
    // The flag is the opposite of the field, so it has its own variable and is inverted after
    // parsing; without it reverb stays on.
    bool noReverb = false;
    auto* renderCommand =
        app.add_subcommand("render", "Render a composition to a sound file as the composer plays it.");
    renderCommand->add_option("IN", render.input, "The composition, music-part or taal file")->required();
    renderCommand->add_option("OUT", render.output, "The sound file to write (.wav, .flac or .ogg)")->required();
    renderCommand->add_option("--rate", render.rate, "Frames per second")->check(CLI::Range(8000, 192000));
    // At least one pass is needed, because RunRender passes on the number of loops less one.
    renderCommand->add_option("--loops", render.loops, "Passes of the loop section")->check(CLI::Range(1, 1000));
    renderCommand->add_flag("--no-reverb", noReverb, "Render without reverb");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the error and returns 0 for a request such as --help. The
        // library's various error codes are all folded into the one usage status.
        const int status = app.exit(error);
        return status == 0 ? 0 : kExitUsage;
    }

    if (infoCommand->parsed())
        return RunInfo(info);
    if (convertCommand->parsed())
        return RunConvert(convert);
    if (renderCommand->parsed()) {
        render.reverb = !noReverb;
        return RunRender(render);
    }
    // One subcommand is certain to have been parsed and the other three are ruled out, so this
    // must be export-midi.
    return RunExportMidi(exportMidi);
}
