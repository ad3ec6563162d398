#pragma once
// A string as two travelling waves in delay lines between the bridge (position 0) and the nut. The nut
// reflection carries the string's losses (a one-pole low pass), its stiffness (all-pass sections that
// make upper partials slightly sharp) and the fractional part of the length. The curved bridge of sitar
// and tanpura (jawari) is modelled at the bridge reflection: when the string swings down onto the
// bridge it wraps further over the curve, so the point where it leaves the bridge, and with it the
// string's length, moves with the string's displacement. That modulation, strong while the string
// swings wide and fading as it settles, spreads energy into the upper partials and gives the buzzing,
// slowly sweeping tone.

#include <cstddef>
#include <vector>

struct StringParams {
    double hz = 110.0;
    double sampleRate = 32000.0;
    double t60 = 4.0;          // decay time of the fundamental, seconds
    double damping = 0.1;      // 0..0.9: how much faster high partials die
    int stiffnessSections = 0; // all-pass sections for stiffness
    double stiffness = -0.2;   // their coefficient (negative: upper partials sharp)
    // Jawari: how many samples the termination moves for a downward displacement of `jawariScale`
    // (in the pluck's units) measured `jawariProbe` samples from the bridge; 0 for a plain bridge.
    double jawariSamples = 0.0;
    double jawariScale = 1.0;
    int jawariProbe = 3;
};

class WaveguideString {
public:
    explicit WaveguideString(const StringParams& params);

    // Sets the string's shape to a triangle peaked at `position` (fraction of the length from the
    // bridge) with height `amplitude`, rounded over `width` (fraction of the length) as a fingertip
    // rounds it.
    void Pluck(double position, double amplitude, double width);
    // Pushes the string at `position` by `amount` this sample (hammer or plectrum forces over time).
    void Push(double position, double amount);
    // Advances one sample; returns the force on the bridge.
    double Tick();

    std::size_t Length() const { return m_length; }

private:
    double& Right(std::size_t x) { return m_right[(m_time - x) & m_mask]; }
    double& Left(std::size_t x) { return m_left[(m_time - (m_length - x)) & m_mask]; }
    double NutReflection(double in);

    StringParams m_p;
    std::size_t m_length = 0;  // delay line length in samples between bridge and nut
    std::size_t m_mask = 0;
    std::size_t m_time = 0;
    std::vector<double> m_right, m_left;
    // Nut reflection state.
    double m_lossGain = 1.0, m_lossCoeff = 0.0, m_lossState = 0.0;
    std::vector<double> m_allpassState;
    double m_fracCoeff = 0.0, m_fracIn = 0.0, m_fracOut = 0.0;
    bool m_extraDelay = false;
    double m_extraState = 0.0;
    // The moving termination: all-pass sections whose delay follows the displacement, which keeps the
    // reflection lossless while it moves.
    struct Section {
        double in = 0.0, out = 0.0;
    };
    std::vector<Section> m_jawari;
    double m_jawariShift = 0.0;  // current shortening of the string, 0..jawariSamples
    // The one-sided bridge pushes the string's mean position: a slow DC blocker in the loop takes
    // that out again (its phase at the fundamental is counted in the tuning).
    double m_dcCoeff = 0.0, m_dcIn = 0.0, m_dcOut = 0.0;
};

// A lightly damped string that only listens: sympathetic strings of sitar, sarod and sarangi. Driven
// by the main string's bridge force, it rings where that force has energy near its own partials.
class SympatheticString {
public:
    SympatheticString(double hz, double t60, double sampleRate);
    double Tick(double drive);

private:
    std::vector<double> m_line;
    std::size_t m_pos = 0;
    double m_gain, m_coeff, m_state = 0.0;
    double m_fracCoeff, m_fracIn = 0.0, m_fracOut = 0.0;
};
