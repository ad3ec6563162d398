/*
 * Maps an instrument number to its recipe and hands that to the percussion or the melodic builder.
 * IsKit makes the choice for both public functions: KitFor supplies kits, MelodicFor everything
 * else. DescribeInstrument copies facts out of the recipe without calling a builder, while
 * BuildInstrument passes the recipe on with the thread count.
 */
#include "synth/Recipes.h"

#include <stdexcept>

#include "synth/PercussionBuilder.h"
#include "synth/PercussionKits.h"
#include "synth/StringInstruments.h"
#include "synth/SustainedInstruments.h"

// Must accept exactly the numbers that KitFor (20 to 23) and MelodicFor (7 and 11 to 19) handle,
// because both throw on any other. A new recipe needs its case there and its number here.
bool HasRecipe(int id) { return id == 7 || (id >= 11 && id <= 23); }

namespace {

PercussionKit KitFor(int id) {
    switch (id) {
        case 20: return TablaKit();
        case 21: return PakhawajKit();
        case 22: return DholakKit();
        case 23: return ManjeeraKit();
        default: throw std::runtime_error("instrument " + std::to_string(id) + " is no percussion kit");
    }
}

MelodicInstrument MelodicFor(int id, const std::string& name) {
    switch (id) {
        case 7: return Tanpura(name, true);
        case 11: return Tanpura(name, false);
        case 12: return Harmonium(name);
        case 13: return Sitar(name);
        case 14: return Sarod(name);
        case 15: return Santoor(name);
        case 16: return Shehnai(name);
        case 17: return Bansuri(name);
        case 18: return Sarangi(name);
        case 19: return Swarmandal(name);
        default: throw std::runtime_error("no recipe for instrument " + std::to_string(id));
    }
}

bool IsKit(int id) { return id >= 20 && id <= 23; }

}  // namespace

RecipeFacts DescribeInstrument(int id) {
    RecipeFacts facts;
    if (IsKit(id)) {
        const PercussionKit kit = KitFor(id);
        // Kits return early, so sustains, the note range and middleSa keep their RecipeFacts
        // defaults.
        facts.percussion = true;
        facts.trebleHz = kit.trebleHz;
        facts.referenceNote = kit.referenceNote;
        facts.pitchHarmonics = kit.pitchHarmonics;
        return facts;
    }
    const MelodicInstrument m = MelodicFor(id, "probe");
    facts.referenceNote = m.referenceNote;
    facts.sustains = m.sustains;
    facts.lowestNote = m.labelLo;
    facts.highestNote = m.labelHi;
    facts.middleSa = m.middleSa;
    facts.pitchHarmonics = m.pitchHarmonics;
    return facts;
}

BuiltInstrument BuildInstrument(int id, const std::string& name, unsigned threads) {
    if (IsKit(id)) {
        PercussionKit kit = KitFor(id);
        // The kit functions take no name, so the table's name is put in here before building.
        kit.name = name;
        return BuildPercussion(kit, threads);
    }
    return BuildMelodic(MelodicFor(id, name), threads);
}
