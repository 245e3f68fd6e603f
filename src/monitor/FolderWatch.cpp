/*
 * Picks the csv file of the watched folder that sorts first by name, and reports it only once two
 * successive calls see the same name, size and modification time; last_ holds that snapshot
 * between calls and is cleared after a report, so an unchanged file needs two more calls before it
 * is reported again. Archiving copies a file into OldCSVs under a name not yet taken, compares the
 * copy byte for byte, and deletes the source only after that. Every failure comes back as reason
 * text.
 */
#include "monitor/FolderWatch.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace korvane::monitor {
namespace fs = std::filesystem;

namespace {

bool isCsvName(const std::string &name)
{
    if (name.size() < 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
    // The extension is compared without regard to case, so "DATA.CSV" counts as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".csv";
}

bool sameBytes(const fs::path &a, const fs::path &b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (true) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        // Both files are read in 64 KiB chunks; a different count means different lengths, and any
        // differing byte ends the comparison.
        if (fa.gcount() != fb.gcount() ||
            !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
            return false;
        // Both reads came back empty together, so the files are equal if the second has nothing
        // left either.
        if (fa.gcount() == 0)
            return fb.peek() == std::char_traits<char>::eof();
    }
}

} // namespace

std::string csvBase(const std::string &name)
{
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::optional<std::string> FolderWatch::settledCsv()
{
    std::error_code ec;
    std::optional<std::string> first;
    for (const auto &entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isCsvName(name) || !entry.is_regular_file(ec))
            continue;
        // Names compare byte by byte, so "B.csv" sorts before "a.csv".
        if (!first || name < *first)
            first = name;
    }
    if (!first) {
        last_.reset();
        return std::nullopt;
    }
    Seen now{*first, fs::file_size(folder_ / *first, ec), fs::last_write_time(folder_ / *first, ec)};
    // A file that vanished or could not be sized starts its wait again on the next call.
    if (ec) {
        last_.reset();
        return std::nullopt;
    }
    // Example: a file of 10 bytes grows to 20 between calls, so it is not settled; if the next
    // call sees 20 again, it is returned.
    const bool settled = last_ && last_->name == now.name && last_->size == now.size &&
                         last_->modified == now.modified;
    last_ = now;
    if (!settled)
        return std::nullopt;
    last_.reset();
    return first;
}

fs::path FolderWatch::archiveName(const std::string &base) const
{
    std::error_code ec;
    fs::path dest = archiveFolder() / (base + ".csv");
    // "forces.csv" taken gives "forces-2.csv", then "forces-3.csv"; an error from exists stops the
    // search at the current name.
    for (int i = 2; fs::exists(dest, ec); ++i)
        dest = archiveFolder() / (base + "-" + std::to_string(i) + ".csv");
    return dest;
}

std::optional<std::string> FolderWatch::archive(const std::string &name)
{
    const fs::path source = folder_ / name;
    const fs::path dest = archiveName(csvBase(name));
    std::error_code ec;
    // With no overwrite option, the copy fails if the destination appeared after archiveName chose
    // it.
    fs::copy_file(source, dest, fs::copy_options::none, ec);
    if (ec)
        return "it could not be copied to '" + dest.string() + "': " + ec.message();
    if (!sameBytes(source, dest)) {
        fs::remove(dest, ec);
        return "its copy '" + dest.string() + "' does not match the original";
    }
    // A false result with no error means the source was already gone.
    if (!fs::remove(source, ec) || ec)
        return "it was copied to '" + dest.string() + "' but could not be deleted: " +
               (ec ? ec.message() : std::string("it is gone"));
    return std::nullopt;
}

std::optional<std::string> FolderWatch::remove(const std::string &name)
{
    std::error_code ec;
    if (!fs::remove(folder_ / name, ec) || ec)
        return ec ? ec.message() : std::string("it is gone");
    return std::nullopt;
}

} // namespace korvane::monitor
