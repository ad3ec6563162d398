#include "synth/Recipes.h"

#include <stdexcept>

#include "synth/PercussionBuilder.h"
#include "synth/PercussionKits.h"
#include "synth/StringInstruments.h"
#include "synth/SustainedInstruments.h"

namespace {

BuiltInstrument Kit(PercussionKit kit, const std::string& name, unsigned threads) {
    kit.name = name;
    return BuildPercussion(kit, threads);
}

}  // namespace

bool HasRecipe(int id) { return id == 7 || (id >= 11 && id <= 23); }

BuiltInstrument BuildInstrument(int id, const std::string& name, unsigned threads) {
    switch (id) {
        case 7: return BuildMelodic(Tanpura(name, true), threads);
        case 11: return BuildMelodic(Tanpura(name, false), threads);
        case 12: return BuildMelodic(Harmonium(name), threads);
        case 13: return BuildMelodic(Sitar(name), threads);
        case 14: return BuildMelodic(Sarod(name), threads);
        case 15: return BuildMelodic(Santoor(name), threads);
        case 16: return BuildMelodic(Shehnai(name), threads);
        case 17: return BuildMelodic(Bansuri(name), threads);
        case 18: return BuildMelodic(Sarangi(name), threads);
        case 19: return BuildMelodic(Swarmandal(name), threads);
        case 20: return Kit(TablaKit(), name, threads);
        case 21: return Kit(PakhawajKit(), name, threads);
        case 22: return Kit(DholakKit(), name, threads);
        case 23: return Kit(ManjeeraKit(), name, threads);
        default: throw std::runtime_error("no recipe for instrument " + std::to_string(id));
    }
}
