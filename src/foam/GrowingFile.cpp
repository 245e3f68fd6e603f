/*
 * Follows one appended-to file by its path. Each update opens it afresh and compares device,
 * inode, size, nanosecond modification time, the kept leading bytes and the last bytes consumed
 * against the previous call. From that it either reads on from offset_ or calls forget and the
 * sink's startAgain before reading from the start. readFrom reads chunks that grow in size and
 * hands each complete line to the sink. advance moves offset_ past what was handed on and keeps
 * its tail for the next rewrite check.
 */
#include "foam/GrowingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/LocalDate.h"

namespace korvane::foam {
namespace {

// The first bytes of the file, captured when reading from offset 0; a later touched update
// compares the file's start with them.
constexpr std::size_t kPrefixBytes = 256;
constexpr std::size_t kLastBytes = 64;
// The first read is 64 KiB and doubles each pass up to limits_.chunk, so a small append costs a
// small read; with a 4 MiB chunk the passes read 64K, 128K, ..., reaching 4M on the seventh.
constexpr std::size_t kFirstChunk = std::size_t{1} << 16;

// Closes the descriptor on every return path of update.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Repeats pread until `count` bytes arrive or pread returns 0 or less; a result below `count`
// means the file held fewer bytes there. pread leaves the descriptor's own offset untouched.
std::size_t readAt(int fd, char *to, std::size_t count, uint64_t offset)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, to + got, count - got, static_cast<off_t>(offset + got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

GrowingFile::GrowingFile(std::filesystem::path path, ReadLimits limits)
    : path_(std::move(path)), limits_(limits)
{
    // A zero limit would make every wanted read zero bytes long, so readFrom would stop at once
    // and nothing would ever be read.
    limits_.longestLine = std::max<std::size_t>(limits_.longestLine, 1);
    limits_.chunk = std::max<std::size_t>(limits_.chunk, 1);
}

void GrowingFile::forget()
{
    // With offset_ at 0 and started_ false, the next update reads from the first byte as if the
    // file were new.
    device_ = inode_ = size_ = offset_ = 0;
    modifiedNs_ = 0;
    started_ = skipping_ = false;
    prefix_.clear();
    lastBytes_.clear();
    dateDays_ = 0;
    // Lets callers notice that every line seen so far was dropped.
    ++generation_;
}

GrowingFile::Change GrowingFile::update(Sink &sink)
{
    struct stat st {};
    FileDescriptor file;
    file.fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);   // a FIFO: no wait
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A missing file (ENOENT) leaves no message. So does a failed fstat or a path that is not
        // a regular file, because the descriptor is then valid.
        openError_ = file.fd < 0 && errno != ENOENT ? std::strerror(errno) : "";
        // A file that was never read is just not there yet; one that was read is now gone, and the
        // sink forgets its lines.
        if (!started_)
            return Change::Unchanged;
        forget();
        sink.startAgain();
        return Change::Gone;
    }
    openError_.clear();
    const auto size = static_cast<uint64_t>(st.st_size);
    const int64_t modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const bool touched = size != size_ || modifiedNs != modifiedNs_;
    // A new device or inode means the path now names another file; a size below offset_ means it
    // shrank.
    bool again = started_ && (static_cast<uint64_t>(st.st_dev) != device_ ||
                              static_cast<uint64_t>(st.st_ino) != inode_ || size < offset_);
    // A sink that declined more lines is given the whole changed file again rather than resuming
    // mid-way.
    if (started_ && touched && !sink.wantsMore())
        again = true;
    // Written anew in place: its first bytes, or the last bytes read, differ.
    if (!again && started_ && touched) {
        std::string now(prefix_.size(), '\0');
        if (readAt(file.fd, now.data(), now.size(), 0) != now.size() || now != prefix_)
            again = true;
        now.assign(lastBytes_.size(), '\0');
        // lastBytes_ is cut from bytes advance already counted into offset_, so it is never longer
        // than offset_ and this position cannot go below 0.
        if (readAt(file.fd, now.data(), now.size(), offset_ - lastBytes_.size()) != now.size() ||
            now != lastBytes_)
            again = true;
    }
    if (again) {
        forget();
        sink.startAgain();
    }
    // Stored even when nothing is read, so the next poll's `touched` compares against this call.
    size_ = size;
    modifiedNs_ = modifiedNs;
    if (started_ && (size == offset_ || !sink.wantsMore()))
        return Change::Unchanged;
    device_ = static_cast<uint64_t>(st.st_dev);
    inode_ = static_cast<uint64_t>(st.st_ino);
    started_ = true;
    const bool any = readFrom(file.fd, size, sink);
    // The date is refreshed only when some bytes were actually read.
    if (any)
        dateDays_ = fileDateDays(path_.string());
    if (again)
        return Change::ReadAgain;
    return any ? Change::Appended : Change::Unchanged;
}

// Hands on whole lines from offset_ up to `size`; false when nothing could be read.
bool GrowingFile::readFrom(int fd, uint64_t size, Sink &sink)
{
    // The buffer is local, so an unfinished last line is dropped on return; offset_ still points
    // at its start, and the next update reads it again from the file.
    std::string buffer;   // an incomplete line from the chunk before, then the bytes read
    bool any = false;
    std::size_t chunk = std::min(kFirstChunk, limits_.chunk);
    while (offset_ + buffer.size() < size && sink.wantsMore()) {
        const std::size_t kept = buffer.size();
        // The bytes in `buffer` are not yet counted in offset_, so they are added back. With size
        // 100, offset_ 40 and 10 bytes kept, at most 50 are wanted.
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(size - offset_ - kept, chunk));
        chunk = std::min(limits_.chunk, chunk * 2);
        buffer.resize(kept + want);
        const std::size_t got = readAt(fd, buffer.data() + kept, want, offset_ + kept);
        buffer.resize(kept + got);
        if (got == 0)
            break;
        any = true;
        if (offset_ == 0 && prefix_.empty())
            prefix_ = buffer.substr(0, std::min(buffer.size(), kPrefixBytes));
        std::string_view text(buffer);
        std::size_t start = 0;
        // Inside an over-long line, bytes up to and including the next '\n' are dropped; a chunk
        // without one is dropped whole, and skipping continues.
        if (skipping_) {
            const std::size_t end = text.find('\n');
            skipping_ = end == std::string_view::npos;
            start = skipping_ ? text.size() : end + 1;
        }
        for (std::size_t end; !skipping_ && sink.wantsMore() && (end = text.find('\n', start)) != std::string_view::npos;
             start = end + 1) {
            // An over-long line found within one chunk is reported only by its first character.
            if (end - start > limits_.longestLine)
                sink.longLine(text[start]);
            else
                sink.line(text.substr(start, end - start));
        }
        // Whole lines leave the buffer and count into offset_; what remains is the start of an
        // unfinished line.
        advance(buffer, start);
        // A line that grew too long to hold is skipped to its end.
        if (!skipping_ && sink.wantsMore() && buffer.size() > limits_.longestLine) {
            // The unfinished line is already longer than allowed: it is reported once, its bytes
            // are counted as read, and the rest up to its '\n' is skipped.
            sink.longLine(buffer.front());
            skipping_ = true;
            advance(buffer, buffer.size());
        }
    }
    return any;
}

void GrowingFile::advance(std::string &buffer, std::size_t count)
{
    if (count == 0)
        return;
    offset_ += count;
    const std::size_t keep = std::min(count, kLastBytes);
    // The last min(count, 64) consumed bytes: with count 10, all 10 are kept.
    lastBytes_ = buffer.substr(count - keep, keep);
    buffer.erase(0, count);
}

} // namespace korvane::foam
