/*
 * One process-wide separator source, kept in a function-local static, answers every getter call.
 * ScopedSeparators saves that source and installs a lambda that returns fixed separators, then
 * puts the saved source back on destruction.
 */
#include "common/Locale.h"

#include <utility>

namespace korvane {
namespace {
SeparatorSource &source()
{
    static SeparatorSource s;
    return s;
}
} // namespace

void setSeparatorSource(SeparatorSource s) { source() = std::move(s); }

static NumberSeparators current()
{
    return source() ? source()() : NumberSeparators{};
}

std::string getDecimalSep() { return current().decimal; }
std::string getThousandsSep() { return current().thousands; }

ScopedSeparators::ScopedSeparators(std::string decimal, std::string thousands)
    : previous_(source())
{
    NumberSeparators fixed{std::move(decimal), std::move(thousands)};
    setSeparatorSource([fixed] { return fixed; });
}

// Nested scopes must end in reverse order, or an outer object would restore a source that is no
// longer current.
ScopedSeparators::~ScopedSeparators() { setSeparatorSource(std::move(previous_)); }

} // namespace korvane
