#pragma once
// The bytes of one OpenFOAM file, read whole into memory; a compressed one ("NAME.gz", as
// OpenFOAM writes with writeCompression on) is unpacked. What is kept of a compressed file follows
// what it says, not how far it unpacks: in its text a run of blanks is shortened to 64 of them and
// one line end, and a word longer than 1 MB refuses the file; the values of a binary file's lists
// are kept as they are. Line numbers in messages are those of the file itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::foam {

// A mesh or field file opened for reading: `path`, or `path`.gz when only that exists. It is
// opened without waiting (a pipe named like a mesh file must not hang the program) and refused
// unless it is a regular file. fd < 0 and the reason when it cannot be opened.
struct OpenedFoamFile {
    int fd = -1;
    std::string path;     // the file actually opened
    uint64_t size = 0;
    bool gz = false;      // a compressed file
};
OpenedFoamFile openFoamFile(const std::string &path, std::string &reason);

class FoamFileData {
public:
    // Reads `path`, or `path`.gz when only that exists. nullopt and the reason when neither can
    // be read; a file that is no regular file (a folder, a pipe) is refused.
    static std::optional<FoamFileData> load(const std::string &path, std::string &reason);

    std::string_view text() const { return {bytes_.get(), size_}; }
    // The file actually read (with ".gz" when it was the compressed one).
    const std::string &path() const { return path_; }
    // The line of the file (from 1) on which the byte `offset` of text() stands.
    std::size_t lineOf(std::size_t offset) const;

private:
    struct Free {
        void operator()(char *p) const { std::free(p); }
    };
    // Not a string: its bytes are read straight in, never first set to zero, and a growing
    // buffer is enlarged in place where the system can.
    std::unique_ptr<char, Free> bytes_;
    std::size_t size_ = 0;
    std::string path_;
    bool squeezed_ = false;        // blanks were left out of text()
    // Where the header ended in a binary file (or a header too long for one), in unpacked bytes:
    // from there on, a binary list's values are kept whole (or everything is).
    uint64_t switchAt_ = UINT64_MAX;
    bool switchedToBinary_ = false;
};

// The file that is read for `path`: `path`.gz when only that exists, else `path`.
std::string foamFilePath(const std::string &path);

// True when `path` or `path`.gz is a regular file.
bool foamFileExists(const std::string &path);

} // namespace korvane::foam
