/*
 * Implements the cursor. The constructors read the FoamFile header first, so every later read
 * knows whether lists are ascii or binary and how wide binary labels and scalars are. more() skips
 * blanks and both kinds of comment, and peek, word, label and scalar are built on it. listStart
 * reads a list's count and bracket, and the list readers then branch on binary versus ascii and on
 * '(' versus the uniform '{' form. rawBlock checks binary blocks against the bytes left, uniform
 * lists draw on the uniformLeft_ budget, and every failure goes through fail, which throws
 * FoamReadError with the line reached.
 */
#include "foam/FoamInput.h"

#include "foam/FoamFileData.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace korvane::foam {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A bare word or number stops at any of these; '"' is among them, so a quoted text right after a
// word starts a token of its own.
bool endsWord(char c)
{
    return isSpace(c) || c == ';' || c == '{' || c == '}' || c == '(' || c == ')' || c == '"';
}

// Room for `more` values; growing by at least half, so that many short lists (the faces of a
// patch, one after the other) cost no more than one long one.
template <typename T>
void reserveMore(std::vector<T> &out, std::size_t more)
{
    // Example: with size 10, capacity 12 and 5 more wanted, only 2 slots are free, so capacity
    // becomes max(15, 18) = 18.
    if (out.capacity() - out.size() < more)
        out.reserve(std::max(out.size() + more, out.capacity() + out.capacity() / 2));
}

} // namespace

int componentsOf(std::string_view listType)
{
    const std::size_t open = listType.find('<');
    // A templated name is reduced to its argument: "List<vector>" has '<' at 4 and size 12, so
    // substr(5, 6) gives "vector"; a bare name is matched as it stands.
    if (open != std::string_view::npos && listType.back() == '>')
        listType = listType.substr(open + 1, listType.size() - open - 2);
    if (listType == "scalar" || listType == "sphericalTensor")
        return 1;
    if (listType == "vector")
        return 3;
    if (listType == "symmTensor")
        return 6;
    if (listType == "tensor")
        return 9;
    return 0;
}

FoamInput::FoamInput(std::string_view text, std::string name)
    : text_(text), name_(std::move(name)), uniformLeft_(text.size())
{
    // The header is read at once, so header() is valid before any other call; a text not starting
    // with "FoamFile" keeps the defaults of FoamHeader.
    readHeader();
}

FoamInput::FoamInput(const FoamFileData &file)
    : text_(file.text()), name_(file.path()), file_(&file), uniformLeft_(text_.size())
{
    readHeader();
}

void FoamInput::fail(const std::string &what) const
{
    // The line number lets the user look at the place in the file.
    std::size_t line = 1;
    // setPosition can put pos_ anywhere, so the counted range is clamped to the text's size.
    const std::size_t upTo = pos_ < text_.size() ? pos_ : text_.size();
    if (file_)
        line = file_->lineOf(upTo);
    else
        for (std::size_t i = 0; i < upTo; ++i)
            line += text_[i] == '\n';
    // fail always throws, so callers go on past it as if the check had passed.
    throw FoamReadError("The file '" + name_ + "' is not as OpenFOAM writes it: " + what +
                          " (line " + std::to_string(line) + ").");
}

bool FoamInput::more()
{
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (isSpace(c)) {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            const std::size_t end = text_.find('\n', pos_);
            // A line comment without a final newline ends at the end of the text.
            pos_ = end == std::string_view::npos ? n : end + 1;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            const std::size_t end = text_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? n : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

// Returning 0 at the end lets callers compare with a bracket or ';' and see a mismatch instead of
// reading past the text.
char FoamInput::peek() { return more() ? text_[pos_] : '\0'; }

void FoamInput::expect(char c)
{
    if (peek() != c)
        fail(std::string("'") + c + "' expected" +
             (pos_ < text_.size() ? std::string(", found '") + text_[pos_] + "'" : ", found the end"));
    // peek has skipped blanks and comments, so pos_ stands on the expected character and this
    // takes it.
    ++pos_;
}

std::string_view FoamInput::word()
{
    if (!more())
        fail("a word expected, found the end");
    // A quoted text may hold blanks and brackets; no escapes are handled, the next '"' ends it.
    if (text_[pos_] == '"') {
        const std::size_t end = text_.find('"', pos_ + 1);
        if (end == std::string_view::npos)
            fail("a quoted text is not closed");
        std::string_view w = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return w;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !endsWord(text_[pos_]))
        ++pos_;
    // An empty word means pos_ stands on a delimiter such as ';' or ')'; more() has ruled out the
    // end, so text_[pos_] is valid here.
    if (pos_ == start)
        fail(std::string("a word expected, found '") + text_[pos_] + "'");
    return text_.substr(start, pos_ - start);
}

int64_t FoamInput::label()
{
    // more()'s result is not needed: at the end the range handed to from_chars is empty and the
    // parse fails.
    more();
    int64_t value = 0;
    const char *begin = text_.data() + pos_;
    const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value);
    // The number must be followed by a delimiter or the end, so "12abc" or "1.5" fail instead of
    // yielding 12 or 1.
    if (ec != std::errc() || (end < text_.data() + text_.size() && !endsWord(*end)))
        fail("a whole number expected");
    pos_ += static_cast<std::size_t>(end - begin);
    return value;
}

double FoamInput::scalar()
{
    more();
    double value = 0;
    const char *begin = text_.data() + pos_;
    const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // A value beyond a double's range: as large as a double holds (or 0), never a refusal.
        pos_ += static_cast<std::size_t>(end - begin);
        return value;
    }
    // As in label(), text such as "1.5x" is refused rather than read in part.
    if (ec != std::errc() || (end < text_.data() + text_.size() && !endsWord(*end)))
        fail("a number expected");
    pos_ += static_cast<std::size_t>(end - begin);
    return value;
}

void FoamInput::readHeader()
{
    const std::size_t start = pos_;
    if (!more() || text_.substr(pos_, 8) != "FoamFile") {
        // Without "FoamFile" first, pos_ goes back to where it was, leaving the text untouched for
        // the body's reader.
        pos_ = start;
        return;
    }
    pos_ += 8;
    expect('{');
    while (peek() != '}') {
        if (!more())
            fail("the FoamFile header is not closed");
        // An entry is a key and the words up to ';', joined by single blanks; arch is written
        // quoted, so the ';' inside "LSB;label=32;scalar=64" does not end it.
        const std::string key(word());
        std::string value;
        while (peek() != ';') {
            if (!more() || text_[pos_] == '}')
                fail("the entry '" + key + "' of the FoamFile header has no ';'");
            if (!value.empty())
                value += ' ';
            value += word();
        }
        // Takes the ';' that peek found.
        ++pos_;
        if (key == "format") {
            if (value != "ascii" && value != "binary")
                fail("format '" + value + "' is neither ascii nor binary");
            header_.binary = value == "binary";
        } else if (key == "class") {
            header_.className = value;
        } else if (key == "arch") {
            // "LSB;label=32;scalar=64"
            if (value.find("MSB") != std::string::npos)
                fail("the file was written on a big-endian machine, which is not read here");
            // 32 or 64 give 4 or 8 bytes, a missing key gives the fallback, anything else fails;
            // e.g. "scalar=32" gives 4, so scalars are then read as floats.
            auto bits = [&](const char *what, int fallback) {
                const std::size_t at = value.find(what);
                if (at == std::string::npos)
                    return fallback;
                int b = 0;
                // With no digits after the key, b stays 0 and is refused below.
                std::from_chars(value.data() + at + std::strlen(what), value.data() + value.size(), b);
                if (b != 32 && b != 64)
                    fail("arch names a size of " + std::to_string(b) + " bits");
                return b / 8;
            };
            header_.labelBytes = bits("label=", 4);
            header_.scalarBytes = bits("scalar=", 8);
        }
    }
    // Takes the header's closing '}'.
    ++pos_;
}

char FoamInput::listStart(int64_t &count)
{
    // count stays -1 for an ascii list written without its length, "( a b )".
    count = -1;
    if (peek() != '(') {
        count = label();
        if (count < 0)
            fail("a list of " + std::to_string(count) + " entries");
    }
    const char open = peek();
    // A binary file writes an empty list as its length alone: "nonuniform 0;".
    if (count == 0 && open != '(' && open != '{')
        return '\0';
    if (open != '(' && open != '{')
        fail("a list expected");
    // Binary values are raw bytes that cannot be scanned for a closing bracket, so their count
    // must be known in advance.
    if (count < 0 && header_.binary)
        fail("a list without its length");
    // pos_ then stands just inside the bracket, where the values begin.
    ++pos_;
    return open;
}

void FoamInput::takeUniform(std::size_t count)
{
    // Example: a 100-byte file may hold "50{1}" and "50{2}", but any further non-empty uniform
    // list fails.
    if (count > uniformLeft_)
        fail("a uniform list of " + std::to_string(count) + " entries in a file of " +
             std::to_string(text_.size()) + " bytes");
    uniformLeft_ -= count;
}

const char *FoamInput::rawBlock(std::size_t bytes, char close)
{
    // bytes is compared with what remains instead of being added to pos_, so a huge count cannot
    // wrap around; the pointer returned points into the text itself.
    if (bytes > text_.size() - pos_)
        fail("the file ends inside a list");
    const char *p = text_.data() + pos_;
    pos_ += bytes;
    // The closing bracket must follow the raw bytes directly, with no blank between.
    if (pos_ >= text_.size() || text_[pos_] != close)
        fail(std::string("'") + close + "' expected after a binary list");
    ++pos_;
    return p;
}

void FoamInput::labelList(std::vector<int64_t> &out)
{
    int64_t count = 0;
    const char open = listStart(count);
    if (open == '\0')
        return;
    const auto n = static_cast<std::size_t>(count);
    if (header_.binary) {
        const std::size_t size = static_cast<std::size_t>(header_.labelBytes);
        // A binary "N{...}" holds one raw label, repeated n times.
        if (open == '{') {
            takeUniform(n);
            out.insert(out.end(), n, rawLabel(rawBlock(size, '}')));
            return;
        }
        // Dividing instead of multiplying keeps n * size from overflowing; e.g. 100 bytes left and
        // 8-byte labels allow at most 12 values.
        if (n > (text_.size() - pos_) / size)
            fail("the file ends inside a list");
        const char *p = rawBlock(n * size, ')');
        // Values are appended after what out already holds, so several lists can be gathered into
        // one vector.
        const std::size_t at = out.size();
        out.resize(at + n);
        for (std::size_t i = 0; i < n; ++i)
            out[at + i] = rawLabel(p + i * size);
        return;
    }
    if (open == '{') {
        takeUniform(n);
        const int64_t v = label();
        expect('}');
        out.insert(out.end(), n, v);
        return;
    }
    if (count >= 0) {
        // Each ascii label takes at least one byte, so a larger count cannot be right and is
        // refused before memory is reserved for it.
        if (n > text_.size() - pos_)
            fail("the file ends inside a list");
        reserveMore(out, n);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(label());
    } else {
        // Without a count, labels are read up to ')'; reaching the end of the text first fails.
        while (peek() != ')') {
            if (!more())
                fail("the file ends inside a list");
            out.push_back(label());
        }
    }
    expect(')');
}

void FoamInput::scalarList(std::vector<double> &out) { tupleList(1, out); }

void FoamInput::tupleList(int components, std::vector<double> &out)
{
    int64_t count = 0;
    const char open = listStart(count);
    if (open == '\0')
        return;
    const auto n = static_cast<std::size_t>(count);
    const auto c = static_cast<std::size_t>(components);
    // One value: a bare scalar when components is 1, else that many scalars inside their own
    // parentheses.
    auto tuple = [&] {
        if (components == 1) {
            out.push_back(scalar());
            return;
        }
        expect('(');
        for (std::size_t k = 0; k < c; ++k)
            out.push_back(scalar());
        expect(')');
    };
    if (header_.binary) {
        // size is the bytes of one tuple, e.g. 3 * 8 = 24 for a vector of doubles.
        const std::size_t size = static_cast<std::size_t>(header_.scalarBytes) * c;
        if (open == '{') {
            takeUniform(n);
            // The uniform tuple is read once and its components pushed n times.
            const char *p = rawBlock(size, '}');
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t k = 0; k < c; ++k)
                    out.push_back(rawScalar(p + k * static_cast<std::size_t>(header_.scalarBytes)));
            return;
        }
        if (n > (text_.size() - pos_) / size)
            fail("the file ends inside a list");
        const char *p = rawBlock(n * size, ')');
        const std::size_t at = out.size();
        out.resize(at + n * c);
        for (std::size_t i = 0; i < n * c; ++i)
            out[at + i] = rawScalar(p + i * static_cast<std::size_t>(header_.scalarBytes));
        return;
    }
    if (open == '{') {
        takeUniform(n);
        // The tuple is read once at index at and copied n - 1 times from there; copying by index
        // stays valid while push_back reallocates.
        const std::size_t at = out.size();
        tuple();
        expect('}');
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t k = 0; k < c; ++k)
                out.push_back(out[at + k]);
        return;
    }
    if (count >= 0) {
        // As for labels, each ascii tuple takes at least one byte, so a larger count is refused
        // before reserving.
        if (n > text_.size() - pos_)
            fail("the file ends inside a list");
        reserveMore(out, n * c);
        for (std::size_t i = 0; i < n; ++i)
            tuple();
    } else {
        while (peek() != ')') {
            if (!more())
                fail("the file ends inside a list");
            tuple();
        }
    }
    expect(')');
}

const char *FoamInput::binaryList(std::size_t bytes, int64_t &count)
{
    // The raw values are left for the caller to decode with rawLabel or rawScalar; for an empty
    // list written as its length alone, count is 0 and the pointer is the current position.
    const char open = listStart(count);
    if (open == '\0')
        return text_.data() + pos_;
    if (open != '(')
        fail("a uniform list where one value per entry is expected");
    if (static_cast<std::size_t>(count) > (text_.size() - pos_) / bytes)
        fail("the file ends inside a list");
    return rawBlock(static_cast<std::size_t>(count) * bytes, ')');
}

void FoamInput::skipTupleList(int components)
{
    if (!header_.binary) {
        // Ascii: matched parentheses, nothing read.
        int64_t count = 0;
        const char open = listStart(count);
        if (open == '\0')
            return;
        // Only brackets of the list's own kind are counted, so in "3{(1 2 3)}" the inner
        // parentheses do not matter.
        const char close = open == '(' ? ')' : '}';
        int depth = 1;
        while (depth > 0) {
            const std::size_t at = text_.find_first_of(open == '(' ? "()" : "{}", pos_);
            if (at == std::string_view::npos)
                fail("the file ends inside a list");
            depth += text_[at] == close ? -1 : 1;
            pos_ = at + 1;
        }
        return;
    }
    int64_t count = 0;
    const char open = listStart(count);
    if (open == '\0')
        return;
    const std::size_t size = static_cast<std::size_t>(header_.scalarBytes) * static_cast<std::size_t>(components);
    if (open == '{') {
        rawBlock(size, '}');
        return;
    }
    // As in tupleList, a count too large for the bytes left fails before the block is taken.
    if (static_cast<std::size_t>(count) > (text_.size() - pos_) / size)
        fail("the file ends inside a list");
    rawBlock(static_cast<std::size_t>(count) * size, ')');
}

void FoamInput::skipValueTokens(char endAt)
{
    // depth counts open brackets of either kind; endAt is taken only at depth 0, so a ';' inside
    // nested brackets does not end the value.
    int depth = 0;
    while (true) {
        if (!more())
            fail(std::string("the file ends before '") + endAt + "'");
        // Other tokens are consumed by word() and dropped; only "nonuniform" needs more, since a
        // binary list after it is raw bytes that may contain brackets or ';'.
        const char c = text_[pos_];
        if (depth == 0 && c == endAt) {
            ++pos_;
            return;
        }
        if (c == '{' || c == '(') {
            ++depth;
            ++pos_;
        } else if (c == '}' || c == ')') {
            // A closing bracket at depth 0 that is not endAt has no opener within this value.
            if (--depth < 0)
                fail(std::string("'") + c + "' without its opening bracket");
            ++pos_;
        } else if (c == ';') {
            ++pos_;
        } else if (word() == "nonuniform") {
            // An empty list is written without its type: "nonuniform 0()".
            const char next = peek();
            // When a digit follows, the type was left out and the list is skipped as scalars;
            // "List<vector>" instead gives 3 components.
            const std::string_view type = (next >= '0' && next <= '9') ? "List<scalar>" : word();
            const int components = componentsOf(type);
            if (components == 0 && header_.binary)
                fail("a binary list of '" + std::string(type) + "' values, which is not read here");
            // An ascii list of an unknown type is still skipped by its brackets, for which the
            // component count does not matter, so 1 is passed.
            skipTupleList(components == 0 ? 1 : components);
        }
    }
}

void FoamInput::skipEntry() { skipValueTokens(';'); }

void FoamInput::skipDictionary()
{
    expect('{');
    // Inner braces raise depth first, so this returns at the '}' that matches the one just taken.
    skipValueTokens('}');
}

} // namespace korvane::foam
