#include "csv/LineReader.h"

#include "common/OpenFile.h"
#include "common/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvane::csv {

LineReader::~LineReader()
{
    if (file_)
        std::fclose(file_);
}

bool LineReader::open(const std::string &path, std::string &reason)
{
    file_ = openRegularFileStream(path, reason);
    return file_ != nullptr;
}

bool LineReader::fill()
{
    if (eof_ || !file_)
        return false;
    if (begin_ > 0) {   // keep the unread part at the front
        std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == size_) {   // a line longer than the buffer
        auto larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
        std::memcpy(larger.get(), buf_.get(), end_);
        buf_ = std::move(larger);
        size_ *= 2;
    }
    const std::size_t got = std::fread(buf_.get() + end_, 1, size_ - end_, file_);
    end_ += got;
    if (got == 0) {
        eof_ = true;
        if (std::ferror(file_))
            error_ = std::strerror(errno);
    }
    return got > 0;
}

std::string_view LineReader::firstLine(std::string_view line)
{
    if (!atStart_)
        return line;
    atStart_ = false;
    return withoutBom(line);
}

bool LineReader::skipRestOfCutLine()
{
    while (skipping_) {
        const char *from = buf_.get() + begin_, *to = buf_.get() + end_;
        const char *stop = std::find_if(from, to, [this](char c) { return isLineEnd(c); });
        if (stop == to) {
            begin_ = end_;
            if (!fill())
                return false;
            continue;
        }
        begin_ = static_cast<std::size_t>(stop - buf_.get());
        if (*stop == '\r' && stop + 1 == to && !eof_ && fill())
            continue;   // the byte after the CR decides whether it is a CR LF
        begin_ += (*stop == '\r' && begin_ + 1 < end_ && buf_[begin_ + 1] == '\n') ? 2 : 1;
        skipping_ = false;
    }
    return true;
}

bool LineReader::next(std::string_view &line)
{
    cut_ = false;
    if (!skipRestOfCutLine())
        return false;
    std::size_t scanned = 0;   // bytes after begin_ known to hold no line end
    for (;;) {
        const char *from = buf_.get() + begin_ + scanned;
        const char *to = buf_.get() + end_;
        const char *stop =
            noCr_ ? std::find(from, to, '\n')
                  : std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
        if (stop != to) {
            // A CR at the very end may be the first half of a CR LF: look at the next byte first.
            if (*stop == '\r' && stop + 1 == to && !eof_) {
                scanned = static_cast<std::size_t>(stop - (buf_.get() + begin_));
                fill();
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(stop - buf_.get());
            cut_ = at - begin_ > longest_;
            line = firstLine(std::string_view(buf_.get() + begin_, std::min(at - begin_, longest_)));
            begin_ = at + ((*stop == '\r' && at + 1 < end_ && buf_[at + 1] == '\n') ? 2 : 1);
            return true;
        }
        scanned = end_ - begin_;
        if (scanned > longest_) {
            // Held to its first bytes; the next call skips the rest of it.
            line = firstLine(std::string_view(buf_.get() + begin_, longest_));
            begin_ = end_;
            cut_ = skipping_ = true;
            return true;
        }
        if (!fill()) {
            if (begin_ == end_ || failed())
                return false;
            line = firstLine(std::string_view(buf_.get() + begin_, end_ - begin_)); // no end
            begin_ = end_;
            return true;
        }
    }
}

int64_t LineReader::countLines()
{
    // Every LF ends a line, and every CR that no LF follows.
    int64_t lines = 0;
    char last = '\n';   // an empty file has no line
    bool crAtBlockEnd = false, sawCr = false;
    while (fill()) {
        const char *b = buf_.get() + begin_;
        const char *e = buf_.get() + end_;
        if (crAtBlockEnd && *b != '\n')
            ++lines;
        lines += std::count(b, e, '\n');
        crAtBlockEnd = false;
        for (auto p = static_cast<const char *>(std::memchr(b, '\r', static_cast<std::size_t>(e - b)));
             p; p = static_cast<const char *>(std::memchr(p + 1, '\r', static_cast<std::size_t>(e - p - 1)))) {
            sawCr = true;
            if (p + 1 == e)
                crAtBlockEnd = true;
            else if (p[1] != '\n')
                ++lines;
        }
        last = e[-1];
        begin_ = end_;
    }
    if (failed())
        return -1;
    if (crAtBlockEnd || (last != '\n' && last != '\r'))
        ++lines;
    noCr_ = !sawCr;
    return lines;
}

bool LineReader::rewind()
{
    if (!file_ || std::fseek(file_, 0, SEEK_SET) != 0)
        return false;
    std::clearerr(file_);
    begin_ = end_ = 0;
    eof_ = false;
    cut_ = skipping_ = false;
    atStart_ = true;
    error_.clear();
    return true;
}

} // namespace korvane::csv
