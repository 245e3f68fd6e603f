/*
 * Recognises the files written by the sets and sample function objects, by extension or, for csv,
 * by the first header column, and builds the message that names such a file.
 */
#include "foam/SampledLine.h"

#include <fstream>

namespace korvane::foam {

bool isSampledLine(const std::filesystem::path &file)
{
    const std::filesystem::path extension = file.extension();
    if (extension == ".xy")
        return true;
    std::error_code ec;
    if (extension != ".csv" || !std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    char first[64] = {};
    in.read(first, sizeof first);
    const std::string_view head(first, static_cast<std::size_t>(in.gcount()));
    // The first column ends at the first comma or line end; a head without either is compared
    // whole and matches no axis name.
    const std::string_view column = head.substr(0, head.find_first_of(",\r\n"));
    for (std::string_view axis : {"x", "y", "z", "distance", "\"x\"", "\"y\"", "\"z\"", "\"distance\""})
        if (column == axis)
            return true;
    return false;
}

std::string sampledLineMessage(const std::string &path)
{
    return path + ": " + std::string(kSampledLineText);
}

} // namespace korvane::foam
