/*
 * Measures pitch, spectral peaks, decay and loudness of sampled signals. The two spectral
 * functions share a path: FftSizeFor picks a padded size, MagnitudeSpectrum transforms the signal,
 * and RefinedBin places a peak between bins. Decay and loudness work on the samples directly, one
 * through energy summed from the end, the other through filtered, overlapping blocks. The
 * functions keep no state between calls, and a signal that yields no result gives 0, an empty list
 * or a floor of -200.
 */
#include "analysis/Measure.h"

#include <algorithm>
#include <cmath>

#include "analysis/Fft.h"
#include "synth/Dsp.h"

namespace {

// Peak position refined by fitting a parabola through the log magnitudes around bin `k`.
double RefinedBin(const std::vector<double>& mag, std::size_t k) {
    // The first and last bins lack a neighbour on one side, so they are returned unrefined.
    if (k == 0 || k + 1 >= mag.size()) return static_cast<double>(k);
    const double a = std::log(mag[k - 1] + 1e-30), b = std::log(mag[k] + 1e-30), c = std::log(mag[k + 1] + 1e-30);
    const double d = a - 2 * b + c;
    // This is the vertex of the parabola, which leans to the larger neighbour: a = 1, b = 3, c = 2
    // gives d = -3 and a shift of +0.17 bins. A zero d means the three points form a straight line
    // without a vertex.
    return static_cast<double>(k) + (d == 0 ? 0.0 : 0.5 * (a - c) / d);
}

// At 44100 Hz, 4 * 44100 = 176400 rounds up to 262144, or 0.168 Hz per bin, unless the signal
// itself is longer.
std::size_t FftSizeFor(std::size_t length, double sampleRate) {
    // Zero-padding to at least 0.25 Hz per bin keeps the parabolic refinement precise to a few
    // hundredths of a cent in the range of the instruments.
    return std::max(NextPowerOfTwo(length), NextPowerOfTwo(static_cast<std::size_t>(4.0 * sampleRate)));
}

}  // namespace

double EstimatePitch(const float* signal, std::size_t length, double sampleRate, double expectedHz, int harmonics,
                     double searchCents) {
    const std::size_t fftSize = FftSizeFor(length, sampleRate);
    const std::vector<double> mag = MagnitudeSpectrum(signal, length, fftSize);
    const double binHz = sampleRate / static_cast<double>(fftSize);
    struct Found {
        double hz;
        double mag;
        int harmonic;
    };
    std::vector<Found> found;
    double strongest = 0.0;
    for (int h = 1; h <= harmonics; ++h) {
        const double centre = expectedHz * h;
        // The window is a ratio, so it widens in Hz with each harmonic. For 440 Hz and 60 cents it
        // runs from about 425.0 to 455.5 Hz.
        const double lo = centre * std::pow(2.0, -searchCents / 1200.0), hi = centre * std::pow(2.0, searchCents / 1200.0);
        const std::size_t kLo = static_cast<std::size_t>(std::floor(lo / binHz)), kHi = static_cast<std::size_t>(std::ceil(hi / binHz));
        // Higher harmonics would lie past the end of the spectrum too, so the search ends here.
        if (kHi + 1 >= mag.size()) break;
        std::size_t best = kLo;
        for (std::size_t k = kLo; k <= kHi; ++k)
            if (mag[k] > mag[best]) best = k;
        if (best == kLo || best == kHi) continue;  // no peak inside the window, only a slope
        found.push_back({RefinedBin(mag, best) * binHz, mag[best], h});
        strongest = std::max(strongest, mag[best]);
    }
    // A second pass is needed because the strongest partial is known only after the search.
    double sum = 0.0, weight = 0.0;
    for (const Found& f : found) {
        if (f.mag < strongest * 0.01) continue;
        // Dividing by the harmonic number turns each partial into an estimate of the fundamental.
        // A first partial at 440 Hz with weight 3 and a second at 882 Hz with weight 1 give (3 *
        // 440 + 441) / 4 = 440.25 Hz.
        sum += f.mag * f.hz / f.harmonic;
        weight += f.mag;
    }
    return weight > 0 ? sum / weight : 0.0;
}

std::vector<SpectralPeak> FindPeaks(const float* signal, std::size_t length, double sampleRate, double minHz,
                                    double maxHz, std::size_t count) {
    const std::size_t fftSize = FftSizeFor(length, sampleRate);
    const std::vector<double> mag = MagnitudeSpectrum(signal, length, fftSize);
    const double binHz = sampleRate / static_cast<double>(fftSize);
    std::vector<std::pair<double, std::size_t>> peaks;
    // Staying one bin inside both ends gives RefinedBin a neighbour on either side.
    const std::size_t kLo = std::max<std::size_t>(1, static_cast<std::size_t>(minHz / binHz));
    const std::size_t kHi = std::min(mag.size() - 2, static_cast<std::size_t>(maxHz / binHz));
    // A peak must be the maximum of a neighbourhood a few Hz wide, so window side lobes do not count.
    const std::size_t reach = std::max<std::size_t>(2, static_cast<std::size_t>(4.0 / binHz));
    // An equal neighbour also disqualifies a bin, so silence, where every bin is 0, gives no peaks
    // and an accepted peak is above 0. At 0.168 Hz per bin the reach is 23 bins each way.
    for (std::size_t k = kLo; k <= kHi; ++k) {
        bool isPeak = true;
        for (std::size_t j = (k > reach ? k - reach : 0); j <= std::min(mag.size() - 1, k + reach) && isPeak; ++j)
            if (j != k && mag[j] >= mag[k]) isPeak = false;
        if (isPeak) peaks.emplace_back(mag[k], k);
    }
    // The strongest peak has to come first, as it is the 0 dB reference below; one of half its
    // magnitude reads -6.0 dB.
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (peaks.size() > count) peaks.resize(count);
    std::vector<SpectralPeak> out;
    for (const auto& [m, k] : peaks)
        out.push_back({RefinedBin(mag, k) * binHz, 20.0 * std::log10(m / peaks.front().first)});
    return out;
}

double DecayTime(const float* signal, std::size_t length, double sampleRate) {
    // Entry i holds the energy from sample i to the end, so the curve never rises. The extra last
    // entry is the 0 from which the backward sum starts.
    std::vector<double> energy(length + 1, 0.0);
    for (std::size_t i = length; i-- > 0;) energy[i] = energy[i + 1] + static_cast<double>(signal[i]) * signal[i];
    if (energy[0] <= 0.0) return 0.0;
    // Start from the loudest point so the attack does not count as decay.
    std::size_t peak = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (std::fabs(signal[i]) > std::fabs(signal[peak])) peak = i;
    const double e0 = energy[peak];
    double t5 = -1.0, t25 = -1.0;
    for (std::size_t i = peak; i < length; ++i) {
        const double db = 10.0 * std::log10(energy[i] / e0 + 1e-300);
        if (t5 < 0 && db <= -5.0) t5 = static_cast<double>(i) / sampleRate;
        if (db <= -25.0) {
            t25 = static_cast<double>(i) / sampleRate;
            break;
        }
    }
    if (t5 < 0 || t25 < 0) return 0.0;
    // The 20 dB between the two crossings are a third of 60 dB: crossings at 0.1 s and 0.5 s give
    // 1.2 s.
    return 3.0 * (t25 - t5);
}

Loudness MeasureLoudness(const float* signal, std::size_t length, double sampleRate) {
    // K-weighting: a high shelf for the head's effect and a high pass for low-frequency insensitivity.
    const double shelfK = std::tan(kPi * 1681.974450955533 / sampleRate), shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    Biquad shelf = Biquad::Raw(vh + vb * shelfK / shelfQ + shelfK * shelfK, 2.0 * (shelfK * shelfK - vh),
                               vh - vb * shelfK / shelfQ + shelfK * shelfK, 1.0 + shelfK / shelfQ + shelfK * shelfK,
                               2.0 * (shelfK * shelfK - 1.0), 1.0 - shelfK / shelfQ + shelfK * shelfK);
    const double hpK = std::tan(kPi * 38.13547087602444 / sampleRate), hpQ = 0.5003270373238773;
    const double hpA0 = 1.0 + hpK / hpQ + hpK * hpK;
    Biquad highPass = Biquad::Raw(hpA0, -2.0 * hpA0, hpA0, hpA0, 2.0 * (hpK * hpK - 1.0), 1.0 - hpK / hpQ + hpK * hpK);
    std::vector<double> squared(length);
    // The filters carry state from sample to sample, so the signal passes through them once and in
    // order. The overlapping blocks then reuse the squares.
    for (std::size_t i = 0; i < length; ++i) {
        const double y = highPass.Process(shelf.Process(signal[i]));
        squared[i] = y * y;
    }
    // 400 ms blocks every 100 ms.
    const std::size_t block = static_cast<std::size_t>(0.4 * sampleRate), hop = static_cast<std::size_t>(0.1 * sampleRate);
    std::vector<double> blocks;
    // A signal shorter than one block still gets a single pass. Its sum is divided by the full
    // block length, so a steady 100 ms sound reads 6 dB lower than when it fills the block.
    for (std::size_t start = 0; start + block <= std::max(length, block); start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < std::min(length, start + block); ++i) sum += squared[i];
        blocks.push_back(sum / static_cast<double>(block));
        if (start + block >= length) break;
    }
    // The small addend keeps silence finite. The offset is the standard's correction for the
    // filter's gain around 1 kHz.
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare + 1e-30); };
    Loudness result{-200.0, -200.0};
    for (double b : blocks) result.momentaryMax = std::max(result.momentaryMax, lufs(b));
    // Gating: absolute at -70 LUFS, then relative at 10 LU below the mean of what passed.
    double sum = 0.0;
    std::size_t n = 0;
    for (double b : blocks)
        if (lufs(b) > -70.0) sum += b, ++n;
    // When no block passes the gate, the momentary maximum is still valid and integrated stays at
    // -200.
    if (n == 0) return result;
    // The mean is taken over power, not over decibel values, before the 10 LU are subtracted.
    const double relative = lufs(sum / static_cast<double>(n)) - 10.0;
    sum = 0.0;
    n = 0;
    for (double b : blocks)
        if (lufs(b) > -70.0 && lufs(b) > relative) sum += b, ++n;
    if (n > 0) result.integrated = lufs(sum / static_cast<double>(n));
    return result;
}
