#include "soundeng/Reverb.h"

#include <cmath>

namespace {

// Delay lengths in frames at 44.1 kHz; mutually prime enough that the echoes do not line up.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kRoomSize = 0.5f;
constexpr float kDamping = 0.3f;
constexpr float kInputGain = 0.015f; // keeps the eight combs' sum in range
// The reverberated signal's level beside the dry one: what a channel's default reverb send (40 of
// 127) at FluidSynth's default reverb level gives.
constexpr float kWet = 0.28f;
constexpr float kAllPassFeedback = 0.5f;

std::vector<float> Line(int frames44100, double sampleRate)
{
    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(frames44100 * sampleRate / 44100.0)));
    return std::vector<float>(length, 0.0f);
}

} // namespace

float Reverb::Comb::Process(float input, float feedback, float damping)
{
    const float output = line[index];
    filtered = output * (1.0f - damping) + filtered * damping;
    line[index] = input + filtered * feedback;
    if (++index == line.size())
        index = 0;
    return output;
}

float Reverb::AllPass::Process(float input)
{
    const float delayed = line[index];
    line[index] = input + delayed * kAllPassFeedback;
    if (++index == line.size())
        index = 0;
    return delayed - input;
}

Reverb::Reverb(double sampleRate)
    : m_feedback(kRoomSize * 0.28f + 0.7f), m_damping(kDamping * 0.4f), m_wet(kWet)
{
    for (int channel = 0; channel < 2; ++channel) {
        const int spread = channel * kStereoSpread;
        for (int i = 0; i < kCombs; ++i)
            m_combs[channel][i].line = Line(kCombLengths[i] + spread, sampleRate);
        for (int i = 0; i < kAllPasses; ++i)
            m_allPasses[channel][i].line = Line(kAllPassLengths[i] + spread, sampleRate);
    }
}

void Reverb::Process(float* left, float* right, int frames)
{
    float* channels[2] = {left, right};
    for (int frame = 0; frame < frames; ++frame) {
        const float input = (left[frame] + right[frame]) * kInputGain;
        for (int channel = 0; channel < 2; ++channel) {
            float sum = 0.0f;
            for (Comb& comb : m_combs[channel])
                sum += comb.Process(input, m_feedback, m_damping);
            for (AllPass& allPass : m_allPasses[channel])
                sum = allPass.Process(sum);
            channels[channel][frame] += sum * m_wet;
        }
    }
}
