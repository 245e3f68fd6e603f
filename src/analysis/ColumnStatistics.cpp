#include "analysis/ColumnStatistics.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

// How the figures are made.
//
// Evenly in time: when the time step varies, the values are resampled at as many evenly spaced
// times as there are rows (linear interpolation), so every figure below weighs each stretch of
// time equally: the mean is the time-weighted mean and the spectrum needs even steps anyway.
//
// The interval of the mean comes from the autocorrelation: the statistical inefficiency
// g = 1 + 2 sum_k (1 - k/n) rho_k, summed with Geyer's initial positive (and monotone) sequence,
// n_eff = n / g and Student's t with n_eff - 1 degrees of freedom. This was chosen over batch
// means because batch means need a batch far longer than the correlation (unknown beforehand)
// and, with the 20-30 such batches a run gives, estimate g to 25-30 % at best, where the
// sequence finds its own cut-off and, on 10 000 rows of AR(1) noise, gives g to about 5 %
// (phi 0.5) to 15 % (phi 0.95); and n_eff, which the user reads, comes out of it directly. For speed the
// autocorrelation is taken of the means of short consecutive blocks (at most 2048 of them): a
// block mean is a coarser view of the same process, and g of the rows is b * var(block means) *
// g(block means) / var(rows) exactly as long as the blocks (b rows) are far shorter than the run.
//
// The transient is cut where MSER (White's marginal standard error rule) on batch means of
// 5 rows, or of one period when the signal oscillates, is least; a least in the second half of
// the rows means that there is no stationary part yet. MSER leaves a tail of the transient about
// as large as the noise of one batch, which may still be far above the interval of the mean: while
// the kept part still settles, the cut moves on by an eighth of it.
//
// The drift is the least-squares slope of the kept part (on block means: the same line at a
// fraction of the cost); its interval takes g of the residuals. It counts only when the means of
// the first and last thirds also differ by more than their combined 95 % interval. A kept part
// whose slope dies away (the second half's slope under half of the first half's) is still
// settling: transient, not drifting.
//
// The period comes from a Welch periodogram (Hann windows, up to 8 segments of up to 2048
// points, each with its line removed) of the kept part, averaged into at most 16384 points; a
// peak counts when it holds 10 % of the power of the fluctuations and stands 10 times above the
// spectrum on either side of it (red noise, strong at low frequencies, has no such peak). The
// peak's frequency is then read from the periodogram of the whole kept part, to a fraction of
// 1 / its length. An oscillating kept part keeps a whole number of periods, and its mean's
// interval and drift come from means over whole periods: a steady oscillation then adds almost
// nothing to them (n_eff, at most the rows, still counts the rows against their whole spread).

namespace korvane::analysis {

std::string figureText(double v, int digits)
{
    if (!std::isfinite(v))
        return "-";
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

namespace {

constexpr std::size_t kMinRows = 100;
constexpr std::size_t kMinKeptRows = 50;
constexpr std::size_t kMserBatch = 5;
constexpr std::size_t kMaxBlocks = 2048;
constexpr std::size_t kMaxSpectrumPoints = 16384;
constexpr std::size_t kMaxSegment = 2048;
constexpr std::size_t kMaxSegments = 8;
constexpr double kPeakShare = 0.10;
constexpr double kPeakProminence = 10;
constexpr double kGrowth = 10;

// ---- Evenly spaced values --------------------------------------------------------------------

struct Even {
    std::vector<double> resampled;
    std::span<const double> u;   // the values at t0 + k h
    double t0 = 0, h = 1;
    bool timeWeighted = false;
    std::span<const double> times;  // the rows' times (empty: the row numbers)

    double timeAt(std::size_t k) const { return t0 + static_cast<double>(k) * h; }
    // The first row at or after time t.
    std::size_t rowAt(double t) const
    {
        if (times.empty())
            return static_cast<std::size_t>(std::max(0.0, std::ceil(t - 1e-9)));
        return static_cast<std::size_t>(
            std::lower_bound(times.begin(), times.end(), t - 1e-9 * std::abs(h)) - times.begin());
    }
    // The sample at or after row r's time.
    std::size_t sampleAt(std::size_t r) const
    {
        if (times.empty())
            return r;
        return static_cast<std::size_t>(std::max(0.0, std::ceil((times[r] - t0) / h - 1e-9)));
    }
};

Even evenly(std::span<const double> values, std::span<const double> times)
{
    Even e;
    e.u = values;
    const std::size_t n = values.size();
    bool usable = times.size() == n && n >= 2;
    for (std::size_t r = 0; usable && r < n; ++r)
        usable = std::isfinite(times[r]) && (r == 0 || times[r] > times[r - 1]);
    if (!usable)
        return e;
    e.times = times;
    e.t0 = times[0];
    e.h = (times[n - 1] - times[0]) / static_cast<double>(n - 1);
    double lo = times[1] - times[0], hi = lo;
    for (std::size_t r = 2; r < n; ++r) {
        lo = std::min(lo, times[r] - times[r - 1]);
        hi = std::max(hi, times[r] - times[r - 1]);
    }
    if (hi - lo <= 1e-3 * e.h)
        return e;
    e.timeWeighted = true;
    e.resampled.resize(n);
    std::size_t r = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = k + 1 == n ? times[n - 1] : e.timeAt(k);
        while (r + 2 < n && times[r + 1] <= t)
            ++r;
        const double w = std::clamp((t - times[r]) / (times[r + 1] - times[r]), 0.0, 1.0);
        e.resampled[k] = values[r] + w * (values[r + 1] - values[r]);
    }
    e.u = e.resampled;
    return e;
}

// ---- Mean, variance and statistical inefficiency ---------------------------------------------

// (The loops over rows run on plain pointers: they are the cost of the statistics.)
double meanOf(std::span<const double> x)
{
    const double *v = x.data();
    double s = 0;
    for (std::size_t i = 0, n = x.size(); i < n; ++i)
        s += v[i];
    return s / static_cast<double>(x.size());
}

struct Spread {
    double variance = 0;   // of the deviations
    double g = 1;          // statistical inefficiency, at least 1 (n_eff at most n)
    double meanVariance = 0;  // the variance of their mean
};

// Geyer's initial monotone positive sequence over the autocovariances of y (deviations).
double sequenceInefficiency(const std::vector<double> &y)
{
    const std::size_t n = y.size();
    const double yMean = meanOf(y);
    const double *v = y.data();
    auto gamma = [&](std::size_t k) {
        double s = 0;
        for (std::size_t j = 0; j + k < n; ++j)
            s += (v[j] - yMean) * (v[j + k] - yMean);
        return s / static_cast<double>(n);
    };
    const double g0 = gamma(0);
    if (!(g0 > 0))
        return 1;
    double sum = -g0, last = std::numeric_limits<double>::infinity();
    // Up to an eighth of the series: a sequence still positive there means no stationary series
    // (a trend), whose g no longer matters.
    for (std::size_t m = 0; 2 * m + 1 < std::max<std::size_t>(n / 8, 4); ++m) {
        double pair = (m == 0 ? g0 : gamma(2 * m)) + gamma(2 * m + 1);
        if (!(pair > 0))
            break;
        pair = std::min(pair, last);
        last = pair;
        sum += 2 * pair;
    }
    return sum / g0;
}

// The spread of n deviations dev(i) (mean about 0). period: the dominant period in samples, or
// 0: the blocks then span a whole number of periods, so that their means keep only what the
// oscillation does not explain (a steady oscillation adds almost nothing to the uncertainty of a
// mean over whole periods).
template <class Deviation>
Spread spreadOf(std::size_t n, Deviation dev, double period = 0)
{
    Spread s;
    if (n < 2)
        return s;
    std::size_t b = (n + kMaxBlocks - 1) / kMaxBlocks;
    if (period > 1)
        b = static_cast<std::size_t>(std::lround(std::ceil(static_cast<double>(b) / period) * period));
    // One pass: the squares and the block sums.
    std::vector<double> blocks(n / b);
    double ss = 0;
    for (std::size_t j = 0, i = 0; i < n; ++j) {
        double sum = 0;
        for (const std::size_t end = std::min(n, i + b); i < end; ++i) {
            const double d = dev(i);
            ss += d * d;
            sum += d;
        }
        if (j < blocks.size())
            blocks[j] = sum / static_cast<double>(b);
    }
    s.variance = ss / static_cast<double>(n - 1);
    if (!(s.variance > 0))
        return s;
    if (blocks.size() < 8) {
        s.g = static_cast<double>(n);
        s.meanVariance = s.variance;
        return s;
    }
    double blockVar = 0;
    const double bm = meanOf(blocks);
    for (double v : blocks)
        blockVar += (v - bm) * (v - bm);
    blockVar /= static_cast<double>(blocks.size());
    const double g = static_cast<double>(b) * blockVar * sequenceInefficiency(blocks) / s.variance;
    s.g = std::clamp(g, 1.0, static_cast<double>(n));
    // Over whole periods an oscillation adds almost nothing to the uncertainty of the mean: g
    // below 1 then stands (the mean is known better than from as many independent rows).
    s.meanVariance = s.variance * (period > 1 ? std::max(g, 1 / static_cast<double>(n)) : s.g) /
                     static_cast<double>(n);
    return s;
}

// ---- Least-squares line ----------------------------------------------------------------------

struct Line {
    double mean = 0, slope = 0, slopeHalfWidth = 0, g = 1, residualVariance = 0;
};

Line lineOf(std::span<const double> x)
{
    Line l;
    const std::size_t n = x.size();
    const double nd = static_cast<double>(n);
    l.mean = meanOf(x);
    const double mid = (nd - 1) / 2;
    const double *v = x.data();
    double sxy = 0;
    for (std::size_t i = 0; i < n; ++i)
        sxy += (static_cast<double>(i) - mid) * (v[i] - l.mean);
    const double sxx = nd * (nd * nd - 1) / 12;
    l.slope = sxx > 0 ? sxy / sxx : 0;
    const double a = l.mean + l.slope * mid, slope = l.slope;
    const Spread r = spreadOf(n, [v, a, slope](std::size_t i) {
        return v[i] - a - slope * static_cast<double>(i);
    });
    l.g = r.g;
    l.residualVariance = r.variance;
    l.slopeHalfWidth = sxx > 0 ? studentT975(std::max(1.0, nd / r.g - 2)) *
                                     std::sqrt(r.variance * r.g / sxx)
                               : 0;
    return l;
}

// The slope dies away: under half of the first half's in the second half, or no longer
// significant there.
std::vector<double> coarseMeans(std::span<const double> x, double period, std::size_t &block);

bool settles(std::span<const double> x, double period = 0)
{
    std::size_t block = 0;
    if (const std::vector<double> means = coarseMeans(x, period, block); block > 0)
        return settles(means);
    const std::size_t half = x.size() / 2;
    if (half < kMinKeptRows / 2)
        return false;
    const Line first = lineOf(x.first(half)), second = lineOf(x.subspan(half));
    const bool firstMoves = std::abs(first.slope) > first.slopeHalfWidth;
    const bool secondMoves = std::abs(second.slope) > second.slopeHalfWidth;
    return std::abs(second.slope) < 0.5 * std::abs(first.slope) || (firstMoves && !secondMoves);
}

struct Drift {
    Line line;
    double firstThird = 0, lastThird = 0, thirdsHalfWidth = 0;
    bool significant = false;
};

// The means of consecutive blocks: of a whole number of periods (at least one) when x oscillates
// (period in samples, > 1), else of as many rows as keep at most kMaxBlocks of them; and the
// block length in samples (0, and no means, when fewer than 8 blocks fit or blocks of one row
// would do).
std::vector<double> coarseMeans(std::span<const double> x, double period, std::size_t &block)
{
    if (period > 1) {
        block = static_cast<std::size_t>(std::lround(period));
        if (x.size() / std::max<std::size_t>(block, 1) < 8 || block < 2) {
            block = 0;
            return {};
        }
        if (x.size() / block > kMaxBlocks)
            block = static_cast<std::size_t>(std::lround(
                std::ceil(static_cast<double>(x.size()) / (kMaxBlocks * period)) * period));
    } else {
        block = (x.size() + kMaxBlocks - 1) / kMaxBlocks;
        if (block < 2) {
            block = 0;
            return {};
        }
    }
    std::vector<double> means(x.size() / block);
    for (std::size_t j = 0; j < means.size(); ++j)
        means[j] = meanOf(x.subspan(j * block, block));
    return means;
}

// The drift of x; of an oscillating x (period in samples), the drift of its period means, where
// the oscillation leaves nothing that a line or the thirds could take for a drift.
// strictness scales the intervals that the slope and the thirds must leave.
Drift driftOf(std::span<const double> x, double period = 0, double strictness = 1);

// A change over x below this share of its size (|mean| or its spread) is no drift, however
// significant: a noise-free signal would otherwise drift on rounding.
constexpr double kLeastDrift = 1e-4;

Drift driftOf(std::span<const double> x, double period, double strictness)
{
    // On the means of blocks (of whole periods for an oscillating x): the line, the thirds and
    // their intervals are those of the rows, at a fraction of the cost.
    Drift d;
    std::size_t block = 0;
    if (const std::vector<double> means = coarseMeans(x, period, block); block > 0) {
        d = driftOf(means, 0, strictness);
        const double b = static_cast<double>(block);
        d.line.slope /= b;
        d.line.slopeHalfWidth /= b;
        return d;
    }
    const double mean = meanOf(x);
    double ss = 0;
    for (std::size_t i = 0, n = x.size(); i < n; ++i)
        ss += (x.data()[i] - mean) * (x.data()[i] - mean);
    const double size = std::max(std::abs(mean), std::sqrt(ss / static_cast<double>(x.size())));
    const double least = kLeastDrift * size / static_cast<double>(x.size());
    d.line = lineOf(x);
    const std::size_t third = x.size() / 3;
    d.firstThird = meanOf(x.first(third));
    d.lastThird = meanOf(x.last(third));
    const double nThird = static_cast<double>(third);
    d.thirdsHalfWidth = studentT975(std::max(1.0, nThird / d.line.g - 1)) *
                        std::sqrt(2 * d.line.residualVariance * d.line.g / nThird);
    d.significant = std::abs(d.line.slope) > strictness * d.line.slopeHalfWidth &&
                    std::abs(d.lastThird - d.firstThird) > strictness * d.thirdsHalfWidth &&
                    std::abs(d.line.slope) > least;
    return d;
}

// ---- Spectrum --------------------------------------------------------------------------------

// In place, radix 2, on separate real and imaginary parts (n a power of 2).
void fft(std::vector<double> &reals, std::vector<double> &imaginaries)
{
    const std::size_t n = reals.size();
    double *re = reals.data(), *im = imaginaries.data();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    thread_local std::vector<double> cosines, sines;
    if (cosines.size() != n / 2) {
        cosines.resize(n / 2);
        sines.resize(n / 2);
        for (std::size_t k = 0; k < n / 2; ++k) {
            const double angle = -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
            cosines[k] = std::cos(angle);
            sines[k] = std::sin(angle);
        }
    }
    const double *cos = cosines.data(), *sin = sines.data();
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t half = len / 2, step = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t k = 0; k < half; ++k) {
                const double c = cos[k * step], sn = sin[k * step];
                const std::size_t p = i + k, q = p + half;
                const double tr = re[q] * c - im[q] * sn, ti = re[q] * sn + im[q] * c;
                re[q] = re[p] - tr;
                im[q] = im[p] - ti;
                re[p] += tr;
                im[p] += ti;
            }
    }
}

// |DFT|^2 of x with its line removed and a Hann window, zero-padded to m points: bins 0..m/2.
std::vector<double> powerOf(std::span<const double> x, std::size_t m)
{
    const std::size_t n = x.size();
    const double nd = static_cast<double>(n);
    const double mean = meanOf(x), mid = (nd - 1) / 2;
    double sxy = 0;
    for (std::size_t i = 0; i < n; ++i)
        sxy += (static_cast<double>(i) - mid) * (x.data()[i] - mean);
    const double slope = sxy / (nd * (nd * nd - 1) / 12);
    thread_local std::vector<double> hann;
    if (hann.size() != n) {
        hann.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / nd);
    }
    std::vector<double> re(m, 0.0), im(m, 0.0);
    const double *v = x.data(), *w = hann.data();
    double *r = re.data();
    for (std::size_t i = 0; i < n; ++i)
        r[i] = w[i] * (v[i] - mean - slope * (static_cast<double>(i) - mid));
    fft(re, im);
    std::vector<double> p(m / 2 + 1);
    const double *q = im.data();
    for (std::size_t k = 0; k <= m / 2; ++k)
        p[k] = r[k] * r[k] + q[k] * q[k];
    return p;
}

// The peak's offset from bin k by a parabola through the logarithms of its neighbours.
double peakOffset(const std::vector<double> &p, std::size_t k)
{
    const double a = std::log(std::max(p[k - 1], 1e-300)), b = std::log(std::max(p[k], 1e-300)),
                 c = std::log(std::max(p[k + 1], 1e-300));
    const double d = a - 2 * b + c;
    return d < 0 ? std::clamp(0.5 * (a - c) / d, -0.5, 0.5) : 0;
}

struct Peak {
    bool found = false;
    double frequency = 0;   // cycles per sample
    double bin = 0;         // the frequency resolved, cycles per sample
    double share = 0;
};

Peak dominantPeak(std::span<const double> x, bool refine, std::size_t most = kMaxSegments)
{
    Peak peak;
    const std::size_t n = x.size();
    const std::size_t d = (n + kMaxSpectrumPoints - 1) / kMaxSpectrumPoints;
    const std::size_t ny = n / d;
    if (ny < 64)
        return peak;
    std::vector<double> y(ny);
    for (std::size_t j = 0; j < ny; ++j) {
        double s = 0;
        for (std::size_t i = j * d; i < (j + 1) * d; ++i)
            s += x[i];
        y[j] = s / static_cast<double>(d);
    }
    const std::size_t L = std::min(kMaxSegment, std::bit_floor(ny / 4));
    const std::size_t segments =
        std::min(most, std::max<std::size_t>(2, 2 * (ny - L) / L + 1));
    std::vector<double> p(L / 2 + 1, 0.0);
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t start = (ny - L) * s / (segments - 1);
        const auto ps = powerOf(std::span<const double>(y).subspan(start, L), L);
        for (std::size_t k = 0; k < p.size(); ++k)
            p[k] += ps[k];
    }
    double total = 0;
    for (std::size_t k = 1; k < p.size(); ++k)
        total += p[k];
    if (!(total > 0))
        return peak;
    // The peak must stand above the spectrum on both sides (red noise falls from its lowest
    // bins on: no bin of it stands above those below it).
    std::size_t kp = 4;
    for (std::size_t k = 4; k + 4 < p.size(); ++k)
        if (p[k] > p[kp])
            kp = k;
    double inPeak = 0;
    for (std::size_t k = kp - 2; k <= kp + 2; ++k)
        inPeak += p[k];
    auto medianOf = [&](std::size_t lo, std::size_t hi) {
        std::vector<double> bins(p.begin() + static_cast<std::ptrdiff_t>(lo),
                                 p.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
        std::nth_element(bins.begin(), bins.begin() + static_cast<std::ptrdiff_t>(bins.size() / 2), bins.end());
        return bins[bins.size() / 2];
    };
    const double below = medianOf(std::min(std::max<std::size_t>(1, kp / 2), kp - 3), kp - 3);
    const double above = medianOf(kp + 3, std::max(kp + 3, std::min(2 * kp, p.size() - 1)));
    const double background = std::max(below, above);
    peak.share = inPeak / total;
    peak.found = peak.share >= kPeakShare && p[kp] >= kPeakProminence * background;
    const double dd = static_cast<double>(d);
    peak.frequency = (static_cast<double>(kp) + peakOffset(p, kp)) / (static_cast<double>(L) * dd);
    peak.bin = 1 / (static_cast<double>(L) * dd);
    if (!peak.found || !refine)
        return peak;

    // The whole part's periodogram near the segments' peak, on a grid of half its bins (Goertzel
    // sums of the windowed values, line removed), the top read by a parabola.
    const double nyd = static_cast<double>(ny);
    const double mean = meanOf(y), mid = (nyd - 1) / 2;
    double sxy = 0;
    for (std::size_t i = 0; i < ny; ++i)
        sxy += (static_cast<double>(i) - mid) * (y[i] - mean);
    const double slope = sxy / (nyd * (nyd * nyd - 1) / 12);
    std::vector<double> w(ny);
    for (std::size_t i = 0; i < ny; ++i)
        w[i] = (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / nyd)) *
               (y[i] - mean - slope * (static_cast<double>(i) - mid));
    const double centre = peak.frequency * dd;   // cycles per averaged point
    const int reach = static_cast<int>(std::ceil(2 * std::max(1.0, 0.4 * nyd / static_cast<double>(L))));
    std::vector<double> grid(static_cast<std::size_t>(2 * reach + 1));
    for (int j = -reach; j <= reach; ++j) {
        const double f = centre + j * 0.5 / nyd;
        const double c = 2 * std::cos(2 * std::numbers::pi * f);
        double s1 = 0, s2 = 0;
        const double *v = w.data();
        for (std::size_t i = 0; i < ny; ++i) {
            const double s0 = v[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        grid[static_cast<std::size_t>(j + reach)] = s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    const auto best = static_cast<std::size_t>(std::max_element(grid.begin(), grid.end()) - grid.begin());
    if (best > 0 && best + 1 < grid.size()) {
        const double offset = peakOffset(grid, best);
        peak.frequency = (centre + (static_cast<double>(best) - reach + offset) * 0.5 / nyd) / dd;
        peak.bin = 1 / (nyd * dd);
    }
    return peak;
}

// ---- Transient -------------------------------------------------------------------------------

struct Cut {
    std::size_t sample = 0;
    bool late = false;
};

// MSER over batch means, the cut searched up to the last 10 batches (or half of them, as White
// has it, when firstHalf): a least in the second half is late.
Cut mserCut(std::span<const double> u, std::size_t batch, bool firstHalf)
{
    Cut cut;
    const std::size_t k = u.size() / batch;
    if (k < 4)
        return cut;
    const double centre = meanOf(u);
    std::vector<double> z(k);
    for (std::size_t j = 0; j < k; ++j) {
        double s = 0;
        for (std::size_t i = j * batch; i < (j + 1) * batch; ++i)
            s += u[i] - centre;
        z[j] = s / static_cast<double>(batch);
    }
    const std::size_t last = k >= 20 && !firstHalf ? k - 10 : k / 2;
    double s1 = 0, s2 = 0, best = std::numeric_limits<double>::infinity();
    std::size_t bestD = 0;
    for (std::size_t d = k; d-- > 0;) {
        s1 += z[d];
        s2 += z[d] * z[d];
        if (d > last)
            continue;
        const double m = static_cast<double>(k - d);
        const double mser = (s2 - s1 * s1 / m) / (m * m);
        if (mser <= best) {
            best = mser;
            bestD = d;
        }
    }
    cut.sample = bestD * batch;
    cut.late = k >= 20 && bestD > k / 2;
    return cut;
}

// ---- Divergence ------------------------------------------------------------------------------

// The last tenth's largest |value| ten times above the tenths' median of it, and above every
// earlier tenth's: the row where that tenth begins, or none. magnitude: the last tenth's largest
// |value|, or NaN when a value is not a finite number (then never a growth).
std::optional<std::size_t> growth(std::span<const double> x, double &magnitude)
{
    const std::size_t n = x.size();
    std::vector<double> tenth(10, 0.0);
    for (std::size_t k = 0; k < 10; ++k) {
        double t = 0;
        bool finite = true;
        for (std::size_t i = k * n / 10, end = (k + 1) * n / 10; i < end; ++i) {
            const double a = std::abs(x.data()[i]);
            t = std::max(t, a);
            finite &= a <= std::numeric_limits<double>::max();
        }
        tenth[k] = finite ? t : std::numeric_limits<double>::quiet_NaN();
    }
    magnitude = tenth[9];
    for (double t : tenth)
        if (!(t <= std::numeric_limits<double>::max()))
            magnitude = t;
    if (!(magnitude <= std::numeric_limits<double>::max()) || n < 10)
        return std::nullopt;
    std::vector<double> sorted = tenth;
    std::nth_element(sorted.begin(), sorted.begin() + 5, sorted.end());
    const double earlier = *std::max_element(tenth.begin(), tenth.end() - 1);
    if (tenth[9] > kGrowth * sorted[5] && tenth[9] > earlier)
        return 9 * n / 10;
    return std::nullopt;
}

// ---- Texts -----------------------------------------------------------------------------------


std::string fixed(double v, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : figureText(v);
}

std::string driftText(const ColumnStatistics &s)
{
    if (std::isfinite(s.driftPer1000))
        return figureText(s.driftPer1000, 2) + " %/1000 it";
    return figureText(s.slope * 1000, 2) + "/1000 it";
}

std::string driftIntervalText(const ColumnStatistics &s)
{
    if (std::isfinite(s.driftPer1000))
        return figureText(s.driftPer1000, 2) + " ± " + figureText(s.driftHalfWidthPer1000, 2) + " %/1000 it";
    return figureText(s.slope * 1000, 2) + " ± " + figureText(s.slopeHalfWidth * 1000, 2) + "/1000 it";
}

std::string meanText(const ColumnStatistics &s)
{
    return "mean " + meanIntervalText(s) + " (95 %, n_eff " + figureText(std::floor(s.nEff), 15) + ")";
}

} // namespace

double studentT975(double nu)
{
    static constexpr double kTable[] = {12.7062, 4.30265, 3.18245, 2.77645, 2.57058,
                                        2.44691, 2.36462, 2.30600, 2.26216, 2.22814};
    nu = std::max(nu, 1.0);
    if (nu < 10) {
        const auto i = static_cast<std::size_t>(nu);
        const double w = nu - static_cast<double>(i);
        return kTable[i - 1] + w * (kTable[i] - kTable[i - 1]);
    }
    // Cornish-Fisher expansion about the normal quantile.
    const double z = 1.959963984540054, z2 = z * z;
    const double g1 = (z2 + 1) * z / 4;
    const double g2 = ((5 * z2 + 16) * z2 + 3) * z / 96;
    const double g3 = (((3 * z2 + 19) * z2 + 17) * z2 - 15) * z / 384;
    const double g4 = ((((79 * z2 + 776) * z2 + 1482) * z2 - 1920) * z2 - 945) * z / 92160;
    return z + g1 / nu + g2 / (nu * nu) + g3 / (nu * nu * nu) + g4 / (nu * nu * nu * nu);
}

ColumnStatistics columnStatistics(std::span<const double> values, std::span<const double> times,
                                  const StatisticsOptions &options)
{
    ColumnStatistics s;
    const std::size_t n = values.size();
    s.rows = n;
    double magnitude = 0;
    const auto grown = growth(values, magnitude);
    if (!(magnitude <= std::numeric_limits<double>::max())) {   // NaN or infinite somewhere
        const auto bad = std::find_if(values.begin(), values.end(),
                                      [](double v) { return !std::isfinite(v); });
        if (bad != values.end()) {
            s.state = StatState::Diverging;
            s.cause = StatCause::NotANumber;
            s.badRow = static_cast<std::size_t>(bad - values.begin());
            return s;
        }
    }
    if (n < kMinRows) {
        s.state = StatState::TooShort;
        s.cause = StatCause::FewRows;
        return s;
    }
    s.peakMagnitude = magnitude;
    if (const auto row = grown) {
        s.state = StatState::Diverging;
        s.cause = StatCause::Growing;
        s.badRow = *row;
        return s;
    }

    const Even even = evenly(values, times);
    const std::span<const double> u = even.u;
    s.timeWeighted = even.timeWeighted;

    // Where the kept part begins.
    Cut cut;
    bool drifting = false;
    if (options.from) {
        s.userCut = true;
        cut.sample = *options.from < n ? even.sampleAt(*options.from) : n;
    } else {
        const Peak early = dominantPeak(u.subspan(n / 2), false, 4);
        const double earlyPeriod = early.found ? 1 / early.frequency : 0;
        const auto batch = std::max(kMserBatch, static_cast<std::size_t>(std::ceil(earlyPeriod)));
        cut = mserCut(u, batch, false);
        // A least late in the run: spurious when the whole run has no significant drift (a
        // noise-free oscillation); a drift when the second half drifts without settling (its
        // rows are the kept part then); a transient otherwise.
        if (cut.late) {
            const std::span<const double> second = u.subspan(n / 2);
            if (!driftOf(u, earlyPeriod).significant) {
                cut = mserCut(u, batch, true);
            } else if (driftOf(second, earlyPeriod).significant && !settles(second, earlyPeriod)) {
                drifting = true;
                cut.late = false;
                cut.sample = n / 2;
            }
        }
        // MSER leaves a tail of the transient of the order of the noise of a batch, which can
        // still be far above the interval of the mean: while the kept part settles (a slope
        // beyond half its 95 % interval that dies away), the cut moves on.
        while (!cut.late && !drifting) {
            const std::span<const double> rest = u.subspan(cut.sample);
            if (rest.size() < kMinKeptRows || !driftOf(rest, earlyPeriod, 0.5).significant ||
                !settles(rest, earlyPeriod))
                break;
            cut.sample += rest.size() / 8;
            cut.late = cut.sample > n / 2;
        }
    }
    cut.sample = std::min(cut.sample, n);
    std::span<const double> kept = u.subspan(cut.sample);
    s.cutTime = even.timeAt(cut.sample);
    s.cutRow = std::min(n, even.rowAt(s.cutTime));
    s.keptRows = n - s.cutRow;
    if (kept.size() < kMinKeptRows || s.keptRows < kMinKeptRows) {
        s.state = StatState::TooShort;
        s.cause = StatCause::FewKeptRows;
        return s;
    }

    // Period; an oscillating kept part keeps a whole number of periods (its first rows go).
    const Peak peak = dominantPeak(kept, true);
    s.periodShare = peak.share;
    double period = 0;
    if (peak.found) {
        period = 1 / peak.frequency;
        s.periodRows = period;
        s.period = period * even.h;
        s.frequency = peak.frequency / even.h;
        s.frequencyBin = peak.bin / even.h;
        const double periods = std::floor(static_cast<double>(kept.size()) / period);
        const auto whole = static_cast<std::size_t>(std::lround(periods * period));
        if (periods >= 1 && whole <= kept.size()) {
            cut.sample += kept.size() - whole;
            kept = kept.last(whole);
            s.cutTime = even.timeAt(cut.sample);
            s.cutRow = std::min(n, even.rowAt(s.cutTime));
            s.keptRows = n - s.cutRow;
        }
    }

    // Mean and interval.
    const double nk = static_cast<double>(kept.size());
    s.mean = meanOf(kept);
    const double *v = kept.data(), mean = s.mean;
    const Spread spread = spreadOf(kept.size(), [v, mean](std::size_t i) { return v[i] - mean; }, period);
    s.stdDev = std::sqrt(spread.variance);
    s.inefficiency = spread.g;
    s.nEff = nk / spread.g;
    s.halfWidth = studentT975(s.nEff - 1) * std::sqrt(spread.meanVariance);
    s.userScale = options.scale && std::isfinite(*options.scale) && *options.scale > 0;
    s.scale = s.userScale ? *options.scale : std::abs(s.mean);

    // Drift.
    const Drift drift = driftOf(kept, period);
    s.slope = drift.line.slope;
    s.slopeHalfWidth = drift.line.slopeHalfWidth;
    if (s.scale > 0) {
        s.driftPer1000 = 1e5 * s.slope / s.scale;
        s.driftHalfWidthPer1000 = 1e5 * s.slopeHalfWidth / s.scale;
    }
    s.firstThirdMean = drift.firstThird;
    s.lastThirdMean = drift.lastThird;
    s.thirdsHalfWidth = drift.thirdsHalfWidth;

    if (cut.late && !drifting) {
        s.state = StatState::Transient;
        s.cause = StatCause::LateCut;
    } else if (drifting || drift.significant) {
        const bool settling = !drifting && settles(kept, period);
        s.state = settling ? StatState::Transient : StatState::Drifting;
        s.cause = settling ? StatCause::Settling : StatCause::Slope;
    } else if (peak.found) {
        s.state = StatState::Oscillating;
        s.cause = StatCause::Peak;
    } else {
        s.state = StatState::Stable;
        s.cause = StatCause::Steady;
    }
    return s;
}

std::string meanIntervalText(const ColumnStatistics &s)
{
    // The mean to the second significant digit of its half-width.
    if (std::isfinite(s.mean) && s.halfWidth > 0 && std::abs(s.mean) < 1e15) {
        const int decimals = 1 - static_cast<int>(std::floor(std::log10(s.halfWidth)));
        if (decimals >= 0 && decimals <= 17)
            return fixed(s.mean, decimals) + " ± " + fixed(s.halfWidth, decimals);
    }
    return figureText(s.mean) + " ± " + figureText(s.halfWidth, 2);
}

bool meanKnownWithin(const ColumnStatistics &stats, double fraction)
{
    return (stats.state == StatState::Stable || stats.state == StatState::Oscillating) &&
           stats.nEff >= kKnownMinNEff && stats.scale > 0 &&
           stats.halfWidth <= fraction * stats.scale;
}

std::string stateText(const ColumnStatistics &s)
{
    switch (s.state) {
    case StatState::TooShort: return "too short";
    case StatState::Transient: return "transient";
    case StatState::Stable: return "stable";
    case StatState::Oscillating: return "oscillating (period " + figureText(s.period) + ")";
    case StatState::Drifting: return "drifting (" + driftText(s) + ")";
    case StatState::Diverging: return "diverging";
    }
    return {};
}

std::string reasonText(const ColumnStatistics &s)
{
    const std::string rowWord = s.timeWeighted ? "rows (resampled evenly in time)" : "rows";
    switch (s.cause) {
    case StatCause::FewRows:
        return figureText(static_cast<double>(s.rows), 15) + " rows: at least " +
               figureText(static_cast<double>(kMinRows)) + " are needed";
    case StatCause::FewKeptRows:
        return figureText(static_cast<double>(s.keptRows), 15) + " rows from the cut at row " +
               figureText(static_cast<double>(s.cutRow), 15) + ": at least " +
               figureText(static_cast<double>(kMinKeptRows)) + " are needed";
    case StatCause::NotANumber:
        return "row " + figureText(static_cast<double>(s.badRow), 15) +
               " holds a value that is not a finite number";
    case StatCause::Growing:
        return "the magnitude grows: up to " + figureText(s.peakMagnitude) + " from row " +
               figureText(static_cast<double>(s.badRow), 15) +
               ", more than ten times its usual size and above every earlier value";
    case StatCause::LateCut:
        return "the mean is still moving: a stationary part would begin after half of the " +
               rowWord;
    case StatCause::Settling:
        return "the kept part still settles: its slope (" + driftIntervalText(s) +
               ") dies away from its first half to its second";
    case StatCause::Slope:
        return "slope " + driftIntervalText(s) + "; the last third's mean " +
               figureText(s.lastThirdMean) + " differs from the first third's " + figureText(s.firstThirdMean) +
               " by more than " + figureText(s.thirdsHalfWidth, 2) + " (95 %)";
    case StatCause::Peak:
        return "one peak holds " + figureText(100 * s.periodShare, 3) +
               " % of the fluctuations' power: period " + figureText(s.period) + " (" +
               figureText(s.periodRows) + " rows), frequency " + figureText(s.frequency) + "; " + meanText(s) +
               ", drift " + driftIntervalText(s);
    case StatCause::Steady:
        return "no significant drift (" + driftIntervalText(s) + ") and no dominant period; " +
               meanText(s);
    }
    return {};
}

} // namespace korvane::analysis
