// A percussion stroke of a taal as a note.

#include "scorekit/model/Note.h"
#include "scorekit/model/Truncate.h"
#include "scorekit/taal/Sound.h"

#include <cmath>

CNote::CNote(const CSound& sound, int start, float beats, float referenceLevel, CTimedMusPart* owner)
    : m_owner(owner), m_name(sound.m_name), m_start(start),
      m_end(SaturateToInt(std::int64_t{start} + TruncToInt(beats * static_cast<float>(kTicksPerBeat)))),
      m_note(SoundId2Note(sound.m_soundId))
{
    // Loudness relative to the loudest stroke of the taal; that stroke plays at 127. The reference
    // is the largest level, so the value only leaves 0..127 for levels a damaged file holds.
    const double gain = std::pow(10.0, static_cast<double>(sound.m_level - referenceLevel) * 0.05);
    m_velocity = ClampTo<BYTE>(TruncToInt(127.0 * gain), 0, 127);
}
