/*
 * Assembles compositions from parsed sources: each public function builds its tracks, has Describe
 * fill the shared information, adds its own comments and hands both to Finish, which records the
 * track count. The length of the theka, lehra or drone becomes the loop's end. The demo takes its
 * length from the lehra, and the theka and drone are extended to match.
 */
#include "tools/contentgen/Compositions.h"

#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"

namespace {

// The demo gives each part its own channel. A drone composition has a single track and uses the
// lehra's channel.
constexpr int kLehraChannel = 0;
constexpr int kThekaChannel = 1;
constexpr int kDroneChannel = 2;
constexpr int kDefaultTaalResource = 42097; // "Default", the taal of a composition without one
constexpr int kHarmonium = 12;
constexpr int kTanpura = 11;
// The tabla sits a little below the lehra in the demo, as an accompanist keeps it, so the melody
// stays clear over the strokes.
constexpr BYTE kDemoThekaVolume = 100;

// "%s (%d)", as the composer shows a taal.
std::string TaalDisplayName(const std::string& name, int beats) { return name + " (" + std::to_string(beats) + ")"; }

std::string ThekaComments(const TaalSource& source)
{
    // Only a space follows `about`, so that text has to end its own sentence.
    return source.about + " Vibhags " + DescribeVibhags(source.theka.vibhags) + ", marked " +
           DescribeMarks(source.theka.vibhags) + ".";
}

// The information every bundled composition shares; the caller adds its title and comments.
CVLFileInfo Describe(const std::string& title, int beatsPerCycle, const std::string& taalName, float tempo,
                     int key, int length)
{
    CVLFileInfo info;
    info.m_title = title;
    info.m_author = kContentAuthor;
    info.m_company = kContentCompany;
    info.m_copyright = kContentCopyright;
    info.m_beatsPerCycle = beatsPerCycle;
    info.m_taalName = TaalDisplayName(taalName, beatsPerCycle);
    info.m_tempo = tempo;
    // The tanpura gets the same tempo as the composition, so the two agree from the start.
    info.m_tanpuraTempo = tempo;
    info.m_key = key;
    info.m_loopStart = 0;
    info.m_loopEnd = length;
    return info;
}

Composition Finish(CVLFileInfo info, TrackList tracks)
{
    Composition composition;
    composition.info = std::move(info);
    composition.tracks = std::move(tracks);
    // Counted from the composition's own list, because `tracks` has already been moved from.
    // Setting it here keeps the count in step with the tracks for each kind of composition.
    composition.info.m_numTracks = static_cast<std::int32_t>(composition.tracks.size());
    return composition;
}

std::unique_ptr<CTrack> LehraTrack(const LehraSource& lehra, const TaalSource& taal, instrumentID instrument,
                                   const std::string& name, BYTE channel)
{
    auto track = std::make_unique<CTrack>(channel, instrument, name);
    track->AddMusPart(MakeLehraPart(lehra, taal, instrument));
    return track;
}

} // namespace

// `source` supplies the texts, tempo and length and `taal` the track itself, so both have to
// describe the same taal. The key is a fixed 61, where the other compositions pass a sa.
Composition MakeTaalComposition(const TaalSource& source, const CTaal& taal)
{
    TrackList tracks;
    tracks.push_back(std::make_unique<CTrack>(taal, 0));
    CVLFileInfo info = Describe(source.name + " theka", source.GetBeats(), source.name, source.tempo,
                                61, source.theka.length);
    info.m_comments = ThekaComments(source);
    return Finish(std::move(info), std::move(tracks));
}

Composition MakeLehraComposition(const LehraSource& lehra, const TaalSource& taal, instrumentID instrument,
                                 const std::string& instrumentName)
{
    TrackList tracks;
    tracks.push_back(LehraTrack(lehra, taal, instrument, instrumentName, kLehraChannel));
    // Beats, taal name and tempo come from the taal, while the key and the loop's length come from
    // the lehra, which may span several cycles.
    CVLFileInfo info = Describe(lehra.title, taal.GetBeats(), taal.name, taal.tempo, lehra.sa, lehra.notes.length);
    info.m_comments = "Raag " + lehra.raag + ". " + lehra.about;
    return Finish(std::move(info), std::move(tracks));
}

Composition MakeDroneComposition(const DroneSource& drone, const DroneTuning& tuning, const DroneVoice& voice,
                                 instrumentID instrument, const std::string& instrumentName)
{
    TrackList tracks;
    auto track = std::make_unique<CTrack>(kLehraChannel, instrument, instrumentName);
    // Here the drone keeps its own tempo and cycle. The demo calls the same function with the
    // taal's tempo and the lehra's length.
    track->AddMusPart(MakeDronePart(drone, tuning, voice, instrument, drone.tempo, drone.cycle));
    tracks.push_back(std::move(track));
    // The drone belongs to no taal, so its cycle is given in beats under the default taal's name.
    // The division drops any remainder, so the cycle should be whole beats.
    CVLFileInfo info = Describe("Tanpura drone " + tuning.name, drone.cycle / kTicksPerBeat,
                                std::string(LoadString(kDefaultTaalResource)), drone.tempo, voice.sa, drone.cycle);
    info.m_comments = drone.about;
    return Finish(std::move(info), std::move(tracks));
}

Composition MakeDemoComposition(const LehraSource& lehra, const TaalSource& source, const CTaal& taal,
                                const DroneSource& drone, const DroneTuning& tuning, const DroneVoice& voice)
{
    const int length = lehra.notes.length;
    TrackList tracks;
    tracks.push_back(LehraTrack(lehra, source, kHarmonium, GetInstrumentName(kHarmonium), kLehraChannel));

    // `cycle` stays a single untouched cycle, the source of each repeat. Merging the growing theka
    // into itself would also repeat the copies already added.
    const CTrack cycle(taal, kThekaChannel);
    auto theka = std::make_unique<CTrack>(cycle);
    // The copy made above covers the first cycle, so the repeats start at the second: a lehra of
    // four cycles adds three, and one of a single cycle adds none. The theka's length must be
    // above zero for the loop to end, and the lehra must be whole cycles or the last copy would
    // run past its end.
    for (int start = source.theka.length; start < length; start += source.theka.length)
        theka->MergeTrack(&cycle, start);
    // Set on the finished track, so it applies to the whole theka and leaves `cycle` as it was.
    theka->m_volume = kDemoThekaVolume;
    tracks.push_back(std::move(theka));

    auto tanpura = std::make_unique<CTrack>(kDroneChannel, kTanpura, GetInstrumentName(kTanpura));
    tanpura->AddMusPart(MakeDronePart(drone, tuning, voice, kTanpura, source.tempo, length));
    tracks.push_back(std::move(tanpura));

    CVLFileInfo info = Describe(source.name + " with a lehra in Raag " + lehra.raag, source.GetBeats(), source.name,
                                source.tempo, lehra.sa, length);
    info.m_comments = "A harmonium lehra in Raag " + lehra.raag + ", the " + source.name +
                      " theka on the tabla and a tanpura drone tuned " + tuning.name + ", looping over " +
                      std::to_string(length / source.theka.length) + " cycles.";
    return Finish(std::move(info), std::move(tracks));
}
