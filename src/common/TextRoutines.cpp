/*
 * Small UTF-8 aware text helpers: code-point steps come from Utf8.h, while shownText checks
 * sequences with its own stricter validator so that only well-formed characters pass into
 * messages. The other routines are byte-level edits, comparisons and counts with no shared state.
 */
#include "common/TextRoutines.h"

#include <filesystem>

#include "common/Utf8.h"

namespace korvane {

void replaceFirstChar(std::string &text, std::string_view find, std::string_view replacement)
{
    // An empty find would match at position 0, and an empty replacement has no first character, so
    // both leave the text unchanged.
    if (find.empty() || replacement.empty())
        return;
    const auto pos = text.find(find);
    if (pos == std::string::npos)
        return;
    // Only the one character that starts the match is replaced, not the whole match: for text
    // "a--b", find "--" and replacement "=x", the result is "a=-b".
    text.replace(pos, utf8CharLength(text, pos),
                 replacement.substr(0, utf8CharLength(replacement, 0)));
}

bool Exists(const std::string &filename)
{
    if (filename.empty())
        return false;
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path reads
    // as false, and so does a folder.
    return std::filesystem::is_regular_file(filename, ec);
}

std::string NoDoubleSpaces(std::string &line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        // A space is dropped only when the last kept character is a space, so "a   b" becomes "a
        // b" and a leading run also shrinks to one space.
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
    // Counts code points, not bytes, so a three-byte U+202F counts as one.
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

namespace {

// Length of the valid UTF-8 sequence at text[pos] (2 to 4 bytes), 0 when it is none.
std::size_t validSequence(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (len == 0 || pos + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    // These lead bytes allow a narrower range for their second byte, which rejects overlong forms,
    // UTF-16 surrogates and code points above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0; // overlong, surrogate or beyond U+10FFFF
    return len;
}

} // namespace

std::string shownText(std::string_view text, std::size_t maxChars, bool *cut)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t pos = 0, chars = 0;
    // chars counts output characters, so an escaped byte and a whole multi-byte character each use
    // one of maxChars: with maxChars 2, "\x01ab" gives "\x01a" and sets cut.
    for (; pos < text.size() && chars < maxChars; ++chars) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(text[pos++]);
        } else if (c == '\t') {
            out += "\\t";
            ++pos;
        } else if (const std::size_t len = c >= 0x80 ? validSequence(text, pos) : 0; len > 0) {
            out.append(text.substr(pos, len));
            pos += len;
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
            ++pos;
        }
    }
    if (cut)
        *cut = pos < text.size();
    return out;
}

bool endsWithNoCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    for (std::size_t k = 0; k < ending.size(); ++k) {
        const char c = text[text.size() - ending.size() + k];
        // Only the text side is folded to lower case, so an ending containing capitals never
        // matches.
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[k])
            return false;
    }
    return true;
}

std::string withEnding(const std::string &path, std::string_view ending)
{
    // "plot.PNG" stays as it is; "plot" becomes "plot.png".
    return endsWithNoCase(path, ending) ? path : path + std::string(ending);
}

std::string fileSafeName(const std::string &name)
{
    std::string out = name;
    // The loop works per byte, so each byte of a multi-byte character becomes its own '_': "é"
    // gives "__".
    for (char &c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    // Replacing a leading '.' keeps the result from naming a hidden file: ".dat" gives "_dat".
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    return out.empty() ? std::string("_") : out;
}

} // namespace korvane
