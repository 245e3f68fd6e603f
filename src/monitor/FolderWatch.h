#pragma once
// The file side of the folder watch: which csv file of the watched folder is ready to be read,
// and moving an unusable one into the archive folder "OldCSVs" without losing it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace korvane::monitor {

class FolderWatch {
public:
    explicit FolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path &folder() const { return folder_; }
    std::filesystem::path archiveFolder() const { return folder_ / "OldCSVs"; }

    // The first csv file of the folder by name, once its size and modification time are the same
    // as at the previous call: a file still being written is left alone for one more tick.
    std::optional<std::string> settledCsv();

    // The archive name of `base`: OldCSVs/<base>.csv, or with -2, -3, ... when that is taken.
    std::filesystem::path archiveName(const std::string &base) const;

    // Copies the file into the archive under archiveName and deletes it only after the copy has
    // been verified. nullopt on success, otherwise the reason (the original is kept).
    std::optional<std::string> archive(const std::string &name);

    // Deletes an analysed file; the reason when that fails.
    std::optional<std::string> remove(const std::string &name);

private:
    struct Seen {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
    };
    std::filesystem::path folder_;
    std::optional<Seen> last_;
};

// "forces.csv" -> "forces": the name without its last four characters.
std::string csvBase(const std::string &name);

} // namespace korvane::monitor
