/*
 * Sends single notes and their bend curves straight to a performance, with kNoGraph as the answer
 * when there is none.
 */
#include "soundeng/Audition.h"

#include "scorekit/model/Note.h"
#include "soundeng/EngineTypes.h"
#include "soundeng/Performance.h"

#include <algorithm>

int BendValue(int semitones, int bendSpan)
{
    // At least one semitone, so a span of 0 or 1 cannot divide by zero.
    const int half = std::max(1, bendSpan / 2);
    // With a span of 4, half is 2: one semitone up gives 1.5 * 8192 = 12288, and two give 16384,
    // which the clamp brings down to 16383.
    const auto value = static_cast<int>((static_cast<double>(semitones) / half + 1.0) * kPitchBendCentre);
    return std::clamp(value, 0, kPitchBendMax);
}

errCode PlayNote(const CNote& note, const INSTRUMENT*, BYTE channel, CVLPerformance* performance, int bendSpan)
{
    if (!performance)
        return kNoGraph;
    const errCode result = performance->SendMidiMessage(channel, 0x90, note.m_note, note.m_velocity);
    if (result != kSuccess)
        return result;
    if (note.m_hasBend)
        SendPitchBendPMsg(note, performance, bendSpan);
    return kSuccess;
}

errCode StopNote(const CNote& note, CVLPerformance* performance, BYTE channel)
{
    if (!performance)
        return kNoGraph;
    return performance->SendMidiMessage(channel, 0x80, note.m_note, 0);
}

errCode SendPitchBendPMsg(const CNote& note, CVLPerformance* performance, int bendSpan)
{
    if (!performance)
        return kNoGraph;
    return performance->SendPitchBendCurve(note.GetLength(), BendValue(note.m_bendFrom, bendSpan),
                                           BendValue(note.m_bendTo, bendSpan), note.m_bendShape);
}
