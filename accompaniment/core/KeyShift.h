#pragma once
// The transposition that brings a composition into the accompaniment's key.

// `accompanimentKey` is a pitch class 0..11 (0 = C); `compositionKey` a MIDI note number whose pitch
// class is the composition's key. The shift moves down rather than up by more than half an octave,
// so it lies between -11 and +6 semitones.
constexpr int ComputeKeyShift(int accompanimentKey, int compositionKey)
{
    const int shift = accompanimentKey - compositionKey % 12;
    return shift > 6 ? shift - 12 : shift;
}
