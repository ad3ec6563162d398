/*
 * Finds fixed texts by number and fills in their numbered placeholders. The texts sit in a
 * compile-time array in ascending order, which lets LoadString use a binary search. FormatMessage
 * joins the two steps: LoadString supplies the pattern and FormatString copies the arguments into
 * it. The functions share no state that changes, so calls do not affect each other.
 */
#include "StringTable.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace {

// Sorted by number (checked below), so that LoadString can search it. The texts are the programs' own,
// spelling slips included, because users and their documentation know them so. 42001..42012 are the
// twelve scale degrees with their komal (flat) and tivra (sharp) forms; 42013..42017 label the
// tanpura's plucking patterns (X the first string, S a Sa string, - a rest).
constexpr std::pair<int, std::string_view> kStrings[] = {
    {42001, "Sa"},
    {42002, "Komal Re"},
    {42003, "Re"},
    {42004, "Komal Ga"},
    {42005, "Ga"},
    {42006, "Ma"},
    {42007, "Tivra Ma"},
    {42008, "Pa"},
    {42009, "Komal Dha"},
    {42010, "Dha"},
    {42011, "Komal Ni"},
    {42012, "Ni"},
    {42013, "XSSS"},
    {42014, "XSXS"},
    {42015, "XS-S"},
    {42016, "X-SS"},
    {42017, "X-SS-S"},
    {42018, "Tanpura"},
    {42019, "Harmonium"},
    {42020, "Tabla"},
    {42021, "Pakhawaj"},
    {42022, "Dholak"},
    {42023, "Manjeera"},
    {42024, "Sitar"},
    {42025, "Sarod"},
    {42026, "Santoor"},
    {42027, "Shehnai"},
    {42028, "Bansuri"},
    {42029, "Sarangi"},
    {42030, "Invalid Instrument"},
    {42037, "Cannot find note"},
    {42038, "%1 is not a valid Velora file"},
    {42039, "Percussion"},
    {42040, "Melody"},
    {42041, "Tanpura"},
    {42043, "Start time of the note must be less than the end time"},
    {42044, "%1 is not a valid note. Enter note and octave number. e.g. C#5, G10, F0."},
    {42047, "Key+ must be an integer"},
    {42048, "Channel must be an integer between 0 and 15"},
    {42049, "Invalid time format. Enter time in the format [-]<measures:beats:ticks>"},
    {42053, "Are you sure you want to delete track \"%1\"?"},
    {42054, "Invalid time stretch value: Must be between 1% and 10000%"},
    {42055, "Out of memory"},
    {42057, "vlp"},
    {42062, "Pre-composed Tracks/"},
    {42063, "%1 is not a valid Velora file"},
    {42065, "Warning: The file being imported contains multiple tracks. Only first of these tracks will be imported. Continue?"},
    {42066, "Warning: The instrument of the imported track is \"%1\", but the current track is using \"%2\".\n"},
    {42067, "Do you want to change the current track's instrument to \"%1\"?"},
    {42068, "Cannot find music part"},
    {42069, "The composition cannot have zero tracks. Track \"%1\" will be cleared instead. Continue?"},
    {42071, "VL note 1"},
    {42072, "VL music part 1"},
    {42073, "VL track 1"},
    {42074, "Clipboard error"},
    {42075, "An error occurred while trying to save file %1"},
    {42077, "~velora"},
    {42082, "Cannot create folder %1 for parts library. Verify that the file permissions are set correctly."},
    {42083, "Loop begin time must be less than loop end time"},
    {42085, "%1 is an invalid path"},
    {42087, "Tritaal"},
    {42088, "Ektaal"},
    {42089, "Rupak"},
    {42090, "Zaptaal"},
    {42091, "Bhajani"},
    {42092, "Dadra"},
    {42093, "Matta Taal"},
    {42094, "Pancham Swari"},
    {42095, "Chaar Taal Ki Sawari"},
    {42096, "Ada Choutaal"},
    {42097, "Default"},
    {42098, "Current loop points %1 and %2 are too close. The whole composition will be looped. Continue?"},
    {42099, "An error occured while creating tracks. Please ensure that the disk is not full or read-only."},
    {42102, "Folder %1 does not exist"},
    {42103, "%1 is not a valid Velora accompaniment file"},
    {42104, "Some of the changes you made will take effect when you start Velora next time"},
    {42105, "VLOpt.opt"},
    {42106, "An error occurred while saving general options: %1"},
    {42108, "Insert Track From File"},
    {42117, "Tanpura Female"},
    {42118, "Swarmandal"},
    {42119, "The file loaded (%1) is in Pulsaro format. Velora cannot save in this format. Do you wish to save this file in native Velora format (%2)?"},
    {42121, "%1 is an invalid Velora options file. Uisng default options...\nUse menu Tools - General Options to set the desired options."},
    {42124, "Cannot find image file %1"},
    {42125, "Cannot file help file %1"},
    {42126, "Loop points in some compositions are too close. The whole composition will be looped."},
    {42127, "The MIDI input port driver is not configured properly. Please configure it via Control Panel - Sounds and Audio Devices, before trying to use MIDI capture features"},
    {42129, "Velora is capture MIDI from port %1. Do you wish to stop this capture and change input MIDI port?"},
    {42137, "Sangat.opt"},
};

// Looks for a neighbouring pair whose left number is greater than or equal to the right one, so a
// repeated number stops the build just as a misplaced one does. Gaps are allowed, such as 42030
// followed by 42037. A new entry must go in at its numeric place.
static_assert(std::ranges::adjacent_find(kStrings, std::greater_equal<>{},
                                         &std::pair<int, std::string_view>::first) == std::end(kStrings),
              "string table out of order");

} // namespace

// The view points into string literals, so it stays valid for the whole run and the caller need
// not copy it.
std::string_view LoadString(int id)
{
    // Gives the first entry whose number is not below `id`, which need not be a match. For 42031
    // it is the entry 42037, so the number is compared again before the text is used. For 42138 it
    // is the end of the table, which must not be read; that test therefore comes first.
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    if (it == std::end(kStrings) || it->first != id)
        return {};
    return it->second;
}

// Goes through the pattern once and builds a separate string. Inserted arguments are not scanned
// again, so a file name that contains "%1" comes out unchanged. A placeholder may appear several
// times or out of order, and an argument without a placeholder is ignored.
std::string FormatString(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // One digit counts, so "%12" means argument 1 followed by the character 2. The length is
        // tested before the next character is read, so a percent sign at the very end is copied as
        // ordinary text, as in "10000%".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder without an argument stays visible: "%2" with a single argument is
            // output as "%2".
            if (index < args.size()) {
                out += *(args.begin() + index);
                // Moves onto the digit; the loop's own increment then passes it.
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string FormatMessage(int id, std::initializer_list<std::string_view> args)
{
    // An unknown number gives an empty pattern and so an empty message, whatever the arguments
    // are.
    return FormatString(LoadString(id), args);
}
