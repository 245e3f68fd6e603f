#include "common/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace korvane {

std::optional<std::vector<std::string>> readTextLines(const std::string &path, std::string *reason)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason)
            *reason = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n')
            continue;
        lines.emplace_back(all, start, i - start);
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.emplace_back(all, start, std::string::npos);
    return lines;
}

std::optional<std::string> writeTextFile(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string(std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int writeErr = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written)
        return std::string(std::strerror(writeErr));
    if (!closed)
        return std::string(std::strerror(errno));
    return std::nullopt;
}

} // namespace korvane
