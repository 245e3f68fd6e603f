#include "yplus/ChunkReader.h"

#include "common/OpenFile.h"

#include <cerrno>
#include <cstring>

namespace korvane::yplus {

namespace {
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
} // namespace

ChunkReader::ChunkReader(std::size_t capacity)
    : capacity_(capacity < 2 ? 2 : capacity), carry_(new char[capacity_])
{
}

ChunkReader::~ChunkReader()
{
    if (file_)
        std::fclose(file_);
}

bool ChunkReader::open(const std::string &path, std::string &reason)
{
    file_ = openRegularFileStream(path, reason);
    if (!file_)
        return false;
    // Blocks are large: read straight into them instead of through a stdio buffer.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

std::size_t ChunkReader::readSome(char *to, std::size_t count)
{
    if (eof_ || !file_ || count == 0)
        return 0;
    errno = 0;
    std::size_t got = std::fread(to, 1, count, file_);
    if (got < count) {
        eof_ = true;
        if (std::ferror(file_))
            error_ = errno ? std::strerror(errno) : "read error";
    }
    return got;
}

// Drops the rest of a line that did not fit into one block; what follows its line end is put
// at the start of `block`.
void ChunkReader::skipRestOfLongLine(char *block, std::size_t &len)
{
    while (skipLine_) {
        std::size_t got = readSome(block, capacity_);
        if (got == 0)
            return;
        std::size_t t = 0;
        while (t < got && !isLineEnd(block[t]))
            ++t;
        if (t == got)
            continue;
        std::size_t rest = t + 1;
        if (block[t] == '\r') {
            if (rest < got && block[rest] == '\n')
                ++rest;
            else if (rest == got)
                skipLF_ = true;
        }
        std::memmove(block, block + rest, got - rest);
        len = got - rest;
        skipLine_ = false;
    }
}

bool ChunkReader::next(char *block, std::size_t &begin, std::size_t &end)
{
    std::size_t len = 0;
    begin = 0;
    cutLine_ = false;
    if (carryLen_ > 0) {
        std::memcpy(block, carry_.get(), carryLen_);
        len = carryLen_;
        carryLen_ = 0;
    }
    skipRestOfLongLine(block, len);
    while (len < capacity_ && !eof_) {
        std::size_t got = readSome(block + len, capacity_ - len);
        if (got == 0)
            break;
        // Only set right after a block that ended with a CR, and then nothing was carried.
        if (skipLF_) {
            skipLF_ = false;
            if (len == 0 && block[0] == '\n')
                begin = 1;
        }
        len += got;
    }
    if (failed() || len <= begin)
        return false;
    if (eof_) {
        end = len;
        return true;
    }
    std::size_t t = len;
    while (t > begin && !isLineEnd(block[t - 1]))
        --t;
    if (t > begin) {
        end = t;
        if (block[t - 1] == '\r' && t == len)
            skipLF_ = true;
        carryLen_ = len - t;
        std::memcpy(carry_.get(), block + t, carryLen_);
        return true;
    }
    // A full block without any line end: keep the start of that line, skip the rest of it.
    block[len] = '\n';
    end = len + 1;
    skipLine_ = true;
    cutLine_ = true;
    return true;
}

} // namespace korvane::yplus
