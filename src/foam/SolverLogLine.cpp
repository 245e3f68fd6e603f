/*
 * Turns one log line into a SolverLogLine. readSolverLogLine drops the rank prefix; readPlain
 * tries the fixed phrases in a set order; readSolve takes the linear-solver lines apart. Numbers
 * are read by takeNumber, which tries the exact fast path of fastNumber and falls back to
 * std::from_chars; keys are found with findKey. The views in the result point into the caller's
 * line, so they live only as long as it does. A line that matches nothing, or matches only in
 * part, stays Other, except a damaged "Solving for" line.
 */
#include "foam/SolverLogLine.h"

#include <charconv>
#include <cstdint>

namespace korvane::foam {
namespace {

using Kind = SolverLogLine::Kind;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks go from both ends, and a carriage return from the end as well, so a line of a Windows log
// ("Time = 0.5\r") reads like its Unix twin.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

inline bool startsWith(std::string_view s, std::string_view p) { return s.starts_with(p); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The plain decimal numbers a log is made of ("0.0538101", "-1.98669", "4.72e-005"), read exactly
// as std::from_chars reads them: up to 19 digits and a power of ten whose exact product is rounded
// once. Anything else (more digits, a far exponent, "nan", a damaged exponent) is left to
// from_chars: nullptr.
const char *fastNumber(const char *p, const char *end, double &value)
{
    // Every power here up to 1e22 is exact as a double, as is every mantissa up to 2^53, so the
    // one multiplication or division below rounds once and gives from_chars' answer. For example,
    // "4.72e-005" gives mantissa 472 with exponent -2 - 5 = -7, so 472 / 1e7.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    uint64_t mantissa = 0;
    int digits = 0, exponent = 0;
    // Digits before and after the point go into one integer, and each digit after the point lowers
    // the power of ten by one: "0.0538101" ends with mantissa 538101 and exponent -7.
    for (; p != end && isDigit(*p); ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && isDigit(*p); ++p, ++digits, --exponent)
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
    // No digit at all ("nan", "-", ".") goes to from_chars, and so do more than 19 digits, which
    // could overflow the 64-bit mantissa.
    if (digits == 0 || digits > 19)
        return nullptr;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        const bool down = q != end && *q == '-';
        if (q != end && (*q == '-' || *q == '+'))
            ++q;
        // An "e" with no digits after it is not taken as an exponent here; from_chars then reads
        // the number before it and stops at the "e".
        if (q == end || !isDigit(*q))
            return nullptr;
        int e = 0;
        for (; q != end && isDigit(*q); ++q) {
            // Stops a long run of exponent digits before the int could overflow; any such exponent
            // is far outside ±22 anyway.
            if (e > 1000)
                return nullptr;
            e = e * 10 + (*q - '0');
        }
        exponent += down ? -e : e;
        p = q;
    }
    if (mantissa > (uint64_t{1} << 53) || exponent < -22 || exponent > 22)
        return nullptr;
    double v = static_cast<double>(mantissa);
    v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
    value = negative ? -v : v;
    return p;
}

// A number at the front of `s` (blanks before it skipped); `s` moves past it.
bool takeNumber(std::string_view &s, double &value)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    const char *begin = s.data();
    // std::from_chars takes no leading plus, so the plus is stepped over for both readers; a minus
    // stays for them.
    if (!s.empty() && s.front() == '+')
        ++begin;
    if (const char *end = fastNumber(begin, s.data() + s.size(), value)) {
        s.remove_prefix(static_cast<std::size_t>(end - s.data()));
        return true;
    }
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    // A number too large or too small for a double is still stepped over and counts as read; any
    // other failure leaves `s` untouched and returns false.
    if (ec != std::errc() && ec != std::errc::result_out_of_range)
        return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// The first `key` in `s` (a key begins with neither a comma nor a blank). Most often it stands
// right after the commas and blanks at the front: looked at there first.
std::size_t findKey(std::string_view s, std::string_view key)
{
    // A key never starts with a comma or a blank, so a match right after them is also the first
    // match in `s`, and the quick look gives the same position as s.find.
    std::size_t at = 0;
    while (at < s.size() && (s[at] == ',' || s[at] == ' '))
        ++at;
    if (s.substr(at).starts_with(key))
        return at;
    return s.find(key);
}

// The number after the first `key` in `s`; `s` moves past it.
bool numberAfter(std::string_view &s, std::string_view key, double &value)
{
    const std::size_t at = findKey(s, key);
    if (at == std::string_view::npos)
        return false;
    s.remove_prefix(at + key.size());
    return takeNumber(s, value);
}

// Nothing but blanks (or a comma) left.
bool nothingLeft(std::string_view s) { return trim(s).empty(); }

// A residual: a number, or "(a b c)" of a block-coupled solve (up to 9 components).
int takeResidual(std::string_view &s, std::array<double, 9> &to)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    // A plain number gives 1 component; a return of 0 always means nothing usable was read.
    if (s.empty() || s.front() != '(')
        return takeNumber(s, to[0]) ? 1 : 0;
    s.remove_prefix(1);
    int n = 0;
    while (true) {
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        if (!s.empty() && s.front() == ')') {
            s.remove_prefix(1);
            return n;
        }
        // A tenth component, or anything that is not a number before ")", fails the whole
        // residual; "()" also returns 0.
        if (n == 9 || !takeNumber(s, to[static_cast<std::size_t>(n)]))
            return 0;
        ++n;
    }
}

// A name: letters, digits and . _ - ( ) : as OpenFOAM's words (a field, a region).
bool isWord(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!(isAlpha(c) || isDigit(c) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

// "<solver>:  Solving for F, Initial residual = a, Final residual = b, No Iterations n", also
// with a region before the solver; `head` is what stands before "Solving for ".
void readSolve(std::string_view head, std::string_view rest, SolverLogLine &line)
{
    head = trim(head);
    // An empty head means "Solving for" began the line: "Solving for fluid region heater" is a
    // region's start, not a solve.
    if (head.empty()) {
        for (std::string_view kind : {"fluid region ", "solid region "})
            if (startsWith(rest, kind) && isWord(trim(rest.substr(kind.size())))) {
                line.kind = Kind::RegionStart;
                line.region = trim(rest.substr(kind.size()));
                return;
            }
    }
    // The line stays damaged unless every part below is read, and only then becomes Solve or
    // DiagonalSolve, so a cut-off or garbled line is still counted.
    line.kind = Kind::DamagedSolve;
    if (head.empty() || head.back() != ':')
        return;
    // The head is "<solver>:" or "<region> <solver>:"; "fluid  DILUPBiCGStab:" gives region
    // "fluid" and solver "DILUPBiCGStab".
    head.remove_suffix(1);
    std::string_view solver = head;
    const std::size_t blank = head.find_first_of(" \t");
    if (blank != std::string_view::npos) {
        line.region = head.substr(0, blank);
        solver = trim(head.substr(blank));
        if (!isWord(line.region) || !isWord(solver))
            return;
    }
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos || !isWord(trim(rest.substr(0, comma))))
        return;
    line.name = trim(rest.substr(0, comma));
    rest.remove_prefix(comma);
    const std::size_t initialAt = findKey(rest, "Initial residual =");
    if (initialAt == std::string_view::npos)
        return;
    // 18 and 16 below are the lengths of "Initial residual =" and "Final residual =", so `rest`
    // then starts right at the residual.
    rest.remove_prefix(initialAt + 18);
    const int n = takeResidual(rest, line.initial);
    const std::size_t finalAt = findKey(rest, "Final residual =");
    if (n == 0 || finalAt == std::string_view::npos)
        return;
    rest.remove_prefix(finalAt + 16);
    // The final residual must have as many components as the initial one, and nothing may follow
    // the iteration count: "Ux, Initial residual = 0.1, Final residual = 0.001, No Iterations 3"
    // gives 1 component and 3 iterations.
    if (takeResidual(rest, line.final) != n || !numberAfter(rest, "No Iterations", line.iterations) ||
        !nothingLeft(rest))
        return;
    line.components = n;
    line.kind = solver == "diagonal" ? Kind::DiagonalSolve : Kind::Solve;
    return;
}

// "mean: a max: b" after a Courant or diffusion number's name.
bool meanMax(std::string_view rest, SolverLogLine &line)
{
    return numberAfter(rest, "mean:", line.value[0]) && numberAfter(rest, "max:", line.value[1]) &&
           nothingLeft(rest);
}

// The kinds that a region's prefix (openfoam.org's multi-region runner) may stand before.
bool takesRegionPrefix(Kind kind)
{
    switch (kind) {
    case Kind::Courant: case Kind::InterfaceCourant: case Kind::Diffusion: case Kind::Continuity:
    case Kind::Bounding: case Kind::PhaseFraction: case Kind::MinMax: case Kind::PimpleIteration:
        return true;
    default:
        return false;
    }
}

void readPlain(std::string_view s, SolverLogLine &line)
{
    double v = 0;
    // First, so that a damaged line holding one is still counted as a solve.
    if (const std::size_t at = s.find("Solving for "); at != std::string_view::npos)
        return readSolve(s.substr(0, at), s.substr(at + 12), line);
    // "Time = 0.5", "Time = 0.5s", "Time = 0.5 s" and "Time = 0.5 CAD" all give 0.5; any other
    // text after the number leaves the line Other.
    if (startsWith(s, "Time = ")) {
        std::string_view rest = s.substr(7);
        if (takeNumber(rest, v)) {
            rest = trim(rest);
            if (rest.empty() || rest == "s" || rest == "CAD") {
                line.kind = Kind::Time;
                line.value[0] = v;
            }
        }
        return;
    }
    if (startsWith(s, "ExecutionTime = ")) {
        std::string_view rest = s;
        // Both totals are found by key, so the unit "s" after each and the blanks between them do
        // not matter.
        if (numberAfter(rest, "ExecutionTime =", line.value[0]) && numberAfter(rest, "ClockTime =", line.value[1]))
            line.kind = Kind::Execution;
        return;
    }
    if (startsWith(s, "deltaT = ")) {
        std::string_view rest = s.substr(9);
        if (takeNumber(rest, line.value[0]) && nothingLeft(rest))
            line.kind = Kind::DeltaT;
        return;
    }

    std::string_view rest = s;
    // Only the three Courant-like lines below look past a "Region: <name>" prefix; the tests after
    // them use the whole line `s`.
    if (startsWith(rest, "Region: ")) {
        rest.remove_prefix(8);
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return;
        line.region = rest.substr(0, blank);
        rest = trim(rest.substr(blank));
    }
    if (startsWith(rest, "Courant Number ")) {
        if (meanMax(rest.substr(15), line))
            line.kind = Kind::Courant;
        return;
    }
    if (startsWith(rest, "Interface Courant Number ")) {
        if (meanMax(rest.substr(25), line))
            line.kind = Kind::InterfaceCourant;
        return;
    }
    if (startsWith(rest, "Diffusion Number ")) {
        if (meanMax(rest.substr(17), line))
            line.kind = Kind::Diffusion;
        return;
    }
    if (startsWith(s, "time step continuity errors")) {
        // 27 is the length of "time step continuity errors". A "(region)" may follow it, so
        // "(fluid) : sum local = ..." sets region "fluid".
        rest = trim(s.substr(27));
        if (startsWith(rest, "(")) {
            const std::size_t close = rest.find(')');
            if (close == std::string_view::npos)
                return;
            line.region = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
        }
        if (numberAfter(rest, "sum local =", line.value[0]) && numberAfter(rest, "global =", line.value[1])) {
            line.kind = Kind::Continuity;
            // The line is Continuity with or without the cumulative value; hasCumulative is set
            // only when that value ends the line.
            line.hasCumulative = numberAfter(rest, "cumulative =", line.value[2]) && nothingLeft(rest);
        }
        return;
    }
    if (startsWith(s, "bounding ")) {
        const std::size_t comma = s.find(',');
        if (comma == std::string_view::npos)
            return;
        // The field is everything between "bounding " and the first comma ("k" in "bounding k,
        // min: ..."), and it must be a word.
        line.name = s.substr(9, comma - 9);
        rest = s.substr(comma);
        if (isWord(line.name) && numberAfter(rest, "min:", line.value[0]) &&
            numberAfter(rest, "max:", line.value[1]) && numberAfter(rest, "average:", line.value[2]))
            line.kind = Kind::Bounding;
        return;
    }
    if (const std::size_t at = s.find(" volume fraction = "); at != std::string_view::npos) {
        line.name = s.substr(0, at);
        rest = s.substr(at);
        const std::size_t open = rest.find("Min(");
        const std::size_t close = rest.find(')', open);
        if (!isWord(line.name) || open == std::string_view::npos || close == std::string_view::npos)
            return;
        // `text` now holds the field inside Min(...), such as "alpha.water"; the two ") =" keys
        // then read the Min value and then the Max value.
        line.text = rest.substr(open + 4, close - open - 4);
        if (numberAfter(rest, "volume fraction =", line.value[0]) && numberAfter(rest, ") =", line.value[1]) &&
            numberAfter(rest, ") =", line.value[2]))
            line.kind = Kind::PhaseFraction;
        return;
    }
    if (startsWith(s, "Min/max ")) {
        const std::size_t colon = s.find(':');
        if (colon == std::string_view::npos)
            return;
        // In "Min/max T:300 350" the name is "T", and exactly two numbers must follow the colon.
        line.name = s.substr(8, colon - 8);
        rest = s.substr(colon + 1);
        if (isWord(line.name) && takeNumber(rest, line.value[0]) && takeNumber(rest, line.value[1]) &&
            nothingLeft(rest))
            line.kind = Kind::MinMax;
        return;
    }
    if (startsWith(s, "PIMPLE: ")) {
        rest = s.substr(8);
        if (startsWith(rest, "iteration ") || startsWith(rest, "Iteration ")) {
            // Both spellings are ten characters long, so one prefix length fits both.
            rest.remove_prefix(10);
            if (takeNumber(rest, line.value[0]) && nothingLeft(rest))
                line.kind = Kind::PimpleIteration;
        } else if (startsWith(rest, "not converged") || startsWith(rest, "Not converged")) {
            line.kind = Kind::PimpleNotConverged;
        }
        return;
    }
    // The remaining kinds need only their phrase, since the caller already keeps the whole line in
    // text; a line that mentions trapping is not counted as a floating point exception.
    if (startsWith(s, "SIMPLE solution converged in "))
        line.kind = Kind::SimpleConverged;
    else if (s == "End")
        line.kind = Kind::End;
    else if (startsWith(s, "Finalising parallel run"))
        line.kind = Kind::ParallelEnd;
    else if (startsWith(s, "Exec   :"))
        line.kind = Kind::Banner;
    else if (s.find("--> FOAM FATAL IO ERROR") != std::string_view::npos)
        line.kind = Kind::FatalIoError;
    else if (s.find("--> FOAM FATAL ERROR") != std::string_view::npos)
        line.kind = Kind::FatalError;
    else if (s.find("--> FOAM Warning") != std::string_view::npos)
        line.kind = Kind::Warning;
    else if (startsWith(s, "#0  Foam::error::printStack"))
        line.kind = Kind::StackTrace;
    else if (s.find("Floating point exception") != std::string_view::npos &&
             s.find("trapping") == std::string_view::npos)
        line.kind = Kind::FloatingPoint;
    return;
}

} // namespace

SolverLogLine readSolverLogLine(std::string_view s)
{
    s = trim(s);
    // A parallel run's rank: "[3] ".
    if (startsWith(s, "[")) {
        // The rank must be 1 to 6 digits between brackets, so "[3] " is dropped while "[fluid]" or
        // "[]" stays part of the line.
        const std::size_t close = s.find(']');
        if (close != std::string_view::npos && close > 1 && close < 8 &&
            s.substr(1, close - 1).find_first_not_of("0123456789") == std::string_view::npos)
            s = trim(s.substr(close + 1));
    }
    SolverLogLine line;
    // text is set before readPlain, so every kind, Other included, carries the line without its
    // rank prefix; only PhaseFraction replaces it.
    line.text = s;
    readPlain(s, line);
    // Only an unrecognised line starting with a letter may be "<region> <line>". A "Solving for"
    // line with a region was already taken apart by readSolve through its head.
    if (line.kind != Kind::Other || s.empty() || !isAlpha(s[0]))
        return line;
    // openfoam.org's multi-region runner: "<region><blanks><line>".
    const std::size_t blank = s.find_first_of(" \t");
    if (blank == std::string_view::npos || !isWord(s.substr(0, blank)))
        return line;
    // The try works on a copy, so a failed try leaves the returned line as it was; the copy's text
    // stays the whole line, region included.
    SolverLogLine inner = line;
    readPlain(trim(s.substr(blank)), inner);
    // Only the kinds takesRegionPrefix lists accept the prefix, and only when the rest names no
    // region of its own: "fluid Courant Number mean: 0.1 max: 0.5" becomes Courant in region
    // "fluid".
    if (!takesRegionPrefix(inner.kind) || !inner.region.empty())
        return line;
    inner.region = s.substr(0, blank);
    return inner;
}

} // namespace korvane::foam
