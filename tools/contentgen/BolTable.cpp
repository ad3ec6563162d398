/*
 * Turns the lines of the bol file into two lookups: the strokes of a bol by kit number and name,
 * and the accent of a place in the cycle. Load passes each hand's words through ReadHand, which
 * resolves stroke names in the stroke table, so that table has to be loaded first. A malformed
 * line ends the load with an error instead of being skipped.
 */
#include "tools/contentgen/BolTable.h"

#include <algorithm>
#include <array>

namespace {

// Serves both to read accent lines and to check that none is missing. A new BolPlace needs an
// entry here, or Accent would throw for it.
constexpr std::array<std::pair<const char*, BolPlace>, 5> kPlaces{{
    {"sam", BolPlace::kSam},
    {"tali", BolPlace::kTali},
    {"khali", BolPlace::kKhali},
    {"beat", BolPlace::kBeat},
    {"offbeat", BolPlace::kOffbeat},
}};

// Reads one hand's "stroke level" or "-" from words[at], moving `at` past it.
std::optional<BolStroke> ReadHand(const SourceLine& line, std::size_t& at, const Kit& kit,
                                  const StrokeTable& strokes)
{
    // Fail has to throw, since the code after it indexes the words without a further check.
    if (at >= line.words.size())
        line.Fail("expected: kit bol right-hand-stroke level left-hand-stroke level (\"-\" for none)");
    const std::string& name = line.words[at++];
    if (name == "-")
        return std::nullopt;
    if (at >= line.words.size())
        line.Fail("the stroke \"" + name + "\" has no level");
    // Braced initialisers run from left to right, so the level is read after the name. A stroke
    // takes two words and "-" one: "tabla Ta Na 0 -" moves `at` from 2 to 4, then to 5.
    BolStroke stroke{name, strokes.Find(kit, name, line), static_cast<float>(ParseNumber(line, line.words[at++]))};
    return stroke;
}

} // namespace

BolTable BolTable::Load(const std::filesystem::path& path, const StrokeTable& strokes)
{
    BolTable table;
    for (const SourceLine& line : ReadSourceLines(path)) {
        // "accent" is tested before the kit lookup, so it cannot serve as a kit's name.
        if (line.words[0] == "accent") {
            if (line.words.size() != 3)
                line.Fail("expected: accent place decibels");
            const auto place = std::find_if(kPlaces.begin(), kPlaces.end(),
                                            [&](const auto& entry) { return line.words[1] == entry.first; });
            if (place == kPlaces.end())
                line.Fail("unknown place \"" + line.words[1] + "\" (sam, tali, khali, beat or offbeat)");
            table.m_accents[place->second] = static_cast<float>(ParseNumber(line, line.words[2]));
            continue;
        }
        if (line.words.size() < 3)
            line.Fail("expected: kit bol right-hand-stroke level left-hand-stroke level");
        const Kit& kit = FindKit(line, line.words[0]);
        std::size_t at = 2;
        BolStrokes bol;
        bol.right = ReadHand(line, at, kit, strokes);
        bol.left = ReadHand(line, at, kit, strokes);
        if (at != line.words.size())
            line.Fail("unexpected words after the left-hand stroke");
        if (!bol.right && !bol.left)
            line.Fail("the bol \"" + line.words[1] + "\" plays no stroke");
        // The kit number is part of the key, so both kits may define the same bol. emplace keeps
        // the first entry and returns false for a repeat.
        if (!table.m_bols.emplace(std::make_pair(kit.number, line.words[1]), std::move(bol)).second)
            line.Fail("the bol \"" + line.words[1] + "\" is defined twice");
    }
    // Checked after the last line, because accents may stand anywhere in the file.
    for (const auto& [name, place] : kPlaces) {
        if (!table.m_accents.count(place))
            throw SourceError(path.string() + ": the accent for \"" + name + "\" is missing");
    }
    return table;
}

const BolStrokes& BolTable::Find(const Kit& kit, const std::string& bol, const SourceLine& line) const
{
    const auto found = m_bols.find({kit.number, bol});
    if (found == m_bols.end())
        line.Fail("the " + std::string(kit.name) + " bol table has no bol \"" + bol + "\"");
    return found->second;
}
