#pragma once
// The engine's reverb, applied to the whole mix when the composer's reverb option is on.
//
// FluidSynth's own reverb runs inside an OpenMP parallel region on every rendering call, which makes
// the library allocate (and start worker threads) in the audio callback; this reverb is ours so that
// the callback stays free of both. It is the classic arrangement of eight damped feedback comb
// filters in parallel and four all-pass filters in series per channel, the right channel's delays
// slightly longer for width. Every delay line is allocated when the reverb is made.

#include <vector>

class Reverb {
public:
    explicit Reverb(double sampleRate);
    // Adds the reverberated signal to the frames in place.
    void Process(float* left, float* right, int frames);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        float filtered = 0.0f;
        float Process(float input, float feedback, float damping);
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t index = 0;
        float Process(float input);
    };
    static constexpr int kCombs = 8;
    static constexpr int kAllPasses = 4;

    Comb m_combs[2][kCombs];
    AllPass m_allPasses[2][kAllPasses];
    float m_feedback;
    float m_damping;
    float m_wet;
};
