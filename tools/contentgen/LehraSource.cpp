/*
 * Reads a lehra, checks it against its taal and turns it into notes. LoadLehraSource resolves each
 * swar once to find faults early, but keeps the text; MakeLehraPart resolves it again when it
 * builds the part. CheckLehraFitsTaal compares the melody's vibhags with the theka's, cycle by
 * cycle, so that the stresses MakeLehraPart takes from the theka fall where the lehra's own
 * notation marks them.
 */
#include "tools/contentgen/LehraSource.h"

#include "tools/contentgen/Sargam.h"
#include "tools/contentgen/SourceFields.h"

#include <map>
#include <sstream>

namespace {

// Velocities by place in the cycle: the sam leads, talis and beats follow, the notes between beats
// are lighter, as a harmonium or sarangi player phrases a lehra.
const std::map<BolPlace, BYTE> kVelocities{
    {BolPlace::kSam, 112}, {BolPlace::kTali, 104}, {BolPlace::kKhali, 98},
    {BolPlace::kBeat, 98}, {BolPlace::kOffbeat, 90},
};
// How long before a repeated note the finger lifts.
constexpr int kRepeatGap = kTicksPerBeat / 32;

// Splits at commas and trims spaces, dropping blank items: "Harmonium, , Sarangi" gives two names.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        // An item of nothing but spaces has no first character to find, and `last` is not usable
        // either.
        if (first != std::string::npos)
            items.push_back(item.substr(first, last - first + 1));
    }
    return items;
}

} // namespace

LehraSource LoadLehraSource(const std::filesystem::path& path)
{
    const SourceFields fields(ReadSourceLines(path), {"title", "taal", "raag", "sa", "instruments", "about", "notes"});
    LehraSource lehra;
    lehra.title = fields.Text("title");
    lehra.taal = fields.Text("taal");
    lehra.raag = fields.Text("raag");
    const SourceLine& sa = fields.One("sa");
    lehra.sa = ParseInt(sa, sa.words[1]);
    if (lehra.sa < 0 || lehra.sa > 127)
        sa.Fail("Sa must be a MIDI note, 0..127");
    lehra.instruments = SplitList(fields.Text("instruments"));
    lehra.about = fields.Text("about");
    // Checked here because LayOutNotation, given no lines at all, could not say which file is at
    // fault.
    if (fields.All("notes").empty())
        throw SourceError(fields.File() + ": the field \"notes\" is missing");
    // Word 0 is the field's name, so the notation begins at word 1 of each line.
    lehra.notes = LayOutNotation(fields.All("notes"), 1, SplitSwars);
    for (const TimedElement& swar : lehra.notes.elements)
        SwarToNote(swar.where, swar.text, lehra.sa);
    return lehra;
}

void CheckLehraFitsTaal(const LehraSource& lehra, const TaalSource& taal)
{
    const int cycle = taal.theka.length;
    // Loading guarantees at least one note; its line stands for the whole lehra in the messages.
    const TimedElement& first = lehra.notes.elements.front();
    if (lehra.notes.length % cycle != 0)
        first.where.Fail("the lehra lasts " + FormatBeats(lehra.notes.length) + " beats, not whole cycles of " +
                         taal.name + " (" + std::to_string(taal.GetBeats()) + ")");
    const std::size_t perCycle = taal.theka.vibhags.size();
    // Compares vibhags per tick by cross-multiplying, without a division: for a cycle of 16 beats
    // in 4 vibhags, a lehra of 32 beats needs 8, as 8 * 16 equals 4 * 32.
    if (lehra.notes.vibhags.size() * static_cast<std::size_t>(cycle) != perCycle * static_cast<std::size_t>(lehra.notes.length))
        first.where.Fail("the lehra's vibhags are not those of " + taal.name);
    for (std::size_t i = 0; i < lehra.notes.vibhags.size(); ++i) {
        const Vibhag& written = lehra.notes.vibhags[i];
        // The theka's vibhags repeat with each cycle: with 4 in a cycle, index 5 of the lehra is
        // compared with index 1.
        const Vibhag& expected = taal.theka.vibhags[i % perCycle];
        // The start is taken back into one cycle before comparing, as the lehra counts on from its
        // first tick.
        if (written.mark != expected.mark || written.length != expected.length || written.start % cycle != expected.start)
            first.where.Fail("vibhag " + std::to_string(i + 1) + " of the lehra (" + written.mark + ", " +
                             FormatBeats(written.length) + " beats) is not vibhag " + std::to_string(i % perCycle + 1) +
                             " of " + taal.name + " (" + expected.mark + ", " + FormatBeats(expected.length) + " beats)");
    }
}

std::unique_ptr<CTimedMusPart> MakeLehraPart(const LehraSource& lehra, const TaalSource& taal,
                                             instrumentID instrument)
{
    auto part = std::make_unique<CTimedMusPart>(0u, 1u, instrument);
    part->SetName("Lehra in " + lehra.raag);
    const auto& swars = lehra.notes.elements;
    for (std::size_t i = 0; i < swars.size(); ++i) {
        const MidiNote note = SwarToNote(swars[i].where, swars[i].text, lehra.sa);
        int length = swars[i].length;
        // Compares the sounding notes, not their spelling. Without the gap the second note would
        // start on the very tick where the first one ends. The last note has no successor here and
        // keeps its full length.
        if (i + 1 < swars.size() && SwarToNote(swars[i + 1].where, swars[i + 1].text, lehra.sa) == note)
            length -= kRepeatGap;
        // A note 17 beats into a lehra on a 16-beat cycle is stressed like one at beat 1.
        const BolPlace place = PlaceInCycle(taal.theka.vibhags, swars[i].start % taal.theka.length);
        // at() throws for a place without an entry, so a new BolPlace needs its velocity in the
        // table.
        part->AddNote(std::make_unique<CNote>(note, swars[i].start, length, kVelocities.at(place)));
    }
    return part;
}
