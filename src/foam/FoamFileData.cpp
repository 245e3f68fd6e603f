#include "foam/FoamFileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <cstring>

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

} // namespace

OpenedFoamFile openFoamFile(const std::string &path, std::string &reason)
{
    OpenedFoamFile file;
    file.path = path;
    if (!isRegular(path) && !endsWithGz(path) && isRegular(path + ".gz"))
        file.path = path + ".gz";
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
        // Room for the unpacked text, a guess from the packed size that grows by half each time
        // it fills.
        std::size_t capacity = std::clamp<std::size_t>(static_cast<std::size_t>(file.size) * 4,
                                                       std::size_t{1} << 20, std::size_t{1} << 28);
        std::size_t have = 0;
        int got = 0;
        bool room = enlarge(data.bytes_, capacity);
        while (room) {
            if (have == capacity) {
                capacity += capacity / 2;
                room = enlarge(data.bytes_, capacity);
                if (!room)
                    break;
            }
            const std::size_t ask = std::min<std::size_t>(capacity - have, 1u << 30);
            got = ::gzread(in, data.bytes_.get() + have, static_cast<unsigned>(ask));
            if (got <= 0)
                break;
            have += static_cast<std::size_t>(got);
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

bool foamFileExists(const std::string &path)
{
    return isRegular(path) || isRegular(path + ".gz");
}

} // namespace korvane::foam
