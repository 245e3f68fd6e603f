#pragma once
// An OpenFOAM file read front to back through a window of its bytes, for the large mesh files of
// which only a part is needed: a plain file is read block by block into one buffer, and bytes
// skipped are not read at all; a compressed one ("NAME.gz") is unpacked block by block.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::foam {

class FoamStream {
public:
    // Opens `path`, or `path`.gz when only that exists (as FoamFileData::load); nullptr and the
    // reason when neither can be opened or the file is no regular file.
    static std::unique_ptr<FoamStream> open(const std::string &path, std::string &reason);
    ~FoamStream();
    FoamStream(const FoamStream &) = delete;
    FoamStream &operator=(const FoamStream &) = delete;

    // The file actually read (with ".gz" when it was the compressed one).
    const std::string &path() const { return path_; }

    // The bytes read and not yet consumed.
    const char *data() const { return buffer_.data() + begin_; }
    std::size_t size() const { return end_ - begin_; }
    // Reads until at least `want` bytes are at hand; false when the file ends (or cannot be read)
    // before.
    bool fill(std::size_t want);
    // Reads at least one more byte; false at the end.
    bool more() { return fill(size() + 1); }
    void consume(std::size_t n) { begin_ += n; }
    // Moves `n` bytes on; false when the file ends before.
    bool skip(uint64_t n);
    // True when the end of the file has been read (the window may still hold bytes).
    bool atEnd() const { return atEnd_; }
    // True when reading failed (a damaged compressed file, an error of the disk).
    bool failed() const { return failed_; }
    bool compressed() const { return gz_ != nullptr; }
    // The most bytes the file can hold: its size, or what its compressed bytes can unpack to at
    // most (deflate packs at most 1032 bytes into one).
    uint64_t mostBytes() const { return gz_ ? fileSize_ * 1032 : fileSize_; }

private:
    FoamStream() = default;
    // Reads into the buffer from end_ up to its capacity; the number of bytes read, 0 at the end.
    std::size_t readMore();

    std::string path_;
    int fd_ = -1;
    gzFile gz_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    uint64_t fileSize_ = 0;
    bool atEnd_ = false, failed_ = false;
};

} // namespace korvane::foam
