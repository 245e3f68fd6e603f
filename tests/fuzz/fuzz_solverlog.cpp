// The solver log reader followed: a log read in random pieces (as a running solver writes it, cut
// anywhere, also within a line or a CR LF) gives the same tables, events and counts as a fresh read
// of the whole, both when the pieces are handed to readText and when they are appended to a file
// that is followed with update(). Byte 1 seeds the cuts, byte 2 chooses the line bound (small
// bounds put the skipping of over-long lines in play).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "foam/SolverLogReader.h"

using namespace korvane;
using korvane::foam::LogEvent;
using korvane::foam::LogTable;
using korvane::foam::SolverLogReader;

namespace {

[[noreturn]] void differ(const char *how, const std::string &what)
{
    std::fprintf(stderr, "pieces and whole differ (%s): %s\n", how, what.c_str());
    std::abort();
}

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool same(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

void compare(const SolverLogReader &pieces, const SolverLogReader &whole, const char *how)
{
    if (pieces.isBinary() != whole.isBinary())
        differ(how, "binary");
    if (pieces.hasSolverSteps() != whole.hasSolverSteps() || pieces.steps() != whole.steps())
        differ(how, "steps " + std::to_string(pieces.steps()) + " / " + std::to_string(whole.steps()));
    if (pieces.application() != whole.application())
        differ(how, "application '" + pieces.application() + "' / '" + whole.application() + "'");
    const auto open = pieces.openStepTime(), wholeOpen = whole.openStepTime();
    if (open.has_value() != wholeOpen.has_value() || (open && !same(*open, *wholeOpen)))
        differ(how, "open step");
    const foam::LogCounts &c = pieces.counts(), &w = whole.counts();
    if (c.solves != w.solves || c.diagonal != w.diagonal || c.outsideSteps != w.outsideSteps ||
        c.damaged != w.damaged || c.longLines != w.longLines)
        differ(how, "counts");
    const std::vector<LogTable> a = pieces.tables(), b = whole.tables();
    if (a.size() != b.size())
        differ(how, "number of tables " + std::to_string(a.size()) + " / " + std::to_string(b.size()));
    for (std::size_t t = 0; t < a.size(); ++t) {
        const std::string name = a[t].region + " " + a[t].group;
        if (a[t].region != b[t].region || a[t].group != b[t].group || a[t].columns != b[t].columns)
            differ(how, "table " + name);
        if (!same(a[t].times, b[t].times) || a[t].values.size() != b[t].values.size())
            differ(how, "times of " + name);
        for (std::size_t col = 0; col < a[t].values.size(); ++col)
            if (!same(a[t].values[col], b[t].values[col]))
                differ(how, "column " + a[t].columns[col] + " of " + name);
    }
    const std::vector<LogEvent> &e = pieces.events(), &f = whole.events();
    if (e.size() != f.size())
        differ(how, "number of events " + std::to_string(e.size()) + " / " + std::to_string(f.size()));
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].kind != f[i].kind || e[i].step != f[i].step || !same(e[i].time, f[i].time) ||
            e[i].text != f[i].text || e[i].complete != f[i].complete)
            differ(how, "event " + std::to_string(i) + ": '" + e[i].text + "' / '" + f[i].text + "'");
}

// Where the input is cut: piece lengths from 1 to 64 bytes, with now and then a long piece.
std::vector<std::size_t> cuts(std::size_t size, uint8_t seed)
{
    std::minstd_rand random(seed + 1u);
    std::vector<std::size_t> at;
    for (std::size_t p = 0; p < size;) {
        const std::size_t piece = random() % 8 == 0 ? 1 + random() % 1024 : 1 + random() % 64;
        p = std::min(size, p + piece);
        at.push_back(p);
    }
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const uint8_t seed = fuzz::takeByte(input);
    const uint8_t bound = fuzz::takeByte(input);
    foam::ReadLimits limits;
    if (bound < 128)
        limits.longestLine = 8 + bound;
    const std::vector<std::size_t> at = cuts(input.size(), seed);

    // readText: in pieces and whole.
    SolverLogReader whole("whole.log", limits);
    whole.readText(input);
    SolverLogReader pieces("pieces.log", limits);
    std::size_t from = 0;
    for (const std::size_t to : at) {
        pieces.readText(input.substr(from, to - from));
        from = to;
    }
    compare(pieces, whole, "readText");

    // A file followed as it grows, and the same file read once it is whole.
    SolverLogReader followed(fuzz::inputFile({}), limits);
    followed.update();
    for (const std::size_t to : at) {
        fuzz::inputFile(input.substr(0, to));
        followed.update();
    }
    SolverLogReader fresh(fuzz::inputFile(input), limits);
    fresh.update();
    compare(followed, fresh, "update");
    return 0;
}
