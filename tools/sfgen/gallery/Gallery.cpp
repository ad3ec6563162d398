// sfgallery: the listening gallery of the sample set. For every instrument of the table that names
// the set it renders, through FluidSynth, every stroke (or the notes of the middle octave and the Sa
// of every octave) and a short phrase to WAV files, and writes the measurements that back the set:
// mode ratios, the pitch of every tuned stroke and every melodic note, decay times, loudness and
// sustain.
//
//   sfgallery --table resources/instruments.json --soundfont <sf2> --out <folder>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Measure.h"
#include "gallery/FluidRender.h"
#include "gallery/NoteInfoReader.h"
#include "gallery/Probes.h"
#include "synth/Dsp.h"
#include "synth/InstrumentTable.h"
#include "synth/NoteNames.h"
#include "synth/PercussionKits.h"
#include "synth/Recipes.h"

namespace {

// Writes a mono file of 16-bit samples; libsndfile scales the floats from the range -1..1.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& signal, double sampleRate) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    sf_write_float(file, signal.data(), static_cast<sf_count_t>(signal.size()));
    sf_close(file);
}

// A score for FluidRender::Render. The length includes time after the last note, because rendering
// stops there and would cut off its ringing.
struct Phrase {
    std::vector<PlayedNote> notes;
    std::vector<PitchBend> bends;
    double seconds = 0.0;
};

// A percussion phrase written as bols, one beat each (several per beat when joined with '+'), each
// bol a list of the kit's notes struck together.
Phrase Theka(const std::vector<std::vector<std::vector<int>>>& beats, double beatSeconds, int repeats) {
    Phrase p;
    double t = 0.2;
    for (int r = 0; r < repeats; ++r)
        for (const auto& beat : beats) {
            // The bols of a beat share it evenly: four in a beat of 0.7 s are 0.175 s apart. Notes
            // of one bol start together and are held for 0.9 of the step, so each is released
            // before the next bol may repeat it.
            const double step = beatSeconds / static_cast<double>(beat.size());
            for (const auto& bol : beat) {
                for (int note : bol) p.notes.push_back({t, step * 0.9, note, 118});
                t += step;
            }
        }
    // Ends on the first bol of the cycle, as a listener expects the pattern to resolve, struck
    // with at most two of its notes. This needs at least one beat, one bol and one note in the
    // pattern.
    p.notes.push_back({t, beatSeconds, beats.front().front().front(), 127});
    if (beats.front().front().size() > 1) p.notes.push_back({t, beatSeconds, beats.front().front()[1], 120});
    p.seconds = t + 2.5;
    return p;
}

Phrase PercussionPhrase(int id) {
    const std::vector<int> dha = {61, 94}, dhin = {73, 94}, na = {61}, tin = {73}, ti = {85}, ra = {25}, ke = {92}, ge = {94},
                           ghe = {97}, tun = {49}, di = {37};
    // Ids without a case of their own get the sixteen-beat pattern: 16 * 0.7 s * 2 repeats make
    // 22.4 s, and with 0.2 s before and 2.5 s after the phrase lasts 25.1 s.
    switch (id) {
        case 21:  // Chautaal on the pakhawaj
            return Theka({{dha}, {dha}, {tun}, {na}, {ke, na}, {dha}, {tun}, {na}, {ti, na}, {ke, na}, {ge, di}, {ge, na}}, 0.8, 2);
        case 22:  // Kaherwa on the dholak
            return Theka({{dha, ge}, {na, ti}, {na, ke}, {dhin, na}, {dha, ghe}, {na, ti}, {na, ke}, {dhin, na}}, 0.55, 3);
        case 23:  // Kaherwa on the manjeera: open and closed strokes
            return Theka({{na}, {ke}, {na, na}, {ke}, {na}, {ke}, {ge}, {ke, ke}}, 0.5, 3);
        default:  // Teentaal on the tabla, then a run and a gliding Ghe
            return Theka({{dha}, {dhin}, {dhin}, {dha}, {dha}, {dhin}, {dhin}, {dha}, {dha}, {tin}, {tin}, {na},
                          {na}, {dhin}, {dhin, ti, ra, ke}, {dha, ghe}},
                         0.7, 2);
    }
}

// A phrase of raga Yaman around the instrument's middle Sa, with a glide where the instrument can.
Phrase MelodicPhrase(int id, const RecipeFacts& f) {
    Phrase p;
    const int sa = f.middleSa;
    if (id == 7 || id == 11) {  // tanpura: Pa, Sa, Sa, low Sa, three times
        // A string is struck every 1.1 s but held for 3.5 s, so up to four notes overlap and form
        // a continuous drone.
        const int cycle[] = {sa - 5, sa, sa, sa - 12};
        double t = 0.2;
        for (int r = 0; r < 3; ++r)
            for (int n : cycle) {
                p.notes.push_back({t, 3.5, n, 110});
                t += 1.1;
            }
        p.seconds = t + 4.0;
        return p;
    }
    struct Step {
        int degree;
        double beats;
    };
    // Degrees are semitones from the middle Sa, so -1 is the Ni below it and 12 the Sa above. The
    // lengths add up to 16 beats, or 7.2 s at the default beat.
    std::vector<Step> steps = {{-1, 1}, {2, 1}, {4, 2}, {2, 1}, {4, 1}, {6, 2}, {4, 1}, {6, 1}, {9, 1}, {11, 1}, {12, 4}};
    double beat = 0.45;
    if (id == 15 || id == 19) beat = 0.3;            // santoor, swarmandal: quicker strokes
    if (id == 16 || id == 17 || id == 18) beat = 0.6;  // shehnai, bansuri, sarangi: slower, held
    double t = 0.2;
    if (id == 19) {  // swarmandal: a strum up the scale first
        // Notes 0.06 s apart and held for 2.5 s blend into one sweep; the pause after them lets it
        // fade before the phrase begins.
        const int scale[] = {0, 2, 4, 6, 7, 9, 11, 12, 14, 16, 18, 19, 21, 23, 24};
        for (int d : scale) {
            p.notes.push_back({t, 2.5, sa + d, 100});
            t += 0.06;
        }
        t += 1.5;
    }
    for (const Step& s : steps) {
        const double length = s.beats * beat;
        // Id 12 and ids from 16 up hold a note for 97% of its length and so sound nearly joined.
        // The others leave a tenth of it as a gap.
        p.notes.push_back({t, length * (id == 12 || id >= 16 ? 0.97 : 0.9), sa + s.degree, 112});
        t += length;
    }
    // A meend: the final Sa approached from Ni by a glide (strings, reeds and the flute).
    if (id != 12 && id != 15 && id != 19) {
        // The loop left t at the end of the last note, which is 4 beats long, so this is its
        // start. The first bend comes 10 ms earlier, after the previous note's release, so the Sa
        // begins a semitone low and reaches its true pitch 0.4 s later.
        const double end = t - 4 * beat;
        p.bends = {{end - 0.01, -1.0}, {end + 0.15, -0.6}, {end + 0.3, -0.2}, {end + 0.4, 0.0}};
    }
    p.seconds = t + 2.5;
    return p;
}

std::string Fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Appends one kit's section to the report and stores its reference loudness under the instrument's
// name. It expects the renderer without effects, since reverb would lengthen the decay times.
void MeasureKit(FluidRender& dry, const TableEntry& e, const RecipeFacts& f, const NoteInfo& info, std::ostringstream& out,
                std::map<std::string, double>& loudness) {
    const double sr = dry.SampleRate();
    // Pitch of every tuned stroke against its note.
    double worst = 0.0, sum = 0.0;
    int count = 0, worstNote = 0;
    for (int note = kFirstTunedNote; note <= kLastTunedNote; ++note) {
        if (!info.texts.count(note)) continue;
        const double expected = ExpectedStrokeHz(f, note);
        const std::vector<float> s = PlayOnce(dry, e, note, 0.8);
        const double hz = PitchOf(s, sr, 0.03, 0.5, expected, f.pitchHarmonics);
        // A stroke whose pitch was not found counts as 999 cents, so it stands out as the worst
        // and raises the mean instead of vanishing from the report.
        const double cents = hz > 0 ? CentsBetween(hz, expected) : 999.0;
        sum += std::fabs(cents);
        ++count;
        // The comparison includes equality so that the first stroke measured sets worstNote even
        // when its error is exactly 0.
        if (std::fabs(cents) >= std::fabs(worst)) worst = cents, worstNote = note;
    }
    out << "\n### " << e.name << "\n\nTuned strokes: " << count << " notes, mean |error| " << Fixed(sum / std::max(1, count), 2)
        << " cents, worst " << Fixed(worst, 2) << " cents (" << NoteName(worstNote) << " " << info.texts.at(worstNote) << ").\n\n";
    // Mode ratios of the open strokes at the usual tuning.
    for (int note : {49, 61, 73}) {
        if (!info.texts.count(note)) continue;
        const std::vector<float> s = PlayOnce(dry, e, note, 1.0);
        // Only the first half of the recording is analysed, where the stroke is louder. The eight
        // strongest partials come back strongest first and are printed in that order.
        const std::vector<SpectralPeak> peaks = FindPeaks(s.data(), s.size() / 2, sr, 30.0, 8000.0, 8);
        out << "- " << info.texts.at(note) << " partials (ratio to " << Fixed(f.trebleHz, 1) << " Hz, dB):";
        for (const SpectralPeak& p : peaks) out << " " << Fixed(p.hz / f.trebleHz, 3) << " (" << Fixed(p.magnitudeDb, 0) << ")";
        out << "\n";
    }
    out << "\n| note | stroke | decay T60 s |\n|---|---|---|\n";
    for (const auto& [note, text] : info.texts) {
        // Notes of a tuned block are the same stroke in other tunings, so one note stands for its
        // block. Untuned strokes are listed one by one.
        if (IsTunedNote(note) && note != BlockCsharp(note)) continue;
        const std::vector<float> s = PlayOnce(dry, e, note, 3.0);
        // DecayTime returns 0 when the sound does not fall by 25 dB within the recording, so 0.00
        // in the table means no result, not an instant stop.
        out << "| " << note << " | " << text << " | " << Fixed(DecayTime(s.data(), s.size(), sr), 2) << " |\n";
    }
    loudness[e.name] = ReferenceLoudness(dry, e);
}

// The melodic counterpart of MeasureKit: checks every semitone of the range, both ends included,
// and then describes how the reference note holds or fades.
void MeasureMelodic(FluidRender& dry, const TableEntry& e, const RecipeFacts& f, std::ostringstream& out,
                    std::map<std::string, double>& loudness) {
    const double sr = dry.SampleRate();
    double worst = 0.0;
    int worstNote = 0;
    for (int note = f.lowestNote; note <= f.highestNote; ++note) {
        const std::vector<float> s = PlayOnce(dry, e, note, 2.0);
        const double expected = MidiToHz(note);
        const double hz = PitchOf(s, sr, 0.5, 1.2, expected, f.pitchHarmonics);
        // As with the kits, 999 marks a note without a detectable pitch.
        const double cents = hz > 0 ? CentsBetween(hz, expected) : 999.0;
        if (std::fabs(cents) >= std::fabs(worst)) worst = cents, worstNote = note;
    }
    // The later window below ends at 5.5 s, so this recording has to be at least that long.
    const std::vector<float> ref = PlayOnce(dry, e, f.referenceNote, 6.0);
    out << "\n### " << e.name << "\n\nPitch of notes " << NoteName(f.lowestNote) << ".." << NoteName(f.highestNote)
        << ": worst " << Fixed(worst, 2) << " cents (" << NoteName(worstNote) << ").";
    if (f.sustains) {
        // Compares two stretches of one second. A steady loop gives a difference near 0 dB and a
        // fading one a negative value: -14.0 early and -14.2 late print as -0.20.
        const Loudness early = MeasureLoudness(ref.data() + static_cast<std::size_t>(1.0 * sr), static_cast<std::size_t>(sr), sr);
        const Loudness late = MeasureLoudness(ref.data() + static_cast<std::size_t>(4.5 * sr), static_cast<std::size_t>(sr), sr);
        out << " Held " << NoteName(f.referenceNote) << ": level at 4.5-5.5 s is " << Fixed(late.integrated - early.integrated, 2)
            << " dB from 1-2 s (looped sustain).\n";
    } else {
        out << " Decay T60 of " << NoteName(f.referenceNote) << ": " << Fixed(DecayTime(ref.data(), ref.size(), sr), 2) << " s.\n";
    }
    loudness[e.name] = ReferenceLoudness(dry, e);
}

// Returns 2 so that main can pass it on as the exit code; failures while rendering exit with 1.
int Usage() {
    std::fprintf(stderr, "usage: sfgallery --table <instruments.json> --soundfont <sf2> --out <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tablePath, soundFont, outDir;
    // Options are read as pairs of name and value. One given without a value stays empty and is
    // caught by the check after the loop.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--table") tablePath = argv[i + 1];
        else if (arg == "--soundfont") soundFont = argv[i + 1];
        else if (arg == "--out") outDir = argv[i + 1];
        else return Usage();
    }
    if (tablePath.empty() || soundFont.empty() || outDir.empty()) return Usage();
    try {
        const std::vector<TableEntry> table = LoadInstrumentTable(tablePath);
        // The note info files are looked up beside the sound font, one for each instrument name.
        const std::filesystem::path folder = std::filesystem::path(soundFont).parent_path();
        std::filesystem::create_directories(outDir);
        // Two synthesizers load the same font: wet makes the WAV files people listen to, dry the
        // signals that are measured. Both use the default sample rate, so sr holds for either.
        FluidRender wet(soundFont, true), dry(soundFont, false);
        const double sr = wet.SampleRate();
        // The report is collected in memory and written at the very end. A failure on the way
        // leaves the WAV files made so far but no new measurements.md.
        std::ostringstream report;
        std::map<std::string, double> referenceLoudness, phraseLoudness;
        report << "# Measurements of the sample set\n\nRendered through FluidSynth at " << sr
                    << " Hz, reverb and chorus off, velocity 127 unless stated.\n";
        for (const TableEntry& e : table) {
            if (e.sampleSet != kSampleSetFile) continue;
            const RecipeFacts f = DescribeInstrument(e.id);
            const NoteInfo info = ReadNoteInfo((folder / (e.name + ".iif")).string());
            std::printf("sfgallery: %s\n", e.name.c_str());
            // Every stroke, or the middle octave's notes and the Sa of every octave.
            Phrase tour;
            double t = 0.2;
            if (f.percussion) {
                for (const auto& [note, text] : info.texts) {
                    // The same selection as in the decay table of MeasureKit: one note for each
                    // tuned block, so the tour does not repeat a stroke in every tuning.
                    if (IsTunedNote(note) && note != BlockCsharp(note)) continue;
                    tour.notes.push_back({t, 0.6, note, 115});
                    t += 0.9;
                }
                for (int note = 56; note <= 67; ++note) {  // the Na block: the drum in all twelve tunings
                    tour.notes.push_back({t, 0.4, note, 115});
                    t += 0.45;
                }
            } else {
                const int degrees[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2, 0};
                for (int d : degrees) {
                    tour.notes.push_back({t, 0.5, f.middleSa + d, 110});
                    t += 0.55;
                }
                // Starts two octaves below the middle Sa and skips what the instrument cannot
                // reach. With a middle Sa of 60 and a range of 45..84, 36 is skipped and 48, 60,
                // 72 and 84 are played.
                for (int sa = f.middleSa - 24; sa <= f.highestNote; sa += 12) {
                    if (sa < f.lowestNote) continue;
                    tour.notes.push_back({t + 0.5, 1.2, sa, 110});
                    t += 1.5;
                }
            }
            tour.seconds = t + 2.5;
            WriteWav(std::filesystem::path(outDir) / (e.name + " - strokes.wav"),
                     wet.Render(e.sfBank, e.sfPreset, tour.notes, tour.seconds), sr);
            const Phrase phrase = f.percussion ? PercussionPhrase(e.id) : MelodicPhrase(e.id, f);
            const std::vector<float> played = wet.Render(e.sfBank, e.sfPreset, phrase.notes, phrase.seconds, phrase.bends);
            WriteWav(std::filesystem::path(outDir) / (e.name + " - phrase.wav"), played, sr);
            // The phrase is rendered a second time without effects, so that reverb does not add to
            // the measured loudness.
            const std::vector<float> playedDry = dry.Render(e.sfBank, e.sfPreset, phrase.notes, phrase.seconds, phrase.bends);
            phraseLoudness[e.name] = MeasureLoudness(playedDry.data(), playedDry.size(), sr).integrated;
            if (f.percussion) MeasureKit(dry, e, f, info, report, referenceLoudness);
            else MeasureMelodic(dry, e, f, report, referenceLoudness);
        }
        std::vector<double> levels;
        for (const auto& [name, l] : referenceLoudness) levels.push_back(l);
        std::sort(levels.begin(), levels.end());
        // With an even number of instruments this takes the upper of the two middle values: of
        // four sorted levels, the third. With none it is 0 and the table stays empty.
        const double median = levels.empty() ? 0.0 : levels[levels.size() / 2];
        report << "\n## Loudness\n\nReference stroke or note (loudest 400 ms, LUFS), its difference from the median, and the "
                       "integrated loudness of the gallery phrase.\n\n| instrument | reference | difference | phrase |\n|---|---|---|---|\n";
        // Both maps are filled in the same pass for an instrument, so every name listed here has a
        // phrase value.
        for (const auto& [name, l] : referenceLoudness)
            report << "| " << name << " | " << Fixed(l, 1) << " | " << Fixed(l - median, 1) << " | " << Fixed(phraseLoudness[name], 1) << " |\n";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the message is printed.
        std::ofstream(std::filesystem::path(outDir) / "measurements.md") << report.str();
        std::printf("sfgallery: wrote the gallery and measurements.md to %s\n", outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfgallery: %s\n", e.what());
        return 1;
    }
    return 0;
}
