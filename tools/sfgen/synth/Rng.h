#pragma once
// A small deterministic random generator. The sample set must come out byte for byte the same on every
// build, so nothing here depends on the standard library's distributions (whose algorithms vary between
// library versions) or on the clock.

#include <cmath>
#include <cstdint>

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    // Derives an independent generator from a seed and a text label, so every sound gets its own
    // stream however many sounds are rendered before it.
    static Rng For(std::uint64_t seed, const char* label) {
        std::uint64_t h = 1469598103934665603ull ^ seed;
        for (const char* c = label; *c != '\0'; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
        return Rng(h);
    }

    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Standard normal (Box-Muller, one value per call).
    double Gauss() {
        double u = Uniform();
        if (u < 1e-300) u = 1e-300;
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Uniform());
    }

private:
    std::uint64_t m_state;
};
