#pragma once
// Files of the sets and sample function objects: the values of some fields along a line (or at
// points) at one time, written anew at every write time. They are no history over iterations, so
// they are not analysed; these name them, to say so instead of a refusal about something else.
#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::foam {

inline constexpr std::string_view kSampledLineText =
    "a sampled line (values along a line at one time), not a history over iterations";

// "<file>.xy" (the raw set format), or a csv file whose first column is a position along the line
// ("x", "y", "z" or "distance": the csv set format).
bool isSampledLine(const std::filesystem::path &file);

// "<path>: a sampled line (values along a line at one time), not a history over iterations"
std::string sampledLineMessage(const std::string &path);

} // namespace korvane::foam
