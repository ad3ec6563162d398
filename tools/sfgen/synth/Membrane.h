#pragma once
// Drum heads and strokes. A head is a list of its vibration modes (m nodal diameters, n nodal circles)
// with the frequency ratio and free decay time of each. A stroke says where the hand strikes, how hard
// and how long it touches, and which fingers stay on the head afterwards: the mode shapes decide how
// much each mode is excited by the strike and damped by the resting fingers, which is what makes the
// same drum say Na, Tin or Tun.

#include <cstdint>
#include <string>
#include <vector>

struct MembraneMode {
    int m;         // nodal diameters; -1 for a mode without a membrane shape (shell, cymbal, air)
    int n;         // nodal circles
    double ratio;  // frequency relative to the head's tuning
    double t60;    // free decay time in seconds at the rest tuning
    double gain = 1.0;
};

struct DrumHead {
    std::vector<MembraneMode> modes;
    // How well modes of each nodal-diameter count radiate (index m, the last value holds for higher m).
    std::vector<double> radiation;
};

// A finger left resting on the head after the strike.
struct Touch {
    double radius;    // 0 centre, 1 rim
    double angle;     // radians from the strike point
    double strength;  // added decay rate (1/s) for a mode whose shape is at its maximum there
};

// A pitch bend of the whole head: the wrist pressing or releasing the bass drum.
struct Glide {
    double fromSemitones = 0.0;
    double toSemitones = 0.0;
    double delaySeconds = 0.0;
    double seconds = 0.0;
    // When set, the glide returns to its start over the same time after reaching its end.
    bool returns = false;
};

struct StrokeSpec {
    double strikeRadius = 0.5;
    double brightnessHz = 3000.0;  // corner of the strike's spectrum: short contacts are brighter
    std::vector<Touch> touches;
    double decayScale = 1.0;       // scales every decay time: below 1 for strokes the hand stops
    double highDamping = 0.0;      // added decay rate per unit of frequency ratio above 1
    double tensionBump = 0.0;      // relative pitch rise at the attack, from the strike's force
    double tensionSeconds = 0.04;
    Glide glide;
    // Contact noise of skin on skin.
    double noiseDb = -40.0;  // relative to the modal part's peak
    double noiseHz = 2000.0;
    double noiseQ = 0.8;
    double noiseSeconds = 0.006;
    // A second strike after this delay (flams such as Tra), at this level relative to the first.
    double flamSeconds = 0.0;
    double flamDb = -3.0;
    double seconds = 1.5;  // longest length rendered
};

// Renders a stroke on `head` tuned so that ratio 1 sounds at `hz`. `seed` makes the noise repeatable.
std::vector<float> RenderStroke(const DrumHead& head, double hz, const StrokeSpec& stroke, double sampleRate,
                                std::uint64_t seed);
