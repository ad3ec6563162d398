#pragma once
// Note audition: a note sounds at once on a performance, outside any playback, and a bent note also
// sends its pitch-bend curve over its own length. All three return errCode: 0 success, 5 the engine
// had no room for the message, 6 the engine refused it (a channel or value out of range), 7 there
// is no performance to send to.

#include "interfaces/framework/SharedTypes.h"

struct INSTRUMENT;
class CNote;
class CVLPerformance;

// Note-on now on `channel`. `instrument` is not used: the caller has selected the instrument on the
// channel already. `bendSpan` is CVLAudio::GetPBRange().
errCode PlayNote(const CNote& note, const INSTRUMENT* instrument, BYTE channel, CVLPerformance* performance,
                 int bendSpan);
// Note-off now.
errCode StopNote(const CNote& note, CVLPerformance* performance, BYTE channel);
// The note's pitch-bend curve, on every channel of the performance, reset to the centre at its end.
errCode SendPitchBendPMsg(const CNote& note, CVLPerformance* performance, int bendSpan);

// The pitch-bend value of an offset in semitones when bendSpan / 2 semitones is a full bend.
int BendValue(int semitones, int bendSpan);
