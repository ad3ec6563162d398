/*
 * Computes discrete Fourier transforms in place and, on top of them, magnitude spectra of real
 * signals. MagnitudeSpectrum windows the signal into a zero-filled buffer, runs Fft on it and
 * keeps the lower half, so its fftSize has to be a power of two as well.
 */
#include "analysis/Fft.h"

#include <cmath>
#include <utility>

void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Here j counts with its bits reversed: for n = 8, i = 1, 2, 3 meet j = 4, 2, 6. Swapping only
    // when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = data[i + k], v = data[i + k + len / 2] * w;
                data[i + k] = u + v;
                data[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::size_t NextPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

std::vector<double> MagnitudeSpectrum(const float* signal, std::size_t length, std::size_t fftSize) {
    std::vector<std::complex<double>> buffer(fftSize);
    const std::size_t n = length < fftSize ? length : fftSize;
    for (std::size_t i = 0; i < n; ++i) {
        // The half-sample offset makes the window symmetric: n = 4 gives 0.146, 0.854, 0.854,
        // 0.146. It spans the n samples used, not the padding.
        const double w = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * (static_cast<double>(i) + 0.5) / static_cast<double>(n));
        buffer[i] = signal[i] * w;
    }
    Fft(buffer);
    std::vector<double> magnitude(fftSize / 2 + 1);
    for (std::size_t i = 0; i < magnitude.size(); ++i) magnitude[i] = std::abs(buffer[i]);
    return magnitude;
}
