// sfgen: synthesizes the suite's sample set "Velora Indian Instruments" and its note information files.
//
//   sfgen --table resources/instruments.json --out <folder> [--threads N]
//
// Writes <folder>/Velora Indian Instruments.sf2 and <folder>/<instrument name>.iif for every instrument
// of the table that names the set. The files depend only on the table and this program: every run
// writes the same bytes.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "synth/InstrumentTable.h"
#include "synth/NoteInfoFile.h"
#include "synth/SampleSetAssembler.h"
#include "synth/Sf2Writer.h"

namespace {

// Writes beside the target and renames over it, so a failed run never leaves a half-written file.
void WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

int Usage() {
    std::fprintf(stderr, "usage: sfgen --table <instruments.json> --out <folder> [--threads N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string table, outDir;
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--table") table = argv[++i];
        else if (arg == "--out") outDir = argv[++i];
        else if (arg == "--threads") threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else return Usage();
    }
    if (table.empty() || outDir.empty()) return Usage();
    try {
        const auto start = std::chrono::steady_clock::now();
        const AssembledSet assembled = AssembleSampleSet(LoadInstrumentTable(table), threads);
        std::filesystem::create_directories(outDir);
        const std::vector<std::uint8_t> bytes = WriteSoundFont(assembled.set);
        WriteFileAtomically(std::filesystem::path(outDir) / kSampleSetFile, bytes.data(), bytes.size());
        for (const auto& [name, texts] : assembled.noteTexts) {
            const std::string text = NoteInfoText(texts);
            WriteFileAtomically(std::filesystem::path(outDir) / (name + ".iif"), text.data(), text.size());
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const AssembledSet::Line& line : assembled.report)
            std::printf("sfgen: %-16s %3zu samples %6.1f s\n", line.instrument.c_str(), line.samples, line.seconds);
        std::printf("sfgen: wrote %s (%.1f MB) in %.1f s on %u threads\n", kSampleSetFile, bytes.size() / 1e6, elapsed, threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
