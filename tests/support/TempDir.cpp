/*
 * Creates a folder with a random name under the system temporary path and removes it, with all its
 * contents, on destruction. write() and read() work on files inside it, and readFile() reads any
 * file whole.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

TempDir::TempDir()
{
    std::random_device rd;
    // create_directory returns false when the name already exists, so a collision tries a new
    // random name; after 100 failures it throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("korvane-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Adding owner permissions first lets remove_all get through folders a test made unreadable.
    // Errors go to ec, so the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string &name, const std::string &content) const
{
    auto p = path_ / name;
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p.string();
}

std::string TempDir::read(const std::string &name) const { return readFile(path_ / name); }

std::string readFile(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened yields an empty string.
    ss << in.rdbuf();
    return ss.str();
}

} // namespace korvane::test
