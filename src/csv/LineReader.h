#pragma once
// Reads a text file line by line through one reused buffer: lines end at CR LF, LF or a lone CR,
// a CR LF split between two reads is still one line end, and a line may be of any length up to a
// bound the caller sets (the buffer grows to hold it); a longer line is cut there.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::csv {

class LineReader {
public:
    // `block`: bytes read at a time (the buffer grows past it only for a longer line).
    explicit LineReader(std::size_t block = std::size_t{1} << 20)
        : size_(block < 2 ? 2 : block), buf_(std::make_unique_for_overwrite<char[]>(size_))
    {
    }
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // False and the reason when the file cannot be opened.
    bool open(const std::string &path, std::string &reason);

    // The next line without its line end, valid until the next call; false at the end of the file
    // or on a read error (see failed()). A line longer than the longest set is handed out cut to
    // that length (lineCut() says so) and the rest of it is skipped.
    bool next(std::string_view &line);

    // The longest line handed out whole; a longer one is cut to this length.
    void setLongestLine(std::size_t bytes) { longest_ = bytes; }
    bool lineCut() const { return cut_; }

    bool failed() const { return !error_.empty(); }
    const std::string &error() const { return error_; }

    // Lines of the rest of the file (CR LF, LF and lone CR each end one; a last line without an
    // end counts), read in blocks; -1 on a read error. The reader is then at the end.
    int64_t countLines();

    // Back to the first byte of the file.
    bool rewind();

private:
    bool fill();   // more bytes after end_; false when none came
    bool isLineEnd(char c) const { return c == '\n' || (!noCr_ && c == '\r'); }
    bool skipRestOfCutLine();   // false at the end of the file
    std::string_view firstLine(std::string_view line);   // drops a byte-order mark once

    std::FILE *file_ = nullptr;
    // Not zeroed: only the bytes read are ever looked at, and a small file touches few pages.
    std::size_t size_;
    std::unique_ptr<char[]> buf_;
    std::size_t begin_ = 0, end_ = 0;   // unread bytes
    bool eof_ = false;
    bool atStart_ = true;
    bool noCr_ = false;   // countLines found no CR: LF alone ends lines
    std::size_t longest_ = SIZE_MAX;
    bool cut_ = false;        // the line handed out last was cut
    bool skipping_ = false;   // the rest of a cut line is still to be skipped
    std::string error_;
};

} // namespace korvane::csv
