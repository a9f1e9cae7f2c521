#pragma once
// A measure of how unlike two patterns look that does not care where a pattern's tiles start:
// their power spectra (the DC term left out) compared by angle, 0 for the same pattern shifted,
// up to 1 for patterns with no frequency in common.

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace scenetest {

// Square images of side n, row-major, values 0 (paper) to 1 (ink).
inline std::vector<double> PowerSpectrum(const std::vector<float>& image, int n) {
    std::vector<double> power(static_cast<std::size_t>(n * n));
    const double step = 2.0 * std::numbers::pi / n;
    // Rows first, then columns: a separable DFT.
    std::vector<std::complex<double>> rows(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y) {
        for (int k = 0; k < n; ++k) {
            std::complex<double> sum;
            for (int x = 0; x < n; ++x) {
                sum += static_cast<double>(image[static_cast<std::size_t>(y * n + x)]) *
                       std::polar(1.0, -step * k * x);
            }
            rows[static_cast<std::size_t>(y * n + k)] = sum;
        }
    }
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            std::complex<double> sum;
            for (int y = 0; y < n; ++y) {
                sum += rows[static_cast<std::size_t>(y * n + k)] * std::polar(1.0, -step * l * y);
            }
            power[static_cast<std::size_t>(l * n + k)] = std::norm(sum);
        }
    }
    power[0] = 0;
    return power;
}

inline double SpectralDistance(const std::vector<float>& a, const std::vector<float>& b, int n) {
    const std::vector<double> pa = PowerSpectrum(a, n);
    const std::vector<double> pb = PowerSpectrum(b, n);
    double dot = 0;
    double na = 0;
    double nb = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        dot += pa[i] * pb[i];
        na += pa[i] * pa[i];
        nb += pb[i] * pb[i];
    }
    if (na <= 0 || nb <= 0) {
        return 1.0;
    }
    return 1.0 - dot / std::sqrt(na * nb);
}

}  // namespace scenetest
