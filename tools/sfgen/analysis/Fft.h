#pragma once
// In-place radix-2 FFT, used by the measurements (pitch, spectra).

#include <complex>
#include <vector>

// The size of `data` must be a power of two.
void Fft(std::vector<std::complex<double>>& data);

// Magnitude spectrum (bins 0..n/2) of a Hann-windowed stretch of signal, zero-padded to `fftSize`.
std::vector<double> MagnitudeSpectrum(const float* signal, std::size_t length, std::size_t fftSize);

std::size_t NextPowerOfTwo(std::size_t n);
