#pragma once
// Code-point steps over UTF-8 text (separators such as U+202F are one character, three bytes).
#include <cstddef>
#include <string_view>

namespace korvane {

// Byte length of the character that starts at text[pos] (1 for a stray continuation byte).
inline std::size_t utf8CharLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xF0)
        len = 4;
    else if (lead >= 0xE0)
        len = 3;
    else if (lead >= 0xC0)
        len = 2;
    return pos + len <= text.size() ? len : text.size() - pos;
}

inline std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += utf8CharLength(text, i))
        ++count;
    return count;
}

// The text without a UTF-8 byte-order mark at its start (Windows tools write one).
inline std::string_view withoutBom(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
}

} // namespace korvane
