/*
 * Reads the tanpura source into ticks and swar names, then lays the round of plucks out as notes
 * at a given tempo. LoadDroneSource checks the fields against each other as it reads, and the
 * other functions rely on those checks, for instance when they index velocities and swars by
 * pluck. MakeDronePart gets the length of a round from DroneCycleAt, which also proves that each
 * pluck lands on a whole tick, and repeats the round until the requested length is filled.
 */
#include "tools/contentgen/DroneSource.h"

#include "interfaces/framework/SharedTypes.h"
#include "tools/contentgen/Sargam.h"
#include "tools/contentgen/SourceFields.h"

#include <cmath>

namespace {

int BeatsToTicks(const SourceLine& line, const std::string& word)
{
    // Beats may be fractions, such as 1.5, as long as the product is whole. Negative values pass
    // here, so the callers check the range.
    const double ticks = ParseNumber(line, word) * kTicksPerBeat;
    if (ticks != std::floor(ticks))
        line.Fail("\"" + word + "\" beats is not a whole number of ticks");
    return static_cast<int>(ticks);
}

// `ticks` at the drone's own tempo, at `tempo` instead: a faster tempo stretches the round in beats
// so that it keeps its pace in seconds.
bool Rescale(int ticks, float droneTempo, float tempo, int& scaled)
{
    // A round of 8 beats written for 120 lasts 4 beats at 60, which is 4 seconds either way.
    // Multiplying before dividing keeps rounding out of the product.
    const double exact = static_cast<double>(ticks) * tempo / droneTempo;
    // `scaled` is set even when the result is false, and then holds the value cut to a whole tick.
    scaled = static_cast<int>(exact);
    return exact == scaled;
}

} // namespace

DroneSource LoadDroneSource(const std::filesystem::path& path)
{
    const SourceFields fields(ReadSourceLines(path),
                              {"cycle", "tempo", "plucks", "velocities", "tuning", "voice", "about"});
    DroneSource drone;
    const SourceLine& cycle = fields.One("cycle");
    drone.cycle = BeatsToTicks(cycle, cycle.words[1]);
    if (drone.cycle <= 0)
        cycle.Fail("a round of plucks takes some time");
    const SourceLine& tempo = fields.One("tempo");
    drone.tempo = static_cast<float>(ParseNumber(tempo, tempo.words[1]));
    // Written as a negated range so that a NaN fails too. The lower bound also keeps Rescale from
    // dividing by zero.
    if (!(drone.tempo >= 1.0f && drone.tempo <= 1000.0f))
        tempo.Fail("the tempo must lie between 1 and 1000 beats per minute");
    const SourceLine& plucks = fields.One("plucks");
    for (std::size_t i = 1; i < plucks.words.size(); ++i) {
        const int at = BeatsToTicks(plucks, plucks.words[i]);
        // Plucks must rise strictly and stay below the cycle, which gives every note in
        // MakeDronePart a positive length.
        if (at < 0 || at >= drone.cycle || (!drone.plucks.empty() && at <= drone.plucks.back()))
            plucks.Fail("the plucks must follow each other within the round");
        drone.plucks.push_back(at);
    }
    const SourceLine& velocities = fields.One("velocities");
    for (std::size_t i = 1; i < velocities.words.size(); ++i) {
        const int velocity = ParseInt(velocities, velocities.words[i]);
        if (velocity < 1 || velocity > 127)
            velocities.Fail("a velocity lies between 1 and 127");
        drone.velocities.push_back(static_cast<BYTE>(velocity));
    }
    // MakeDronePart reads the velocity at the index of the pluck, so the two lists must be equally
    // long.
    if (drone.velocities.size() != drone.plucks.size())
        velocities.Fail("one velocity for each pluck");
    for (const SourceLine& line : fields.All("tuning")) {
        // The two extra words are the field's name and the tuning's name: four plucks need six
        // words.
        if (line.words.size() != drone.plucks.size() + 2)
            line.Fail("expected: tuning name and one swar for each pluck");
        DroneTuning tuning{line.words[1], {}, SourceLine{line.file, line.number, {}}};
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const std::vector<std::string> swar = SplitSwars(line, line.words[i]);
            // A pluck starts a new sound, so the sign that continues the previous one has no
            // meaning here.
            if (swar.size() != 1 || swar.front() == "-")
                line.Fail("\"" + line.words[i] + "\" is not one swar");
            tuning.swars.push_back(swar.front());
        }
        drone.tunings.push_back(std::move(tuning));
    }
    for (const SourceLine& line : fields.All("voice")) {
        if (line.words.size() < 3)
            line.Fail("expected: voice note-of-Sa instrument");
        const int sa = ParseInt(line, line.words[1]);
        for (const DroneTuning& tuning : drone.tunings) {
            // The note is dropped; the call is made so that a swar that fails with this Sa is
            // reported at loading. The tunings must therefore be read before the voices.
            for (const std::string& swar : tuning.swars)
                SwarToNote(line, swar, sa);
        }
        drone.voices.push_back({sa, line.Rest(2), SourceLine{line.file, line.number, {}}});
    }
    // DroneCycleAt uses the first voice's line for its error and needs this guarantee.
    if (drone.tunings.empty() || drone.voices.empty())
        throw SourceError(fields.File() + ": a drone needs at least one tuning and one voice");
    drone.about = fields.Text("about");
    return drone;
}

int DroneCycleAt(const DroneSource& drone, float tempo)
{
    int cycle = 0;
    bool exact = Rescale(drone.cycle, drone.tempo, tempo, cycle);
    for (const int pluck : drone.plucks) {
        int scaled = 0;
        // Only whether the pluck fits matters here; its scaled position is computed again in
        // MakeDronePart.
        exact = exact && Rescale(pluck, drone.tempo, tempo, scaled);
    }
    if (!exact)
        drone.voices.front().where.Fail("the round of plucks does not fit whole ticks at " +
                                        std::to_string(tempo) + " beats per minute");
    return cycle;
}

std::unique_ptr<CTimedMusPart> MakeDronePart(const DroneSource& drone, const DroneTuning& tuning,
                                             const DroneVoice& voice, instrumentID instrument, float tempo,
                                             int length)
{
    const int cycle = DroneCycleAt(drone, tempo);
    // With a round of 4 beats, 16 beats pass as four rounds while 18 are refused, as the last
    // round would be cut short.
    if (length <= 0 || length % cycle != 0)
        voice.where.Fail("a drone of " + std::to_string(length) + " ticks is not whole rounds of " +
                         std::to_string(cycle));
    auto part = std::make_unique<CTimedMusPart>(0u, 1u, instrument);
    part->SetName(tuning.name);
    for (int round = 0; round < length; round += cycle) {
        for (std::size_t i = 0; i < drone.plucks.size(); ++i) {
            int offset = 0;
            // The result can be ignored, because DroneCycleAt has already failed for a tempo at
            // which some pluck is not exact.
            Rescale(drone.plucks[i], drone.tempo, tempo, offset);
            // Each string rings until the round ends; the next round plucks it again.
            const int start = round + offset;
            // The length is the cycle less the offset: a pluck at beat 3 of an 8-beat round rings
            // for 5 beats.
            part->AddNote(std::make_unique<CNote>(SwarToNote(voice.where, tuning.swars[i], voice.sa), start,
                                                  round + cycle - start, drone.velocities[i]));
        }
    }
    return part;
}
