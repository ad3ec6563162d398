/*
 * Reads a taal source into a TaalSource, compares two sources of one taal, and turns a source into
 * the CTaal record. LoadTaalSource checks the fields and lays out the theka first; CheckSameTaal
 * and BuildTaal rely on the kit, vibhags and elements it has filled in. In BuildTaal an element's
 * text selects its strokes and its start tick selects the accent added to their levels.
 */
#include "tools/contentgen/TaalSource.h"

#include "tools/contentgen/SourceFields.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr float kMaxTempo = 1000.0f;
// The level of the empty hand of a one-handed bol: far below every stroke, so that it never becomes
// the taal's loudest level, against which the velocities are reckoned.
constexpr float kSilentLevel = -96.0f;

// "TiRaKiTa" is four bols in one beat: a bol begins with a capital letter, "-" continues.
std::vector<std::string> SplitBols(const SourceLine& line, const std::string& word)
{
    std::vector<std::string> bols;
    for (const char c : word) {
        if (c == '-') {
            bols.emplace_back(kContinuation);
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            // A capital always opens a new bol and small letters extend the last one, so "DhaGe"
            // becomes "Dha" and "Ge". A small letter at the start of the word or right after "-"
            // has no bol to join and fails.
            bols.emplace_back(1, c);
        } else if (std::isalpha(static_cast<unsigned char>(c)) && !bols.empty() && bols.back() != kContinuation) {
            bols.back() += c;
        } else {
            line.Fail("\"" + word + "\" is not a bol: bols begin with a capital letter");
        }
    }
    return bols;
}

// An empty `stroke` means that this hand rests: the sound then gets the kit's silent identifier,
// no name and a fixed level that ignores the accent.
CSound MakeSound(const std::optional<BolStroke>& stroke, const Kit& kit, float accent)
{
    CSound sound;
    sound.m_kit = kit.number;
    if (stroke) {
        sound.m_name = stroke->name;
        sound.m_soundId = stroke->id;
        sound.m_level = accent + stroke->level;
    } else {
        sound.m_soundId = kit.silentId;
        sound.m_level = kSilentLevel;
    }
    return sound;
}

} // namespace

TaalSource LoadTaalSource(const std::filesystem::path& path)
{
    const SourceFields fields(ReadSourceLines(path), {"name", "kit", "tempo", "about", "theka"});
    TaalSource source;
    source.name = fields.Text("name");
    source.kit = &FindKit(fields.One("kit"), fields.One("kit").words[1]);
    const SourceLine& tempo = fields.One("tempo");
    source.tempo = static_cast<float>(ParseNumber(tempo, tempo.words[1]));
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(source.tempo >= 1.0f && source.tempo <= kMaxTempo))
        tempo.Fail("the tempo must lie between 1 and 1000 beats per minute");
    source.about = fields.Text("about");
    // All returns an empty list for an absent field instead of throwing, so the missing theka has
    // to be reported here, before front() and back() are used on the list.
    if (fields.All("theka").empty())
        throw SourceError(fields.File() + ": the field \"theka\" is missing");
    source.theka = LayOutNotation(fields.All("theka"), 1, SplitBols);
    // GetBeats divides ticks as integers and would silently drop a remainder.
    if (source.theka.length % kTicksPerBeat != 0)
        fields.All("theka").back().Fail("the theka is not a whole number of beats");
    const std::string& samMark = source.theka.vibhags.front().mark;
    if (source.theka.vibhags.front().start != 0 || (samMark != "X" && samMark != "0"))
        fields.All("theka").front().Fail("the theka begins with the sam, marked X (or 0 where the sam is khali)");
    return source;
}

void CheckSameTaal(const TaalSource& taal, const TaalSource& other)
{
    const auto describe = [](const TaalSource& source) {
        return "the " + std::string(source.kit->name) + " " + source.name;
    };
    const auto cycle = [](const TaalSource& source) {
        return DescribeVibhags(source.theka.vibhags) + " marked " + DescribeMarks(source.theka.vibhags);
    };
    const auto sameVibhag = [](const Vibhag& a, const Vibhag& b) { return a.mark == b.mark && a.length == b.length; };
    const std::vector<Vibhag>& vibhags = taal.theka.vibhags;
    const std::vector<Vibhag>& otherVibhags = other.theka.vibhags;
    const SourceLine& where = other.theka.elements.front().where;
    // The four-iterator form of std::equal also returns false when the two taals differ in their
    // number of vibhags.
    if (!std::equal(vibhags.begin(), vibhags.end(), otherVibhags.begin(), otherVibhags.end(), sameVibhag))
        where.Fail(describe(other) + " has vibhags " + cycle(other) + ", " + describe(taal) + " " + cycle(taal) +
                   ": one taal keeps its claps and waves on every drum");
    // An exact comparison works because both tempos were parsed and narrowed the same way: "120"
    // and "120.0" give the same float.
    if (other.tempo != taal.tempo) {
        std::ostringstream text;
        text << describe(other) << " plays at " << other.tempo << " beats per minute, " << describe(taal) << " at "
             << taal.tempo << ": one taal has one tempo, so that its lehras play in step with every theka";
        where.Fail(text.str());
    }
}

// Vibhag starts are looked at before beats, since a vibhag may open on a beat as well. In a
// 4+4+4+4 cycle marked X 2 0 3, a bol at beat 8 (counted from 0) opens the third vibhag and is
// kKhali, one at beat 9 is kBeat and one at beat 9.5 is kOffbeat.
BolPlace PlaceInCycle(const std::vector<Vibhag>& vibhags, int start)
{
    for (std::size_t i = 0; i < vibhags.size(); ++i) {
        if (vibhags[i].start != start)
            continue;
        // The first vibhag is the sam whatever its mark, so a taal whose sam is khali still gets
        // the sam's accent.
        if (i == 0)
            return BolPlace::kSam;
        return vibhags[i].mark == "0" ? BolPlace::kKhali : BolPlace::kTali;
    }
    return start % kTicksPerBeat == 0 ? BolPlace::kBeat : BolPlace::kOffbeat;
}

CTaal BuildTaal(const TaalSource& source, const BolTable& bols)
{
    CTaal taal(source.name);
    taal.m_beats = static_cast<float>(source.GetBeats());
    for (const TimedElement& element : source.theka.elements) {
        const BolStrokes& strokes = bols.Find(*source.kit, element.text, element.where);
        const float accent = bols.Accent(PlaceInCycle(source.theka.vibhags, element.start));
        auto bol = std::make_unique<CBol2>();
        bol->m_name = element.text;
        bol->m_beats = static_cast<float>(element.length) / static_cast<float>(kTicksPerBeat);
        // The length is stored as a float number of beats; reading it back in ticks catches a
        // length that would not survive the conversion.
        if (bol->GetTicks() != element.length)
            element.where.Fail("the bol \"" + element.text + "\" lasts " + std::to_string(element.length) +
                               " ticks, which a taal file cannot hold exactly");
        // The right hand goes to sound A and the left to sound B, both with the accent of the
        // bol's place.
        bol->m_soundA = MakeSound(strokes.right, *source.kit, accent);
        bol->m_soundB = MakeSound(strokes.left, *source.kit, accent);
        taal.m_bols.push_back(std::move(bol));
    }
    return taal;
}
