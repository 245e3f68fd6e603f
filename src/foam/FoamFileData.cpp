#include "foam/FoamFileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "foam/FoamInput.h"

namespace korvane::foam {

namespace {

bool isRegular(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWithGz(const std::string &path)
{
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
}

// Enlarges `bytes` to `size` bytes (at least one), keeping what it holds; false when there is no
// memory for it.
template <typename Bytes>
bool enlarge(Bytes &bytes, std::size_t size)
{
    char *grown = static_cast<char *>(std::realloc(bytes.get(), size == 0 ? 1 : size));
    if (!grown)
        return false;
    static_cast<void>(bytes.release());
    bytes.reset(grown);
    return true;
}

// A run of blanks is kept up to this length (and one line end of it): more says nothing.
constexpr std::size_t kKeptBlanks = 64;
// No word of an OpenFOAM text file comes near this length.
constexpr std::size_t kLongestWord = std::size_t{1} << 20;
// A FoamFile header that has not ended within this much kept text is no header OpenFOAM wrote;
// the rest of such a file is kept as it is.
constexpr std::size_t kLongestHeader = std::size_t{1} << 16;
constexpr std::size_t kUnpackBlock = std::size_t{1} << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The most bytes one value of a binary list takes: a tensor of 9 doubles.
constexpr uint64_t kLargestValue = 72;

// Which unpacked bytes are kept, byte after byte. In a binary file, the bytes after "N(" or "N{"
// may be the list's raw values (N values of at most kLargestValue bytes): they are all kept. A
// list inside such a list extends the bytes kept; keeping more than the values is harmless.
struct Squeeze {
    enum class Mode { Text, Binary, Whole };
    Mode mode = Mode::Text;
    std::size_t blanks = 0;       // of the current run
    bool lineEndKept = false;     // of the current run
    std::size_t word = 0;         // non-blank bytes in a row
    uint64_t count = 0;           // the number just before (binary)
    bool inNumber = false, afterNumber = false;
    uint64_t rawLeft = 0;         // bytes that may be values of a binary list

    bool keep(char c)
    {
        if (mode == Mode::Whole)
            return true;
        if (mode == Mode::Binary && binaryKeeps(c))
            return true;
        if (!isBlank(c)) {
            blanks = 0;
            lineEndKept = false;
            ++word;
            return true;
        }
        word = 0;
        const bool kept = blanks < kKeptBlanks || (c == '\n' && !lineEndKept);
        ++blanks;
        lineEndKept = lineEndKept || (kept && c == '\n');
        return kept;
    }

    // True for a byte that may be a binary value.
    bool binaryKeeps(char c)
    {
        const bool raw = rawLeft > 0;
        if (raw)
            --rawLeft;
        if (c >= '0' && c <= '9') {
            const uint64_t digit = static_cast<uint64_t>(c - '0');
            count = inNumber ? std::min<uint64_t>(count * 10 + digit, uint64_t{1} << 50) : digit;
            inNumber = afterNumber = true;
        } else if (isBlank(c)) {
            inNumber = false;
        } else {
            if ((c == '(' || c == '{') && afterNumber)
                rawLeft = std::max(rawLeft, count * kLargestValue + 1);
            inNumber = afterNumber = false;
        }
        if (raw) {
            blanks = word = 0;
            lineEndKept = false;
        }
        return raw;
    }
};

// Whether the kept text so far tells if the file is binary: its FoamFile header is complete, or
// it has none. Nothing when it cannot tell yet.
std::optional<bool> binaryFile(std::string_view kept, const std::string &path)
{
    try {
        FoamInput in(kept, path);
        if (in.position() > 0)
            return in.header().binary;
        // No "FoamFile" where the text starts (after comments): no header, an ascii file.
        in.peek();
        if (kept.size() - in.position() >= 8)
            return false;
    } catch (const FoamReadError &) {
    }
    return std::nullopt;
}

} // namespace

OpenedFoamFile openFoamFile(const std::string &path, std::string &reason)
{
    OpenedFoamFile file;
    file.path = foamFilePath(path);
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return file;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return file;
    }
    file.fd = fd;
    file.size = static_cast<uint64_t>(st.st_size);
    file.gz = endsWithGz(file.path);
    return file;
}

std::optional<FoamFileData> FoamFileData::load(const std::string &path, std::string &reason)
{
    const OpenedFoamFile file = openFoamFile(path, reason);
    if (file.fd < 0)
        return std::nullopt;
    const int fd = file.fd;

    FoamFileData data;
    data.path_ = file.path;
    if (file.gz) {
        gzFile in = ::gzdopen(fd, "rb");   // closes fd with gzclose
        if (!in) {
            ::close(fd);
            reason = "it cannot be opened";
            return std::nullopt;
        }
        ::gzbuffer(in, 1 << 17);
        // Room for the kept text, a guess from the packed size that grows by half each time it
        // fills.
        std::size_t capacity = std::clamp<std::size_t>(static_cast<std::size_t>(file.size) * 4,
                                                       std::size_t{1} << 20, std::size_t{1} << 28);
        std::vector<char> block(kUnpackBlock);
        Squeeze squeeze;
        bool decided = false;
        std::size_t tries = 0;
        uint64_t unpacked = 0;
        std::size_t have = 0;
        int got = 0;
        bool room = enlarge(data.bytes_, capacity);
        while (room) {
            got = ::gzread(in, block.data(), static_cast<unsigned>(block.size()));
            if (got <= 0)
                break;
            const auto n = static_cast<std::size_t>(got);
            if (capacity - have < n) {
                capacity = std::max(have + n, capacity + capacity / 2);
                room = enlarge(data.bytes_, capacity);
                if (!room)
                    break;
            }
            char *out = data.bytes_.get();
            std::size_t i = 0;
            for (; i < n && squeeze.mode != Squeeze::Mode::Whole; ++i) {
                const char c = block[i];
                if (!squeeze.keep(c)) {
                    data.squeezed_ = true;
                    continue;
                }
                if (squeeze.word > kLongestWord) {
                    ::gzclose(in);
                    reason = "it holds a word of more than " + std::to_string(kLongestWord) +
                             " characters, which no OpenFOAM file does";
                    return std::nullopt;
                }
                out[have++] = c;
                if (decided)
                    continue;
                // Binary values follow the header at once: whether the file is binary is asked
                // when the header may have ended, before a byte after it is looked at.
                std::optional<bool> binary;
                if ((c == '}' || have % 256 == 0) && ++tries < 1024)
                    binary = binaryFile({out, have}, data.path_);
                if (binary || have >= kLongestHeader || tries >= 1024) {
                    decided = true;
                    if (!binary || *binary) {
                        squeeze.mode = binary ? Squeeze::Mode::Binary : Squeeze::Mode::Whole;
                        data.switchAt_ = unpacked + i + 1;
                        data.switchedToBinary_ = binary.has_value();
                    }
                }
            }
            if (i < n) {
                std::memcpy(out + have, block.data() + i, n - i);
                have += n - i;
            }
            unpacked += n;
        }
        if (!room) {
            ::gzclose(in);
            throw std::bad_alloc();
        }
        int code = Z_OK;
        const char *message = ::gzerror(in, &code);
        const bool failed = got < 0 || (code != Z_OK && code != Z_STREAM_END);
        const std::string why = failed ? std::string(message ? message : "it cannot be unpacked") : "";
        ::gzclose(in);
        if (failed) {
            reason = "the compressed file is damaged (" + why + ")";
            return std::nullopt;
        }
        data.size_ = have;
        return data;
    }

    // Read, not mapped: a file that the solver truncates while it is read must give a short
    // read (and a message), never a fault.
    const auto size = static_cast<std::size_t>(file.size);
    if (!enlarge(data.bytes_, size)) {
        ::close(fd);
        throw std::bad_alloc();
    }
    std::size_t have = 0;
    while (have < size) {
        const ssize_t got = ::read(fd, data.bytes_.get() + have, size - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    data.size_ = have;
    return data;
}

std::size_t FoamFileData::lineOf(std::size_t offset) const
{
    const std::size_t upTo = std::min(offset, size_);
    const auto keptLines = [&] { return 1 + static_cast<std::size_t>(std::count(bytes_.get(), bytes_.get() + upTo, '\n')); };
    if (!squeezed_)
        return keptLines();
    // Unpacked again, shortened as it was, counting the line ends left out. Opened as it was
    // first: a pipe put in its place must not block.
    std::string reason;
    const OpenedFoamFile file = openFoamFile(path_, reason);
    gzFile in = file.fd < 0 ? nullptr : ::gzdopen(file.fd, "rb");
    if (!in) {
        if (file.fd >= 0)
            ::close(file.fd);
        return keptLines();
    }
    std::size_t line = 1, kept = 0;
    uint64_t at = 0;
    Squeeze squeeze;
    std::vector<char> block(kUnpackBlock);
    int got = 0;
    while ((got = ::gzread(in, block.data(), static_cast<unsigned>(block.size()))) > 0) {
        for (int i = 0; i < got; ++i, ++at) {
            const char c = block[static_cast<std::size_t>(i)];
            if (at == switchAt_)
                squeeze.mode = switchedToBinary_ ? Squeeze::Mode::Binary : Squeeze::Mode::Whole;
            if (squeeze.keep(c)) {
                if (kept++ == upTo) {
                    ::gzclose(in);
                    return line;
                }
            }
            line += c == '\n';
        }
    }
    ::gzclose(in);
    return line;
}

std::string foamFilePath(const std::string &path)
{
    return !isRegular(path) && !endsWithGz(path) && isRegular(path + ".gz") ? path + ".gz" : path;
}

bool foamFileExists(const std::string &path)
{
    return isRegular(path) || isRegular(path + ".gz");
}

} // namespace korvane::foam
