#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.
#include <filesystem>
#include <string>

namespace korvane::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file (bytes as given) and returns its full path.
    std::string write(const std::string &name, const std::string &content) const;
    std::string read(const std::string &name) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path &p);

} // namespace korvane::test
