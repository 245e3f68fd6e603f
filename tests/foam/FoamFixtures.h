#pragma once
// Small OpenFOAM cases written by the tests, and the real ones of tests/data/foam unpacked.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/TempDir.h"

namespace korvane::test {

// Writes (or appends) bytes to a file, creating its folders.
inline void writeText(const std::filesystem::path &file, const std::string &text, bool append = false)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << text;
}

inline void appendText(const std::filesystem::path &file, const std::string &text)
{
    writeText(file, text, true);
}

inline std::filesystem::path realFile(const std::string &name)
{
    return std::filesystem::path(KORVANE_TEST_DATA) / "foam" / "real" / name;
}

// A whole case of tests/data/foam/cases (every file kept gzipped) unpacked into `into`.
inline std::filesystem::path unpackCase(const std::string &name, const TempDir &into)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(KORVANE_TEST_DATA) / "foam" / "cases" / name;
    const fs::path to = into.path() / name;
    for (const auto &e : fs::recursive_directory_iterator(from)) {
        if (!e.is_regular_file() || e.path().extension() != ".gz")
            continue;
        fs::path target = to / fs::relative(e.path(), from);
        target.replace_extension();
        fs::create_directories(target.parent_path());
        const std::string command = "gzip -dc '" + e.path().string() + "' > '" + target.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("cannot unpack " + e.path().string());
    }
    return to;
}

} // namespace korvane::test
