#pragma once
// Modal synthesis: a sound as a sum of exponentially decaying partials, each with its own frequency,
// strength and decay time, optionally all bent together by a pitch curve (a drum whose tension changes
// while it rings).

#include <functional>
#include <vector>

struct Partial {
    double hz;
    double amp;
    double t60;          // seconds to fall 60 dB
    double phase = 0.0;  // radians; 0 starts as a sine, as an impulse response does
};

// Multiplier of every partial's frequency at a time in seconds after the start.
using PitchCurve = std::function<double(double seconds)>;

// Renders `seconds` of the partials at `sampleRate`, adding into `out` from sample `offset` on (the
// vector grows as needed). Partials at or above 0.47 of the sample rate are left out.
void AddPartials(std::vector<double>& out, std::size_t offset, const std::vector<Partial>& partials, double seconds,
                 double sampleRate, const PitchCurve& pitch = {});

// Bessel function of the first kind of integer order, J_m(x).
double BesselJ(int m, double x);
// The n-th positive zero of J_m (n from 1).
double BesselZero(int m, int n);
// Largest magnitude of J_m(j_mn r) for 0 <= r <= 1, j_mn being BesselZero(m, n): the peak of the
// membrane mode's radial shape.
double BesselShapeMaximum(int m, int n);
