// The percussion track of a taal: one timed part per sounding bol, laid end to end from tick 0.

#include "scorekit/model/Track.h"
#include "scorekit/taal/Taal.h"

namespace {

constexpr instrumentID kFirstKitInstrument = 20;  // tabla
constexpr instrumentID kSecondKitInstrument = 21; // the second percussion instrument
constexpr int kMaxVolume = 127;

} // namespace

CTimedMusPart::CTimedMusPart(const CBol2& bol, unsigned id, int startTime, float referenceLevel)
{
    std::unique_ptr<CNote> noteB;
    std::unique_ptr<CNote> noteA;
    if (!bol.m_soundB.IsSilent())
        noteB = std::make_unique<CNote>(bol.m_soundB, startTime, bol.m_beats, referenceLevel, this);
    if (!bol.m_soundA.IsSilent())
        noteA = std::make_unique<CNote>(bol.m_soundA, startTime, bol.m_beats, referenceLevel, this);
    m_startTime = startTime;
    m_id = static_cast<std::int32_t>(id);
    m_name = bol.m_name;
    if (bol.m_soundB.m_kit == 0)
        m_instrument = kFirstKitInstrument;
    else if (bol.m_soundB.m_kit == 1)
        m_instrument = kSecondKitInstrument;
    // Both strokes start together, so the second added (the first stroke) ends up first.
    if (noteB)
        AddNote(std::move(noteB));
    if (noteA)
        AddNote(std::move(noteA));
}

CTrack::CTrack(const CTaal& taal, BYTE channel) : CTrack()
{
    m_name = taal.m_name;
    m_channel = channel;
    m_mode = kModePercussion;
    m_volume = kMaxVolume;
    const bool secondKit = !taal.m_bols.empty() && taal.m_bols.front()->m_soundB.m_kit == 1;
    m_instrument = secondKit ? kSecondKitInstrument : kFirstKitInstrument;

    const float referenceLevel = taal.GetLoudestLevel();
    int time = 0;
    for (const auto& bol : taal.m_bols) {
        // A silent bol's part is dropped, and the next bol takes its identifier.
        auto part = std::make_unique<CTimedMusPart>(*bol, GetNextAvailableMusPartId(), time, referenceLevel);
        time += bol->GetTicks();
        if (!part->IsEmpty())
            AddMusPart(std::move(part));
    }
}
