// A least-squares fit of the harmonics for short tones, a windowed spectrum for long ones.
#include "tests/support/tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Solves the normal equations a x = b (a symmetric positive definite, n x n) by Cholesky.
std::vector<double> SolveSymmetric(std::vector<double> a, std::vector<double> b, int n) {
  // The factor overwrites the lower triangle of a, column by column, each column built from the
  // finished ones to its left. The upper triangle keeps its original values.
  for (int j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (int k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
    // Rounding can leave a nearly dependent column with a zero or negative pivot; the floor keeps
    // the square root real and the divisions below finite.
    d = std::sqrt(std::max(d, 1e-300));
    a[j * n + j] = d;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / d;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < i; ++k) b[i] -= a[i * n + k] * b[k];
    b[i] /= a[i * n + i];
  }
  // The second pass needs the transposed factor, so the indices are swapped: a[i * n + k] would
  // read the untouched upper triangle.
  for (int i = n - 1; i >= 0; --i) {
    for (int k = i + 1; k < n; ++k) b[i] -= a[k * n + i] * b[k];
    b[i] /= a[i * n + i];
  }
  return b;
}

// In-place radix-2 transform, so the length must be a power of two. The result is not scaled by
// the length, which cancels out where only ratios of power are taken.
void Fft(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  // Here j runs through i with its bits reversed: for n = 8 it takes 4, 2, 6, 1 and so on.
  // Swapping only when i < j exchanges each pair once.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> t = 1;
      for (std::size_t k = 0; k < len / 2; ++k, t *= w) {
        const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * t;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

double OffHarmonicEnergy_db(const std::vector<double>& samples, double frequency_hz, int rate_hz) {
  const int n = static_cast<int>(samples.size());
  // At exactly half the rate the sine column would be all zeros and the equations singular, hence
  // 0.499 and not 0.5. With 44100 and 1000 Hz this gives 22 harmonics and m = 45. At least one
  // harmonic must fit, as c[1] and c[2] are read below.
  const int harmonics = static_cast<int>(0.499 * rate_hz / frequency_hz);
  const int m = 1 + 2 * harmonics;
  // The basis at sample k: 1, then cos and sin of each harmonic.
  std::vector<double> basis(static_cast<std::size_t>(m) * n);
  for (int k = 0; k < n; ++k) {
    basis[k] = 1;
    for (int h = 1; h <= harmonics; ++h) {
      const double phase = 2 * kPi * h * frequency_hz * k / rate_hz;
      basis[static_cast<std::size_t>(2 * h - 1) * n + k] = std::cos(phase);
      basis[static_cast<std::size_t>(2 * h) * n + k] = std::sin(phase);
    }
  }
  std::vector<double> gram(static_cast<std::size_t>(m) * m), rhs(m);
  for (int i = 0; i < m; ++i) {
    const double* bi = &basis[static_cast<std::size_t>(i) * n];
    for (int k = 0; k < n; ++k) rhs[i] += bi[k] * samples[k];
    for (int j = 0; j <= i; ++j) {
      const double* bj = &basis[static_cast<std::size_t>(j) * n];
      double s = 0;
      for (int k = 0; k < n; ++k) s += bi[k] * bj[k];
      gram[i * m + j] = gram[j * m + i] = s;
    }
  }
  const std::vector<double> c = SolveSymmetric(gram, rhs, m);
  double residual = 0;
  for (int k = 0; k < n; ++k) {
    double fit = 0;
    for (int i = 0; i < m; ++i) fit += c[i] * basis[static_cast<std::size_t>(i) * n + k];
    residual += (samples[k] - fit) * (samples[k] - fit);
  }
  // A cosine of amplitude 3 with a sine of amplitude 4 has mean square 12.5; times n it is an
  // energy, comparable with the summed residual.
  const double fundamental = (c[1] * c[1] + c[2] * c[2]) / 2 * n;
  return 10 * std::log10(std::max(residual, 1e-30) / fundamental);
}

double StrongestOffHarmonic_db(const std::vector<double>& samples, double frequency_hz, int rate_hz,
                               bool oddOnly) {
  std::size_t n = 1;
  while (2 * n <= samples.size()) n *= 2;
  std::vector<std::complex<double>> x(n);
  for (std::size_t k = 0; k < n; ++k) {
    // The window falls to 0.00006 at both ends, so a stretch that cuts a period short does not
    // smear the tone across the spectrum.
    const double t = 2 * kPi * static_cast<double>(k) / static_cast<double>(n - 1);
    const double w =
        0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    x[k] = samples[k] * w;
  }
  Fft(x);
  const double binWidth_hz = static_cast<double>(rate_hz) / static_cast<double>(n);
  const double guard_hz = 6 * binWidth_hz;  // the window's main lobe and a margin
  double fundamental = 0, strongest = 1e-30;
  for (std::size_t b = 1; b < n / 2; ++b) {
    const double f = static_cast<double>(b) * binWidth_hz;
    const double power = std::norm(x[b]);
    const long h = std::lround(f / frequency_hz);
    const bool nearHarmonic =
        h >= 1 && std::abs(f - static_cast<double>(h) * frequency_hz) < guard_hz;
    if (nearHarmonic && h == 1) fundamental = std::max(fundamental, power);
    // With oddOnly, bins near an even harmonic count as strays. Bins up to guard_hz are left out
    // because the constant level leaks into them.
    const bool counted = nearHarmonic && (!oddOnly || h % 2 == 1);
    if (!counted && f > guard_hz) strongest = std::max(strongest, power);
  }
  return 10 * std::log10(strongest / fundamental);
}

std::vector<Step> FindSteps(const std::vector<int16_t>& s, int from, int to) {
  // Entry i - from + 1 holds the change from sample i to i + 1, with one extra entry at each end
  // for the comparisons. Samples from - 1 to to + 1 are read and must exist.
  std::vector<double> d(to - from + 2, 0);
  for (int i = from - 1; i <= to; ++i) d[i - from + 1] = std::abs(s[i + 1] - s[i]);
  const double threshold = 0.4 * *std::max_element(d.begin(), d.end());
  std::vector<Step> steps;
  for (std::size_t i = 1; i + 1 < d.size(); ++i) {
    // The uneven comparisons keep one peak, the last, from a run of equal changes, and none from a
    // flat stretch, where the threshold is 0.
    if (d[i] < threshold || d[i] < d[i - 1] || d[i] <= d[i + 1]) continue;
    const double curve = d[i - 1] - 2 * d[i] + d[i + 1];
    // The vertex of the parabola through three changes: 2, 6, 4 give a curve of -6 and a shift of
    // 1/6 sample to the right.
    const double at = from - 1 + static_cast<double>(i) + 0.5 * (d[i - 1] - d[i + 1]) / curve;
    steps.push_back({at, d[i]});
  }
  return steps;
}

std::vector<double> ToDouble(const int16_t* samples, int count) {
  return std::vector<double>(samples, samples + count);
}
