/*
 * Ties loaded segment data to the instruments it holds and to its latest start. Play hands the
 * segment to a performance; StartedAs stores the performance, state id and request sequence in
 * m_state, overwriting any earlier start. Position and playing queries compare that record with a
 * snapshot taken from the performance. The performance pointer stays set after the segment has
 * ended, so the performance must outlive any later query and the segment's destructor.
 */
#include "soundeng/MusicSegment.h"

#include "soundeng/Performance.h"
#include "soundeng/SoundEngine.h"

#include <cmath>

namespace {

// The state's entry in the snapshot; null when it has ended.
const StateSnapshot* FindState(const PerformanceSnapshot& snapshot, std::uint32_t stateId)
{
    for (int i = 0; i < snapshot.stateCount; ++i)
        if (snapshot.states[i].stateId == stateId)
            return &snapshot.states[i];
    return nullptr;
}

} // namespace

int CSegmentState::GetSeek(int* position) const
{
    if (!m_performance || !position)
        return -1;
    const PerformanceSnapshot snapshot = m_performance->Snapshot();
    // Tested before the lookup, because a request not yet processed has no entry to find and would
    // look like an ended one.
    if (snapshot.processedSequence < m_sequence) {
        *position = m_startPoint; // not started yet: it will start there
        return 0;
    }
    // The tolerance added to the position below keeps rounding error from costing a tick:
    // 479.9999999 reads as 480, 479.5 as 479.
    const StateSnapshot* state = FindState(snapshot, m_stateId);
    if (!state)
        return -1; // it has ended
    *position = static_cast<int>(std::floor(state->position + 1e-6));
    return 0;
}

int CSegmentState::GetStartTime(std::int64_t* musicTime) const
{
    if (!m_performance || !musicTime)
        return -1;
    const PerformanceSnapshot snapshot = m_performance->Snapshot();
    // Until the start is processed the current music time stands in for it, so the value can
    // change once the segment starts.
    if (snapshot.processedSequence < m_sequence) {
        *musicTime = m_performance->GetMusicTime();
        return 0;
    }
    const StateSnapshot* state = FindState(snapshot, m_stateId);
    if (!state)
        return -1;
    *musicTime = static_cast<std::int64_t>(std::floor(state->startMusicTime));
    return 0;
}

CMusicSegment::CMusicSegment(SoundEngine& engine, std::shared_ptr<const SegmentData> data)
    : m_engine(engine), m_data(std::move(data)), m_id(engine.NewSegmentId())
{
}

CMusicSegment::~CMusicSegment()
{
    // A start not yet processed also counts as playing and is stopped too. Stopping comes before
    // Unload gives the instruments back.
    if (m_state.m_performance && IsPlaying())
        Stop();
    Unload();
}

std::unique_ptr<CMusicSegment> CMusicSegment::FromFile(SoundEngine& engine, const std::string& path,
                                                       std::string* error)
{
    std::shared_ptr<SegmentData> data = SegmentData::FromFile(path, error);
    if (!data)
        return nullptr;
    return std::make_unique<CMusicSegment>(engine, std::move(data));
}

int CMusicSegment::DownloadInstrument(int instrument)
{
    const std::size_t program = static_cast<std::size_t>(instrument & 0x7F);
    if (m_acquired.test(program))
        return m_engine.Instruments().Lookup(static_cast<int>(program)).IsValid() ? 0 : -1;
    // Marked before the result is known, because Acquire counts a user even when it fails and
    // Unload has to give that one back as well. The bit also limits the segment to one count per
    // program.
    m_acquired.set(program);
    return m_engine.Instruments().Acquire(static_cast<int>(program)).IsValid() ? 0 : -1;
}

int CMusicSegment::Download(CVLPerformance*)
{
    int result = 0;
    const std::bitset<128>& programs = m_data->ProgramsUsed();
    for (int program = 0; program < 128; ++program)
        if (programs.test(static_cast<std::size_t>(program)) && DownloadInstrument(program) < 0)
            result = -1;
    return result;
}

void CMusicSegment::Unload()
{
    for (int program = 0; program < 128; ++program)
        if (m_acquired.test(static_cast<std::size_t>(program)))
            m_engine.Instruments().Release(program);
    m_acquired.reset();
}

int CMusicSegment::Play(std::uint32_t flags, CAudioPath* path)
{
    if (!path)
        return -1;
    return path->Performance()->PlaySegment(*this, flags, path->Block());
}

int CMusicSegment::Stop(std::uint32_t)
{
    if (!m_state.m_performance)
        return -1;
    return m_state.m_performance->StopSegment(*this);
}

int CMusicSegment::SetRepeats(std::uint32_t repeats)
{
    m_repeats = repeats;
    if (m_state.m_performance)
        m_state.m_performance->UpdatePlayingSegment(*this, CommandType::SetRepeats);
    return 0;
}

int CMusicSegment::SetLoopPoints(int begin, int end)
{
    if (begin < 0 || end < 0)
        return -1;
    // An empty or reversed region becomes 0 and 0: 480 to 480 clears the loop points, 480 to 1920
    // is kept.
    m_loopBegin = end > begin ? begin : 0;
    m_loopEnd = end > begin ? end : 0;
    if (m_state.m_performance)
        m_state.m_performance->UpdatePlayingSegment(*this, CommandType::SetLoopPoints);
    return 0;
}

int CMusicSegment::SetStartPoint(int tick)
{
    if (tick < 0)
        return -1;
    // Stored without telling the performance, so a start already made keeps its own start point.
    m_startPoint = tick;
    return 0;
}

// Rounds up, less a tolerance for rounding error: 1920.5 ticks give 1921, 1920.0000001 give 1920.
int CMusicSegment::GetLength() const { return static_cast<int>(std::ceil(m_data->Length() - 1e-6)); }

bool CMusicSegment::IsPlaying() const
{
    int position = 0;
    return m_state.m_performance && m_state.GetSeek(&position) == 0;
}

void CMusicSegment::StartedAs(CVLPerformance* performance, std::uint32_t stateId, std::uint64_t sequence,
                              int startPoint)
{
    m_state.m_performance = performance;
    m_state.m_stateId = stateId;
    m_state.m_sequence = sequence;
    m_state.m_startPoint = startPoint;
}
