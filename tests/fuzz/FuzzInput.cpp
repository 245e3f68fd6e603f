/*
 * Gives fuzz targets a file name whose contents are exactly the current input, takes option bytes
 * off the front of an input, and sets one of six decimal and thousands separator pairs through
 * ScopedSeparators. Each call to inputFile empties and rewrites the same memory file, so the path
 * it returns always shows only the latest input.
 */
#include "FuzzInput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace korvane::fuzz {

namespace {

struct SeparatorPair {
    const char *decimal;
    const char *thousands;
};

// Index 5 pairs the Arabic decimal and thousands signs; a choice byte picks an entry modulo 6.
constexpr std::array<SeparatorPair, 6> kSeparators = {{
    {".", ","},
    {",", "."},
    {",", " "},
    {".", "'"},
    {",", "\u202F"},
    {"\u066B", "\u066C"},
}};

int memoryFile()
{
    // Made on the first call only; a failure aborts the fuzz run.
    static const int fd = [] {
        const int made = memfd_create("korvane-fuzz-input", 0);
        if (made < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return made;
    }();
    return fd;
}

} // namespace

const std::string &inputFile(std::string_view bytes)
{
    // The /proc/self/fd path opens the memory file by name, so readers that take a path can read
    // it.
    static const std::string path = "/proc/self/fd/" + std::to_string(memoryFile());
    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
    std::size_t done = 0;
    // pwrite may write only part of the bytes, so the loop resumes at the offset already written.
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(done));
        if (n <= 0) {
            std::perror("pwrite");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    return path;
}

uint8_t takeByte(std::string_view &input)
{
    if (input.empty())
        return 0;
    const auto byte = static_cast<uint8_t>(input.front());
    input.remove_prefix(1);
    return byte;
}

FuzzSeparators::FuzzSeparators(uint8_t choice)
    : scoped_(kSeparators[choice % kSeparators.size()].decimal,
              kSeparators[choice % kSeparators.size()].thousands)
{
}

} // namespace korvane::fuzz
