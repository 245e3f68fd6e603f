#include "common/TextRoutines.h"

#include <filesystem>

#include "common/Utf8.h"

namespace korvane {

void replaceFirstChar(std::string &text, std::string_view find, std::string_view replacement)
{
    if (find.empty() || replacement.empty())
        return;
    const auto pos = text.find(find);
    if (pos == std::string::npos)
        return;
    text.replace(pos, utf8CharLength(text, pos),
                 replacement.substr(0, utf8CharLength(replacement, 0)));
}

bool Exists(const std::string &filename)
{
    if (filename.empty())
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(filename, ec);
}

std::string NoDoubleSpaces(std::string &line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out.push_back(c);
    }
    line = out;
    return out;
}

int32_t noSpaces(std::string &text)
{
    std::erase(text, ' ');
    return static_cast<int32_t>(utf8Length(text));
}

int32_t CrLfsInThis(std::string_view text)
{
    int32_t count = 0;
    for (auto pos = text.find("\r\n"); pos != std::string_view::npos;
         pos = text.find("\r\n", pos + 1))
        ++count;
    return count;
}

} // namespace korvane
