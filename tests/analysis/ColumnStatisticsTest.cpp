// Column statistics on synthetic solver output with known truth, 100 replicates of each kind of
// signal with fixed seeds: AR(1) noise about a known mean, exponential start-up transients,
// periodic signals whose period does not divide the run, a linear drift of 2 % over the run and
// a zero-mean oscillation judged on its scale. Then the edges: too short, not a number,
// blowing up, an uneven time step, the user's cut and scale, a constant column, and the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/ColumnStatistics.h"

using namespace korvane::analysis;

namespace {

constexpr int kReplicates = 100;
constexpr std::size_t kRows = 10000;

// Standard normal numbers, drawn once: replicate r of every signal filters row block r of them.
const std::vector<double> &normals()
{
    static const std::vector<double> z = [] {
        std::mt19937 random(7);
        std::normal_distribution<double> normal(0, 1);
        std::vector<double> v(kReplicates * kRows);
        for (double &x : v)
            x = normal(random);
        return v;
    }();
    return z;
}

// AR(1) noise with standard deviation sigma, started in its stationary state, from the normals of
// replicate r.
std::vector<double> ar1(int r, std::size_t n, double phi, double sigma)
{
    const double *z = normals().data() + static_cast<std::size_t>(r) * kRows;
    std::vector<double> e(n);
    e[0] = sigma * z[0];
    const double innovation = sigma * std::sqrt(1 - phi * phi);
    for (std::size_t i = 1; i < n; ++i)
        e[i] = phi * e[i - 1] + innovation * z[i];
    return e;
}

struct Signal {
    std::string name;
    double mean;                   // the true mean of the stationary part
    std::function<double(std::size_t, double)> shape;  // the value less the noise at row i, phase
    double phi, sigma;             // the noise
    std::size_t rows = kRows;
    double scale = 0;              // the user's scale (0: none)
    double period = 0;             // the true period (0: none)
};

struct Tally {
    int settled = 0;  // stable or oscillating: where a stop rule could stop
    int covered = 0;  // of those, the interval covers the true mean
    int known = 0, periodWithinBin = 0;
    std::map<StatState, int> states;
    std::vector<double> nEffRatios;  // n_eff / (kept (1 - phi) / (1 + phi))
};

Tally run(const Signal &signal, unsigned seed)
{
    Tally t;
    std::mt19937 random(seed);
    for (int rep = 0; rep < kReplicates; ++rep) {
        std::vector<double> x = ar1(rep, signal.rows, signal.phi, signal.sigma);
        const double phase = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += signal.mean + signal.shape(i, phase);
        StatisticsOptions options;
        if (signal.scale > 0)
            options.scale = signal.scale;
        const ColumnStatistics s = columnStatistics(x, {}, options);
        ++t.states[s.state];
        if (s.state == StatState::Stable || s.state == StatState::Oscillating) {
            ++t.settled;
            if (std::abs(s.mean - signal.mean) <= s.halfWidth)
                ++t.covered;
        }
        if (meanKnownWithin(s, 0.01))
            ++t.known;
        if (signal.period > 0 && std::abs(s.frequency - 1 / signal.period) <= s.frequencyBin)
            ++t.periodWithinBin;
        const double expected = static_cast<double>(s.keptRows) * (1 - signal.phi) / (1 + signal.phi);
        t.nEffRatios.push_back(s.nEff / expected);
    }
    return t;
}

int count(const Tally &t, StatState state)
{
    const auto it = t.states.find(state);
    return it == t.states.end() ? 0 : it->second;
}

// "stable 93, drifting 7": the states of the replicates, for the failure messages.
std::string statesText(const Tally &t)
{
    std::string text;
    ColumnStatistics s;
    for (const auto &[state, n] : t.states) {
        s.state = state;
        text += (text.empty() ? "" : ", ") + stateText(s).substr(0, stateText(s).find(" (")) + " " +
                std::to_string(n);
    }
    return text;
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

auto none = [](std::size_t, double) { return 0.0; };

// A sine of amplitude a and period p, its phase drawn for each replicate.
auto sine(double a, double p)
{
    return [a, p](std::size_t i, double phase) {
        return a * std::sin(2 * std::numbers::pi * static_cast<double>(i) / p + phase);
    };
}

} // namespace

// Stationary noise and noise after a start-up transient: the interval covers the true mean in at
// least 90 % of the replicates, the state is stable, and n_eff of the AR(1) noise is n (1 - phi) /
// (1 + phi) within 15 % (the median replicate; n is far beyond 20 correlation times).
TEST(ColumnStatistics, StationaryNoiseIntervalCoversTheMeanAndNEffMatchesAr1)
{
    const auto transient = [](double a, double tau) {
        return [a, tau](std::size_t i, double) {
            return a * std::exp(-static_cast<double>(i) / tau);
        };
    };
    const std::vector<Signal> signals = {
        {"AR(1) 0.5", 0.32, none, 0.5, 0.01},
        {"AR(1) 0.8", -1.5, none, 0.8, 0.03},
        {"AR(1) 0.95", 100, none, 0.95, 2},
        {"transient 200", 0.32, transient(0.1, 200), 0.9, 0.005},
        {"transient 500", 0.32, transient(-0.3, 500), 0.8, 0.01},
    };
    unsigned seed = 11;
    for (const Signal &signal : signals) {
        SCOPED_TRACE(signal.name);
        const Tally t = run(signal, seed++);
        SCOPED_TRACE(statesText(t));
        EXPECT_GE(t.covered, 0.9 * t.settled);
        EXPECT_GE(count(t, StatState::Stable), 90);
        EXPECT_NEAR(median(t.nEffRatios), 1.0, 0.15);
    }
}

// Periodic signals whose period does not divide the run, on noise: oscillating, the period within
// one frequency bin, the interval covers the mean and the mean counts as known within 1 %; the
// zero-mean oscillation counts as known on its scale.
TEST(ColumnStatistics, PeriodicSignalsOscillateWithTheirPeriodAndAKnownMean)
{
    const std::vector<Signal> signals = {
        {"period 37", 0.5, sine(0.025, 37), 0.5, 0.005, kRows, 0, 37},
        {"period 75.3", 0.5, sine(0.025, 75.3), 0.8, 0.01, kRows, 0, 75.3},
        {"period 412.7", 1.2, sine(0.1, 412.7), 0.9, 0.02, kRows, 0, 412.7},
        {"zero mean", 0, sine(0.05, 37), 0.7, 0.01, kRows, 0.5, 37},
    };
    unsigned seed = 101;
    for (const Signal &signal : signals) {
        SCOPED_TRACE(signal.name);
        const Tally t = run(signal, seed++);
        SCOPED_TRACE(statesText(t));
        EXPECT_GE(count(t, StatState::Oscillating), 95);
        EXPECT_GE(t.periodWithinBin, 95);
        EXPECT_GE(t.covered, 0.9 * t.settled);
        EXPECT_GE(t.known, 95);
    }
}

// A drift of 2 % over the run reads "drifting", and its mean never counts as known.
TEST(ColumnStatistics, SlowDriftReadsDrifting)
{
    const auto drift = [](double mean, double total) {
        return [mean, total](std::size_t i, double) {
            return mean * total * static_cast<double>(i) / static_cast<double>(kRows);
        };
    };
    const std::vector<Signal> signals = {
        {"quiet", 0.32, drift(0.32, 0.02), 0.5, 0.0005},
        {"noisy, falling", -1.5, drift(-1.5, -0.02), 0.9, 0.015},
    };
    unsigned seed = 201;
    for (const Signal &signal : signals) {
        SCOPED_TRACE(signal.name);
        const Tally t = run(signal, seed++);
        SCOPED_TRACE(statesText(t));
        EXPECT_GE(count(t, StatState::Drifting), 95);
        EXPECT_EQ(t.known, 0);
    }
}

// While the start-up transient is still above a quarter of the tolerance (1 %) at the last row,
// the mean never counts as known.
TEST(ColumnStatistics, NoKnownMeanWhileTheTransientLasts)
{
    for (const std::size_t rows : {2000, 3000, 4000}) {
        SCOPED_TRACE(rows);
        const Signal signal{"transient", 0.32,
                            [](std::size_t i, double) {
                                return 0.2 * 0.32 * std::exp(-static_cast<double>(i) / 1000);
                            },
                            0.9, 0.0032, rows};
        ASSERT_GT(0.2 * std::exp(-static_cast<double>(rows) / 1000), 0.01 / 4);
        const Tally t = run(signal, 301);
        SCOPED_TRACE(statesText(t));
        EXPECT_EQ(t.known, 0);
    }
}

TEST(ColumnStatistics, Edges)
{
    std::vector<double> noise = ar1(0, 3000, 0.5, 0.01);
    for (double &v : noise)
        v += 1;

    const auto shortRun = columnStatistics(std::span(noise).first(60), {});
    EXPECT_EQ(shortRun.state, StatState::TooShort);
    EXPECT_EQ(stateText(shortRun), "too short");
    EXPECT_EQ(reasonText(shortRun), "60 rows: at least 100 are needed");

    std::vector<double> nan = noise;
    nan[300] = std::numeric_limits<double>::quiet_NaN();
    const auto notANumber = columnStatistics(nan, {});
    EXPECT_EQ(notANumber.state, StatState::Diverging);
    EXPECT_EQ(notANumber.badRow, 300u);
    EXPECT_EQ(reasonText(notANumber), "row 300 holds a value that is not a finite number");

    std::vector<double> blowUp = noise;
    for (std::size_t i = 2700; i < blowUp.size(); ++i)
        blowUp[i] *= std::exp(static_cast<double>(i - 2700) / 50);
    const auto growing = columnStatistics(blowUp, {});
    EXPECT_EQ(growing.state, StatState::Diverging);
    EXPECT_EQ(growing.cause, StatCause::Growing);

    // The user's cut and scale.
    StatisticsOptions options;
    options.from = 1000;
    options.scale = 2;
    const auto user = columnStatistics(noise, {}, options);
    EXPECT_EQ(user.cutRow, 1000u);
    EXPECT_TRUE(user.userCut);
    EXPECT_EQ(user.keptRows, 2000u);
    EXPECT_EQ(user.scale, 2);
    options.from = 2990;
    EXPECT_EQ(columnStatistics(noise, {}, options).state, StatState::TooShort);

    // A constant column: stable, known exactly; an all-zero one has no scale of its own.
    const std::vector<double> constant(500, 0.25), zero(500, 0.0);
    const auto flat = columnStatistics(constant, {});
    EXPECT_EQ(flat.state, StatState::Stable);
    EXPECT_EQ(flat.mean, 0.25);
    EXPECT_EQ(flat.halfWidth, 0);
    EXPECT_TRUE(meanKnownWithin(flat, 0.001));
    EXPECT_FALSE(meanKnownWithin(columnStatistics(zero, {}), 0.01));
}

// Times that crowd where the value is high: the mean and the period are those in time, not in rows.
TEST(ColumnStatistics, UnevenTimeStepWeighsTime)
{
    std::vector<double> times, values;
    for (double t = 0; t < 2000;) {
        const double v = 0.3 + 0.1 * std::sin(2 * std::numbers::pi * t / 10);
        times.push_back(t);
        values.push_back(v);
        t += v > 0.3 ? 0.05 : 0.5;
    }
    const auto s = columnStatistics(values, times);
    EXPECT_TRUE(s.timeWeighted);
    EXPECT_NEAR(s.mean, 0.3, 0.002);
    EXPECT_EQ(s.state, StatState::Oscillating);
    EXPECT_NEAR(s.period, 10, 0.05);
    EXPECT_NEAR(s.frequency, 0.1, s.frequencyBin);
}

TEST(ColumnStatistics, StateTexts)
{
    ColumnStatistics s;
    s.state = StatState::Oscillating;
    s.period = 37.02134;
    EXPECT_EQ(stateText(s), "oscillating (period 37.02)");
    s.state = StatState::Drifting;
    s.driftPer1000 = 0.1234;
    EXPECT_EQ(stateText(s), "drifting (0.12 %/1000 it)");
    s.state = StatState::Transient;
    EXPECT_EQ(stateText(s), "transient");
    s.state = StatState::Stable;
    EXPECT_EQ(stateText(s), "stable");
}
