#pragma once
// Reads a file in blocks that end at a line end, so that every block holds whole lines and blocks
// can be parsed apart from each other. Line ends are CR LF, LF or a lone CR; a CR LF pair split
// between two reads is still one line end.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace korvane::yplus {

class ChunkReader {
public:
    // `capacity`: bytes of one block. A line longer than that is cut to its first `capacity`
    // bytes (the rest of it is skipped), so memory stays bounded whatever the file holds;
    // cutLine() tells the caller, who must not take the cut line for a whole one.
    explicit ChunkReader(std::size_t capacity);
    ~ChunkReader();
    ChunkReader(const ChunkReader &) = delete;
    ChunkReader &operator=(const ChunkReader &) = delete;

    bool open(const std::string &path, std::string &reason);

    std::size_t capacity() const { return capacity_; }
    // Bytes a caller's block buffer must have (one more than the capacity for a line end).
    std::size_t bufferSize() const { return capacity_ + 1; }

    // Fills `block` with the next whole lines, found at [begin, end); the last line of the file
    // may lack its line end. False at the end of the file or on a read error (see failed()).
    bool next(char *block, std::size_t &begin, std::size_t &end);

    // True when the last line of the block from the last next() was cut.
    bool cutLine() const { return cutLine_; }

    bool failed() const { return !error_.empty(); }
    const std::string &error() const { return error_; }

private:
    std::size_t readSome(char *to, std::size_t count);
    void skipRestOfLongLine(char *block, std::size_t &len);

    std::size_t capacity_;
    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> carry_;   // start of a line whose end is not read yet
    std::size_t carryLen_ = 0;
    bool eof_ = false;
    bool skipLF_ = false;             // the last block ended with a CR: an LF next belongs to it
    bool skipLine_ = false;           // the last block ended inside a line that was too long
    bool cutLine_ = false;
    std::string error_;
};

} // namespace korvane::yplus
