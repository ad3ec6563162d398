/*
 * Carries out the player's requests on the audio engine's music manager. Start initialises the
 * manager and makes the audio paths before handing the object out, so the other methods can rely
 * on both. CreateSegment then fills a slot and records its performance, which ConnectInstruments
 * and Play look up again. Segment requests for a slot that is empty or out of range fail with -1
 * instead of reaching the engine.
 */
#include "accompaniment/core/MusicManagerEngine.h"

#include "soundeng/MusicSegment.h"
#include "soundeng/Notifications.h"
#include "soundeng/Performance.h"

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < PlayerEngine::kSlots; }

std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }

} // namespace

MusicManagerEngine::MusicManagerEngine(EngineSettings settings) : m_manager(std::move(settings)) {}

MusicManagerEngine::~MusicManagerEngine()
{
    // The segments go before the engine that plays them.
    for (auto& segment : m_segments)
        segment.reset();
}

std::unique_ptr<MusicManagerEngine> MusicManagerEngine::Start(EngineSettings settings)
{
    // If SetUp fails, the half-built engine is destroyed on return and the caller gets null.
    std::unique_ptr<MusicManagerEngine> engine(new MusicManagerEngine(std::move(settings)));
    return engine->SetUp() ? std::move(engine) : nullptr;
}

bool MusicManagerEngine::SetUp()
{
    if (m_manager.Initialize() < 0)
        return false;
    for (int performance = 0; performance < 2; ++performance)
        for (int slot = 0; slot < kSlots; ++slot) {
            // The first index of m_paths is the performance, 0 for the first and 1 for the second;
            // Play and SetPathVolume index it the same way.
            CAudioPath* path = Performance(performance == 1)->CreateStandardAudioPath();
            if (!path)
                return false;
            m_paths[static_cast<std::size_t>(performance)][Index(slot)] = path;
        }
    // Requested from the first performance only, the one whose queue GetNotification reads.
    m_manager.GetPerformance()->AddNotificationType(kNotifySegment | kNotifyMeasureAndBeat);
    return true;
}

// Null stands for both an empty slot and a number out of range, so callers need one check.
CMusicSegment* MusicManagerEngine::Segment(int slot) const { return IsSlot(slot) ? m_segments[Index(slot)].get() : nullptr; }

int MusicManagerEngine::CreateSegment(int slot, const std::string& path, bool secondPerformance)
{
    if (!IsSlot(slot))
        return -1;
    // Recorded before loading, so it changes even when the load fails.
    m_onSecond[Index(slot)] = secondPerformance;
    return m_manager.CreateSegmentFromFile(m_segments[Index(slot)], path, secondPerformance ? 1 : 0, 1, 0);
}

bool MusicManagerEngine::HasSegment(int slot) const { return Segment(slot) != nullptr; }

void MusicManagerEngine::DestroySegment(int slot)
{
    if (IsSlot(slot))
        m_segments[Index(slot)].reset();
}

void MusicManagerEngine::CollectGarbage() { m_manager.CollectGarbage(); }

// Stops at the first instrument that fails: those before it stay downloaded to the segment, but
// the segment itself is not downloaded to its performance. An empty span goes straight to that
// last step.
int MusicManagerEngine::ConnectInstruments(int slot, std::span<const instrumentID> instruments)
{
    CMusicSegment* segment = Segment(slot);
    if (!segment)
        return -1;
    // An instrument that cannot sound leaves the segment without its instruments, as a missing
    // sample set would.
    for (const instrumentID instrument : instruments)
        if (segment->DownloadInstrument(instrument) < 0)
            return -1;
    // This must be the performance the segment was created for, the same one Play uses.
    return segment->Download(Performance(m_onSecond[Index(slot)]));
}

int MusicManagerEngine::RepeatForever(int slot)
{
    CMusicSegment* segment = Segment(slot);
    return segment ? segment->SetRepeats(kRepeatForever) : -1;
}

int MusicManagerEngine::SetLoopPoints(int slot, int begin, int end)
{
    CMusicSegment* segment = Segment(slot);
    return segment ? segment->SetLoopPoints(begin, end) : -1;
}

int MusicManagerEngine::Play(int slot, StartAs start)
{
    CMusicSegment* segment = Segment(slot);
    if (!segment)
        return -1;
    // A secondary start lines up with the primary segment already playing, so the primary of a
    // performance has to be started first.
    const std::uint32_t flags = start == StartAs::Primary
                                    ? 0u
                                    : kSegmentSecondary | kSegmentAlign | kSegmentValidStartBeat | kSegmentSegmentEnd;
    const bool second = m_onSecond[Index(slot)];
    // A segment of slot 2 on the second performance plays on m_paths[1][2], which SetPathVolume
    // reaches with the same slot and performance.
    return segment->Play(flags, m_paths[second ? 1 : 0][Index(slot)]);
}

int MusicManagerEngine::Stop(int slot)
{
    CMusicSegment* segment = Segment(slot);
    return segment ? segment->Stop(0) : -1;
}

int MusicManagerEngine::GetSeek(int slot, int& position)
{
    CMusicSegment* segment = Segment(slot);
    return segment ? segment->GetSegmentState()->GetSeek(&position) : -1;
}

int MusicManagerEngine::SetStartPoint(int slot, int position)
{
    CMusicSegment* segment = Segment(slot);
    return segment ? segment->SetStartPoint(position) : -1;
}

void MusicManagerEngine::SetPathVolume(int slot, bool secondPerformance, long hundredthsOfDecibel)
{
    // SetUp made a path for each slot on both performances, so the volume can be set before the
    // slot has a segment.
    if (IsSlot(slot))
        m_paths[secondPerformance ? 1 : 0][Index(slot)]->SetVolume(hundredthsOfDecibel, 0);
}

void MusicManagerEngine::SetMasterTempo(bool secondPerformance, float factor)
{
    Performance(secondPerformance)->SetMasterTempo(factor);
}

void MusicManagerEngine::SetMasterVolume(bool secondPerformance, std::int32_t hundredthsOfDecibel)
{
    Performance(secondPerformance)->SetMasterVolume(hundredthsOfDecibel);
}

void MusicManagerEngine::StopAll() { m_manager.StopAll(); }

bool MusicManagerEngine::GetNotification(PlayerNotification& notification)
{
    EngineNotification received;
    if (!m_manager.GetPerformance()->GetNotification(received))
        return false;
    // Callers may pass the same object again and again; without this reset a beat or slot from the
    // previous notification would show through.
    notification = PlayerNotification{};
    switch (received.type) {
    case NotificationType::MeasureAndBeat:
        notification.kind = PlayerNotification::Kind::MeasureAndBeat;
        notification.beat = received.beat;
        break;
    case NotificationType::SegmentLoop:
        notification.kind = PlayerNotification::Kind::SegmentLoop;
        break;
    default:
        break;
    }
    // The engine names segments by id, so the slot is found by comparing ids; it stays -1 when no
    // held segment matches.
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_segments[Index(slot)] && m_segments[Index(slot)]->Id() == received.segmentId)
            notification.slot = slot;
    // True also for types that are not translated, which arrive as Other, so a caller's loop goes
    // on emptying the queue.
    return true;
}
