#pragma once
// The percussion kits and their note layout. Notes 8..91 form seven blocks of twelve (8-19, 20-31, ...,
// 80-91); each block holds one tuned stroke at twelve tunings, the note giving the pitch, and the
// block's C# (13, 25, ..., 85) sounds the stroke at the drum's usual tuning. Transposing a percussion
// track moves notes inside their block, which retunes the drum to the composition's key. Notes from 92
// up are untuned strokes, which never move. Every kit fills the same places with its own strokes of
// the same kind, so a pattern written for one kit plays sensibly on another.

#include <string>
#include <vector>

#include "synth/Membrane.h"

enum class Head { Treble, Bass };

struct KitStroke {
    int note;  // the block's C# for tuned strokes, the note itself for untuned ones
    std::string name;
    Head head;
    StrokeSpec sound;
    double levelDb = 0.0;  // loudness relative to the kit's reference stroke
    // Untuned strokes: the tuning of ratio 1 of the struck head; 0 takes the head's rest tuning.
    double hz = 0.0;
};

struct PercussionKit {
    std::string name;         // the instrument's name in the instrument table
    DrumHead treble, bass;
    double trebleHz;          // treble tuning at the block's C# (ratio 1)
    double bassHz;            // rest tuning of the bass head
    std::vector<int> tunings; // semitone offsets from C# rendered separately; others are resampled
    int sampleRate;
    double releaseSeconds;    // a note-off lets the drum ring on this long
    // Velocities below this play a second rendering of every stroke, struck more gently: a softer
    // contact with less skin noise, not just the loud stroke made quieter. 0: one layer.
    int softBelow = 0;
    int referenceNote;        // stroke the kit is levelled by
    // Partials that share the fundamental's harmonic series (loaded heads: several; a plain skin or
    // cymbals: only the fundamental) -- what a pitch measurement may lean on.
    int pitchHarmonics = 5;
    std::vector<KitStroke> strokes;
};

inline constexpr int kFirstTunedNote = 8;
inline constexpr int kLastTunedNote = 91;
inline bool IsTunedNote(int note) { return note >= kFirstTunedNote && note <= kLastTunedNote; }
// The C# of the block holding `note`.
inline int BlockCsharp(int note) { return kFirstTunedNote + 12 * ((note - kFirstTunedNote) / 12) + 5; }

PercussionKit TablaKit();
PercussionKit PakhawajKit();
PercussionKit DholakKit();
PercussionKit ManjeeraKit();
