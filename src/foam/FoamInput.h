#pragma once
// A cursor over the text of an OpenFOAM file: its FoamFile header, tokens, numbers, and lists
// in both forms OpenFOAM writes, ascii ("N ( a b c )", "N{a}") and binary (a count, then the
// values' raw bytes between parentheses). A file that does not hold what is asked for throws
// FoamReadError with the file's name and where in it; every reader of case files throws it for a
// file that cannot be read, too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::foam {

class FoamFileData;

class FoamReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FoamHeader {
    bool binary = false;
    std::string className;   // "faceList", "faceCompactList", "vectorField", "volScalarField", ...
    int labelBytes = 4;      // from arch "LSB;label=32;scalar=64"
    int scalarBytes = 8;
};

// A value of a binary file: a label of 4 or 8 bytes, a scalar of 4 (float) or 8 (double).
inline int64_t rawLabel(const char *p, std::size_t bytes)
{
    if (bytes == 4) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline double rawScalar(const char *p, std::size_t bytes)
{
    if (bytes == 4) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return d;
}

class FoamInput {
public:
    // `name` names the file in messages. Reads the FoamFile header when there is one (a file
    // without one is ascii with 32-bit labels).
    FoamInput(std::string_view text, std::string name);
    // The text is not copied: it must outlive the cursor.
    FoamInput(std::string &&text, std::string name) = delete;
    // The text of a file read whole, named by its path; messages give the file's own line numbers.
    explicit FoamInput(const FoamFileData &file);

    const FoamHeader &header() const { return header_; }
    const std::string &name() const { return name_; }

    // Skips blanks, line ends and comments; true when something follows.
    bool more();
    // The next character after blanks and comments, without taking it; 0 at the end.
    char peek();
    void expect(char c);
    // A word or other token up to a blank, ';', a brace or a parenthesis; a quoted string
    // without its quotes.
    std::string_view word();
    int64_t label();
    double scalar();

    // A list of labels or scalars, ascii or binary, written "N(...)", "N{v}" or, for an empty
    // one in ascii, "()". The values are appended to `out`.
    void labelList(std::vector<int64_t> &out);
    void scalarList(std::vector<double> &out);
    // A list of `components`-tuples of scalars ("(x y z)" each in ascii); appended flat.
    void tupleList(int components, std::vector<double> &out);
    // A binary list of `count` values of `bytes` each ("N(" raw bytes ")"): the first byte of its
    // values. Only for a binary file.
    const char *binaryList(std::size_t bytes, int64_t &count);
    // Skips a list of `components`-tuples of scalars without reading its values.
    void skipTupleList(int components);

    // Skips one value up to and including its ';' (nested braces, parentheses and binary
    // "nonuniform" lists included).
    void skipEntry();
    // Skips a brace-enclosed dictionary, starting at its '{'.
    void skipDictionary();

    // Where the cursor stands, to move back to, and the list layout of the file.
    std::size_t position() const { return pos_; }
    void setPosition(std::size_t pos) { pos_ = pos; }
    std::string_view text() const { return text_; }

    [[noreturn]] void fail(const std::string &what) const;

private:
    void readHeader();
    // Count and opening bracket of a list; returns the opening bracket ('(' or '{'), or 0 for an
    // empty list written as its length alone.
    char listStart(int64_t &count);
    const char *rawBlock(std::size_t bytes, char close);
    // Takes `count` values of a uniform list off what uniform lists may still stand for.
    void takeUniform(std::size_t count);
public:
    // A value of a binary list, by the sizes the header's arch names.
    double rawScalar(const char *p) const { return foam::rawScalar(p, static_cast<std::size_t>(header_.scalarBytes)); }
    int64_t rawLabel(const char *p) const { return foam::rawLabel(p, static_cast<std::size_t>(header_.labelBytes)); }

private:
    void skipValueTokens(char endAt);

    std::string_view text_;
    std::string name_;
    const FoamFileData *file_ = nullptr;
    std::size_t pos_ = 0;
    // Values that uniform lists ("N{v}") may still stand for: no more than the file has bytes, so
    // that a few bytes cannot claim more memory than the whole file would.
    std::size_t uniformLeft_ = 0;
    FoamHeader header_;
};

// The number of scalars per value of an OpenFOAM field type ("scalar" 1, "vector" 3,
// "symmTensor" 6, "tensor" 9, "sphericalTensor" 1); 0 for a type that is not one of them.
int componentsOf(std::string_view listType);

} // namespace korvane::foam
