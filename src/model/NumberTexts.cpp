#include "model/NumberTexts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/Locale.h"

namespace korvane::model {
namespace {

// A non-negative finite number at 15 significant digits: digit[0] stands at 10^exp, trailing
// zeros dropped; count 0 for zero.
struct Digits15 {
    char digit[16] = {};
    int count = 0;
    int exp = 0;
};

Digits15 digits15(double a)
{
    Digits15 d;
    if (a == 0)
        return d;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    // buf holds d.dddddddddddddde[+-]xx
    d.digit[0] = buf[0];
    for (int i = 1; i < 15; ++i)
        d.digit[i] = buf[i + 1];
    d.count = 15;
    while (d.count > 1 && d.digit[d.count - 1] == '0')
        --d.count;
    const char *e = buf + 17;
    const bool minus = *e == '-';
    int value = 0;
    std::from_chars(e + 1, res.ptr, value);
    d.exp = minus ? -value : value;
    return d;
}

// The significant digit positions of the plain text: every digit from the first non-zero one
// on, the zeros of the integer part included ("950." has three).
int significantPositions(const Digits15 &d)
{
    if (d.count == 0)
        return 0;
    return d.exp >= 0 ? std::max(d.exp + 1, d.count) : d.count;
}

uint64_t pow10(int n)
{
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// |x| rounded to n significant digits. Either the plain text had fewer than n significant
// positions and stays as it is (whole), or the value is kept * 10^nthPower with n kept digits.
struct Rounded {
    bool whole = true;
    Digits15 text;
    uint64_t kept = 0;
    int nthPower = 0;
};

Rounded roundSig(double a, int n)
{
    Rounded r;
    r.text = digits15(a);
    if (significantPositions(r.text) < n)
        return r;
    r.whole = false;
    uint64_t kept = 0;
    for (int i = 0; i < n; ++i)
        kept = kept * 10 + static_cast<uint64_t>(i < r.text.count ? r.text.digit[i] - '0' : 0);
    int first = r.text.exp;
    if (n < r.text.count && r.text.digit[n] >= '5') {
        ++kept;
        if (kept == pow10(n)) { // all kept digits were 9: 1 and zeros, one place higher
            kept = pow10(n - 1);
            ++first;
        }
    }
    r.kept = kept;
    r.nthPower = first - n + 1;
    return r;
}

std::string plainText(const Digits15 &d, const std::string &sep)
{
    if (d.count == 0)
        return "0" + sep;
    std::string out;
    if (d.exp >= 0) {
        for (int i = 0; i <= d.exp; ++i)
            out.push_back(i < d.count ? d.digit[i] : '0');
        out += sep;
        for (int i = d.exp + 1; i < d.count; ++i)
            out.push_back(d.digit[i]);
    } else {
        out = "0" + sep + std::string(static_cast<std::size_t>(-d.exp - 1), '0');
        out.append(d.digit, static_cast<std::size_t>(d.count));
    }
    return out;
}

std::string roundSigText(double x, int n)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-Inf" : "Inf";
    const std::string sep = getDecimalSep();
    const Rounded r = roundSig(std::fabs(x), n);
    std::string out = x < 0 ? "-" : "";
    if (r.whole) {
        out += plainText(r.text, sep);
    } else if (r.nthPower >= 0) {
        // The last kept digit lies before the separator: an integer without separator.
        out += std::to_string(r.kept) + std::string(static_cast<std::size_t>(r.nthPower), '0');
    } else {
        const std::string kept = std::to_string(r.kept);
        const int first = r.nthPower + n - 1;
        if (first >= 0)
            out += kept.substr(0, static_cast<std::size_t>(first + 1)) + sep +
                   kept.substr(static_cast<std::size_t>(first + 1));
        else
            out += "0" + sep + std::string(static_cast<std::size_t>(-first - 1), '0') + kept;
    }
    return out;
}

// An exact decimal: (negative ? -1 : 1) * mantissa * 10^exp.
struct Decimal {
    bool negative = false;
    uint64_t mantissa = 0;
    int exp = 0;
};

int digitCount(uint64_t m)
{
    int n = 0;
    for (; m; m /= 10)
        ++n;
    return n;
}

int compareMagnitude(const Decimal &a, const Decimal &b)
{
    if (a.mantissa == 0 || b.mantissa == 0)
        return (a.mantissa != 0) - (b.mantissa != 0);
    const int da = digitCount(a.mantissa), db = digitCount(b.mantissa);
    if (da + a.exp != db + b.exp)
        return da + a.exp < db + b.exp ? -1 : 1;
    // Same leading place: line both up to the longer digit string (at most 15 digits each).
    const uint64_t ma = a.mantissa * pow10(std::max(0, db - da));
    const uint64_t mb = b.mantissa * pow10(std::max(0, da - db));
    return ma < mb ? -1 : ma > mb;
}

int compare(const Decimal &a, const Decimal &b)
{
    const bool na = a.negative && a.mantissa != 0, nb = b.negative && b.mantissa != 0;
    if (na != nb)
        return na ? -1 : 1;
    const int m = compareMagnitude(a, b);
    return na ? -m : m;
}

Decimal fromDigits(const Digits15 &d, bool negative)
{
    Decimal v;
    v.negative = negative;
    for (int i = 0; i < d.count; ++i)
        v.mantissa = v.mantissa * 10 + static_cast<uint64_t>(d.digit[i] - '0');
    v.exp = d.exp - d.count + 1;
    return v;
}

// The value that RoundSig2 writes for a finite x.
Decimal roundedValue(double x)
{
    const Rounded r = roundSig(std::fabs(x), 2);
    if (r.whole)
        return fromDigits(r.text, x < 0);
    return Decimal{x < 0, r.kept, r.nthPower};
}

// Whether the limit percent / 100 (at 15 digits) lies below the rounded value of rel.
bool limitBelow(double percent, double rel)
{
    const double limit = percent / 100;
    if (std::isnan(limit) || std::isnan(rel))
        return false;
    if (std::isinf(limit) || std::isinf(rel))
        return limit < rel;
    return compare(fromDigits(digits15(std::fabs(limit)), limit < 0), roundedValue(rel)) < 0;
}

// Doubles mapped onto unsigned integers in the order of their values.
uint64_t orderKey(double x)
{
    const auto u = std::bit_cast<uint64_t>(x);
    constexpr uint64_t sign = uint64_t{1} << 63;
    return (u & sign) ? ~u : (u | sign);
}

double fromOrderKey(uint64_t k)
{
    constexpr uint64_t sign = uint64_t{1} << 63;
    return std::bit_cast<double>((k & sign) ? (k & ~sign) : ~k);
}

// The smallest rel for which the limit lies below the rounded rel; NaN when there is none.
double thresholdOf(double percent)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (!limitBelow(percent, inf))
        return std::numeric_limits<double>::quiet_NaN();
    if (limitBelow(percent, -inf))
        return -inf;
    uint64_t below = orderKey(-inf), from = orderKey(inf);
    while (from - below > 1) {
        const uint64_t mid = below + (from - below) / 2;
        (limitBelow(percent, fromOrderKey(mid)) ? from : below) = mid;
    }
    return fromOrderKey(from);
}

} // namespace

std::string RoundSig2(double x) { return roundSigText(x, 2); }
std::string RoundSig4(double x) { return roundSigText(x, 4); }

std::string ValueText4(double x)
{
    std::string t = RoundSig4(x);
    if (!std::isfinite(x))
        return t;
    const int digits = static_cast<int>(std::count_if(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
    }));
    if (digits < 4)
        t.append(static_cast<std::size_t>(4 - digits), '0');
    return t;
}

int16_t StableBand(double rel, const RangePercents &percents)
{
    if (std::isnan(rel))
        return kOutsideBands;
    for (int i = kRanges - 1; i >= 0; --i)
        if (limitBelow(percents[static_cast<std::size_t>(i)], rel))
            return static_cast<int16_t>(i + 1);
    return 0;
}

BandLimits::BandLimits(const RangePercents &percents)
{
    for (std::size_t i = 0; i < from_.size(); ++i)
        from_[i] = thresholdOf(percents[i]);
}

} // namespace korvane::model
