/*
 * Opens a case file through openFoamFile and reads it through one buffer, from the descriptor
 * directly or through zlib for a compressed file. The unconsumed bytes are buffer_[begin_, end_);
 * readMore appends at end_, and fill moves the unconsumed bytes to the front and grows the buffer
 * when a wanted run would not fit. skip drops buffered bytes, then seeks past the rest of a plain
 * file or reads and discards through a compressed one. atEnd_ and failed_ stay set once set, and
 * readMore does nothing after either.
 */
#include "foam/FoamStream.h"

#include "foam/FoamFileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane::foam {

namespace {

// Small enough to stay in the processor's cache while it is parsed.
constexpr std::size_t kBlock = std::size_t{1} << 18;

} // namespace

std::unique_ptr<FoamStream> FoamStream::open(const std::string &path, std::string &reason)
{
    const OpenedFoamFile file = openFoamFile(path, reason);
    if (file.fd < 0)
        return nullptr;
    const int fd = file.fd;
    std::unique_ptr<FoamStream> stream(new FoamStream);
    stream->path_ = file.path;
    stream->fileSize_ = file.size;
    if (file.gz) {
        stream->gz_ = ::gzdopen(fd, "rb");   // closes fd with gzclose
        if (!stream->gz_) {
            ::close(fd);
            reason = "it cannot be opened";
            return nullptr;
        }
        ::gzbuffer(stream->gz_, 1 << 17);
    } else {
        stream->fd_ = fd;
    }
    // The buffer starts at one block; fill grows it only for a run longer than that.
    stream->buffer_.resize(kBlock);
    return stream;
}

FoamStream::~FoamStream()
{
    if (gz_)
        ::gzclose(gz_);
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t FoamStream::readMore()
{
    if (atEnd_ || failed_)
        return 0;
    const std::size_t room = buffer_.size() - end_;
    if (gz_) {
        const int got = ::gzread(gz_, buffer_.data() + end_, static_cast<unsigned>(room));
        if (got < 0) {
            failed_ = true;
            return 0;
        }
        // A read of 0 is the end; gzerror tells a clean end from a damaged stream, which sets
        // failed_ as well as atEnd_.
        if (got == 0) {
            int code = Z_OK;
            ::gzerror(gz_, &code);
            failed_ = code != Z_OK && code != Z_STREAM_END;
            atEnd_ = true;
        }
        end_ += static_cast<std::size_t>(got);
        return static_cast<std::size_t>(got);
    }
    while (true) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, room);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed_ = true;
            return 0;
        }
        if (got == 0)
            atEnd_ = true;
        end_ += static_cast<std::size_t>(got);
        return static_cast<std::size_t>(got);
    }
}

bool FoamStream::fill(std::size_t want)
{
    while (size() < want) {
        if (atEnd_ || failed_)
            return false;
        // Compaction happens only when want bytes from begin_ would pass the buffer's end; e.g.
        // with begin_ 200000, want 100000 and a 262144-byte buffer, the unconsumed bytes move to
        // the front.
        if (begin_ + want > buffer_.size()) {
            // Move what is left to the front, and make room for a value longer than a block.
            std::memmove(buffer_.data(), buffer_.data() + begin_, size());
            end_ -= begin_;
            begin_ = 0;
            // One block beyond want leaves readMore room to read past the wanted bytes.
            if (want > buffer_.size())
                buffer_.resize(want + kBlock);
        }
        // Its count is not checked: a read of 0 sets atEnd_ or failed_, which ends the loop.
        readMore();
    }
    return true;
}

bool FoamStream::skip(uint64_t n)
{
    // Buffered bytes are consumed first; only the rest is seeked or read past.
    if (n <= size()) {
        begin_ += static_cast<std::size_t>(n);
        return true;
    }
    n -= size();
    begin_ = end_ = 0;
    if (fd_ >= 0) {
        // Past the bytes without reading them; a file shorter than that shows at the next read.
        if (::lseek(fd_, static_cast<off_t>(n), SEEK_CUR) < 0) {
            failed_ = true;
            return false;
        }
        return true;
    }
    // A compressed stream cannot seek, so it is unpacked block by block and discarded; the last
    // step leaves begin_ at the first byte past the skip.
    while (n > 0) {
        if (readMore() == 0)
            return false;
        const std::size_t step = n < end_ ? static_cast<std::size_t>(n) : end_;
        n -= step;
        begin_ = step;
        if (begin_ == end_)
            begin_ = end_ = 0;
    }
    return true;
}

} // namespace korvane::foam
