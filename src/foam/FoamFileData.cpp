#include "foam/FoamFileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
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

} // namespace

std::optional<FoamFileData> FoamFileData::load(const std::string &path, std::string &reason)
{
    std::string actual = path;
    if (!isRegular(actual) && !endsWithGz(path) && isRegular(path + ".gz"))
        actual = path + ".gz";
    // Opened without waiting (a pipe named like a mesh file must not hang the program), then
    // refused unless it is a regular file.
    const int fd = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return std::nullopt;
    }

    FoamFileData data;
    data.path_ = actual;
    if (endsWithGz(actual)) {
        gzFile in = ::gzdopen(fd, "rb");   // closes fd with gzclose
        if (!in) {
            ::close(fd);
            reason = "it cannot be opened";
            return std::nullopt;
        }
        ::gzbuffer(in, 1 << 17);
        std::string text;
        char buffer[1 << 16];
        int got = 0;
        while ((got = ::gzread(in, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        int code = Z_OK;
        const char *message = ::gzerror(in, &code);
        const bool failed = got < 0 || (code != Z_OK && code != Z_STREAM_END);
        const std::string why = failed ? std::string(message ? message : "it cannot be unpacked") : "";
        ::gzclose(in);
        if (failed) {
            reason = "the compressed file is damaged (" + why + ")";
            return std::nullopt;
        }
        data.text_ = std::move(text);
        return data;
    }

    // Read, not mapped: a file that the solver truncates while it is read must give a short
    // read (and a message), never a fault.
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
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
    text.resize(have);
    data.text_ = std::move(text);
    return data;
}

bool foamFileExists(const std::string &path)
{
    return isRegular(path) || isRegular(path + ".gz");
}

} // namespace korvane::foam
