#include "foam/SolverLogLine.h"

#include <cctype>
#include <charconv>

namespace korvane::foam {
namespace {

using Kind = SolverLogLine::Kind;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A number at the front of `s` (blanks before it skipped); `s` moves past it.
bool takeNumber(std::string_view &s, double &value)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    const char *begin = s.data();
    if (!s.empty() && s.front() == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec != std::errc() && ec != std::errc::result_out_of_range)
        return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// The number after the first `key` in `s`; `s` moves past it.
bool numberAfter(std::string_view &s, std::string_view key, double &value)
{
    const std::size_t at = s.find(key);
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
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

// "<solver>:  Solving for F, Initial residual = a, Final residual = b, No Iterations n", also
// with a region before the solver; `head` is what stands before "Solving for ".
SolverLogLine readSolve(std::string_view head, std::string_view rest, SolverLogLine line)
{
    head = trim(head);
    if (head.empty()) {
        for (std::string_view kind : {"fluid region ", "solid region "})
            if (startsWith(rest, kind) && isWord(trim(rest.substr(kind.size())))) {
                line.kind = Kind::RegionStart;
                line.region = trim(rest.substr(kind.size()));
                return line;
            }
    }
    line.kind = Kind::DamagedSolve;
    if (head.empty() || head.back() != ':')
        return line;
    head.remove_suffix(1);
    std::string_view solver = head;
    const std::size_t blank = head.find_first_of(" \t");
    if (blank != std::string_view::npos) {
        line.region = head.substr(0, blank);
        solver = trim(head.substr(blank));
        if (!isWord(line.region) || !isWord(solver))
            return line;
    }
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos || !isWord(trim(rest.substr(0, comma))))
        return line;
    line.name = trim(rest.substr(0, comma));
    rest.remove_prefix(comma);
    const std::size_t initialAt = rest.find("Initial residual =");
    if (initialAt == std::string_view::npos)
        return line;
    rest.remove_prefix(initialAt + 18);
    const int n = takeResidual(rest, line.initial);
    const std::size_t finalAt = rest.find("Final residual =");
    if (n == 0 || finalAt == std::string_view::npos)
        return line;
    rest.remove_prefix(finalAt + 16);
    if (takeResidual(rest, line.final) != n || !numberAfter(rest, "No Iterations", line.iterations) ||
        !nothingLeft(rest))
        return line;
    line.components = n;
    line.kind = solver == "diagonal" ? Kind::DiagonalSolve : Kind::Solve;
    return line;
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

SolverLogLine readPlain(std::string_view s, SolverLogLine line)
{
    double v = 0;
    // First, so that a damaged line holding one is still counted as a solve.
    if (const std::size_t at = s.find("Solving for "); at != std::string_view::npos)
        return readSolve(s.substr(0, at), s.substr(at + 12), line);
    if (startsWith(s, "Time = ")) {
        std::string_view rest = s.substr(7);
        if (takeNumber(rest, v)) {
            rest = trim(rest);
            if (rest.empty() || rest == "s" || rest == "CAD") {
                line.kind = Kind::Time;
                line.value[0] = v;
            }
        }
        return line;
    }
    if (startsWith(s, "ExecutionTime = ")) {
        std::string_view rest = s;
        if (numberAfter(rest, "ExecutionTime =", line.value[0]) && numberAfter(rest, "ClockTime =", line.value[1]))
            line.kind = Kind::Execution;
        return line;
    }
    if (startsWith(s, "deltaT = ")) {
        std::string_view rest = s.substr(9);
        if (takeNumber(rest, line.value[0]) && nothingLeft(rest))
            line.kind = Kind::DeltaT;
        return line;
    }

    std::string_view rest = s;
    if (startsWith(rest, "Region: ")) {
        rest.remove_prefix(8);
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return line;
        line.region = rest.substr(0, blank);
        rest = trim(rest.substr(blank));
    }
    if (startsWith(rest, "Courant Number ")) {
        if (meanMax(rest.substr(15), line))
            line.kind = Kind::Courant;
        return line;
    }
    if (startsWith(rest, "Interface Courant Number ")) {
        if (meanMax(rest.substr(25), line))
            line.kind = Kind::InterfaceCourant;
        return line;
    }
    if (startsWith(rest, "Diffusion Number ")) {
        if (meanMax(rest.substr(17), line))
            line.kind = Kind::Diffusion;
        return line;
    }
    if (startsWith(s, "time step continuity errors")) {
        rest = trim(s.substr(27));
        if (startsWith(rest, "(")) {
            const std::size_t close = rest.find(')');
            if (close == std::string_view::npos)
                return line;
            line.region = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
        }
        if (numberAfter(rest, "sum local =", line.value[0]) && numberAfter(rest, "global =", line.value[1])) {
            line.kind = Kind::Continuity;
            line.hasCumulative = numberAfter(rest, "cumulative =", line.value[2]) && nothingLeft(rest);
        }
        return line;
    }
    if (startsWith(s, "bounding ")) {
        const std::size_t comma = s.find(',');
        if (comma == std::string_view::npos)
            return line;
        line.name = s.substr(9, comma - 9);
        rest = s.substr(comma);
        if (isWord(line.name) && numberAfter(rest, "min:", line.value[0]) &&
            numberAfter(rest, "max:", line.value[1]) && numberAfter(rest, "average:", line.value[2]))
            line.kind = Kind::Bounding;
        return line;
    }
    if (const std::size_t at = s.find(" volume fraction = "); at != std::string_view::npos) {
        line.name = s.substr(0, at);
        rest = s.substr(at);
        const std::size_t open = rest.find("Min(");
        const std::size_t close = rest.find(')', open);
        if (!isWord(line.name) || open == std::string_view::npos || close == std::string_view::npos)
            return line;
        line.text = rest.substr(open + 4, close - open - 4);
        if (numberAfter(rest, "volume fraction =", line.value[0]) && numberAfter(rest, ") =", line.value[1]) &&
            numberAfter(rest, ") =", line.value[2]))
            line.kind = Kind::PhaseFraction;
        return line;
    }
    if (startsWith(s, "Min/max ")) {
        const std::size_t colon = s.find(':');
        if (colon == std::string_view::npos)
            return line;
        line.name = s.substr(8, colon - 8);
        rest = s.substr(colon + 1);
        if (isWord(line.name) && takeNumber(rest, line.value[0]) && takeNumber(rest, line.value[1]) &&
            nothingLeft(rest))
            line.kind = Kind::MinMax;
        return line;
    }
    if (startsWith(s, "PIMPLE: ")) {
        rest = s.substr(8);
        if (startsWith(rest, "iteration ") || startsWith(rest, "Iteration ")) {
            rest.remove_prefix(10);
            if (takeNumber(rest, line.value[0]) && nothingLeft(rest))
                line.kind = Kind::PimpleIteration;
        } else if (startsWith(rest, "not converged") || startsWith(rest, "Not converged")) {
            line.kind = Kind::PimpleNotConverged;
        }
        return line;
    }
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
    return line;
}

} // namespace

SolverLogLine readSolverLogLine(std::string_view s)
{
    s = trim(s);
    // A parallel run's rank: "[3] ".
    if (startsWith(s, "[")) {
        const std::size_t close = s.find(']');
        if (close != std::string_view::npos && close > 1 && close < 8 &&
            s.substr(1, close - 1).find_first_not_of("0123456789") == std::string_view::npos)
            s = trim(s.substr(close + 1));
    }
    SolverLogLine line;
    line.text = s;
    line = readPlain(s, line);
    if (line.kind != Kind::Other || s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return line;
    // openfoam.org's multi-region runner: "<region><blanks><line>".
    const std::size_t blank = s.find_first_of(" \t");
    if (blank == std::string_view::npos || !isWord(s.substr(0, blank)))
        return line;
    SolverLogLine inner = readPlain(trim(s.substr(blank)), line);
    if (!takesRegionPrefix(inner.kind) || !inner.region.empty())
        return line;
    inner.region = s.substr(0, blank);
    return inner;
}

} // namespace korvane::foam
