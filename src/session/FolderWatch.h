#pragma once
// The file side of the folder watch: which csv file (or solver log: log.*, *.log, slurm-*.out) of
// the watched folder is ready to be read, and moving an unusable one into the archive folder
// "OldCSVs" without losing it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace korvane::session {

// Whether another process has a file open, as far as this process can tell.
enum class OpenState {
    Closed,    // nobody has it open (a write lease was granted)
    Open,      // another process has it open
    Unknown,   // the file system or the file's owner does not let us ask
};

// What the write-lease probe says of `file`.
OpenState openStateOf(const std::filesystem::path &file);

// How long a file of the drop folder must keep its size and time before it is read: a writer
// that pauses (or closes and opens the file again to append) shorter than this keeps its file.
inline constexpr std::chrono::seconds kQuietPeriod{5};

class FolderWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit FolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~FolderWatch() { unlock(); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // One Korvane monitors a folder at a time: a lock file in the archive folder, held (flock)
    // while monitoring is on. nullopt when taken (or already held), else the message to show.
    std::optional<std::string> lock();
    void unlock();

    const std::filesystem::path &folder() const { return folder_; }
    // Watches another folder from now on: the lock (if held) is given up and what was seen of
    // the old folder is forgotten.
    void setFolder(std::filesystem::path folder);
    std::filesystem::path archiveFolder() const { return folder_ / "OldCSVs"; }

    // The first csv file of the folder by name that has settled: its size and modification time
    // are the same as at the previous call and have not changed for the quiet period, and no
    // other process has it open (where the file system can tell). A file still being written is
    // left alone and the files after it go on. Every csv file's size and time are kept from call
    // to call, so that a batch that has settled is handed out one file per call.
    std::optional<std::string> settledCsv();

    // True when the file handed out by settledCsv is still as it was then (same size and time)
    // and no other process is known to have it open: only then may it be deleted after its
    // analysis. A file that changed is left for a later tick, which reads it again.
    bool unchangedSinceSettled(const std::string &name) const;

    // Removes hidden copies (".<name>.partial") that an archiving cut off by a crash or a kill
    // left in the archive folder; called once the lock is held.
    void removeStalePartials();

    // For tests: the clock the quiet period is measured on, its length, and the open-file probe.
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    void setQuietPeriod(Clock::duration quiet) { quiet_ = quiet; }
    void setOpenProbe(std::function<OpenState(const std::filesystem::path &)> probe)
    {
        probe_ = std::move(probe);
    }

    // The archive name of `base`: OldCSVs/<base>.csv, or with -2, -3, ... when that is taken.
    std::filesystem::path archiveName(const std::string &base) const;
    // A solver log keeps its own name: OldCSVs/log.simpleFoam, log.simpleFoam-2, ...
    std::filesystem::path archiveNameOfLog(const std::string &name) const;

    // Gives the file its archive name as a second name (a hard link) and deletes the first. Where
    // that cannot be (another file system), copies the file into the archive under a temporary
    // name, verifies the copy, renames it to archiveName and only then deletes the original: a
    // copy cut off by a crash never takes an archive name. nullopt on success, otherwise the
    // reason (the original is kept).
    std::optional<std::string> archive(const std::string &name);

    // For tests: called between the verified copy and its rename; returning false stops the
    // archiving there, as a killed program would.
    void setBeforeArchiveRename(std::function<bool()> hook) { beforeRename_ = std::move(hook); }
    // For tests: archive by copying, as across file systems.
    void setArchiveByCopy() { links_ = false; }

    // Deletes an analysed file; the reason when that fails.
    std::optional<std::string> remove(const std::string &name);

private:
    struct Seen {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        Clock::time_point since;   // when this size and time were first seen
    };
    std::optional<Seen> look(const std::string &name) const;
    OpenState probe(const std::filesystem::path &file) const
    {
        return probe_ ? probe_(file) : openStateOf(file);
    }

    std::filesystem::path folder_;
    std::map<std::string, Seen> seen_;      // every csv file at the previous call
    std::optional<Seen> handedOut_;         // the last file settledCsv returned, as it was then
    std::function<bool()> beforeRename_;
    bool links_ = true;
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    Clock::duration quiet_ = kQuietPeriod;
    std::function<OpenState(const std::filesystem::path &)> probe_;
    int lockFd_ = -1;
};

// False when another process has the file open (a write lease is refused); true when nobody
// has, or when the file system cannot tell (then size and time are all there is to go by).
inline bool noOtherProcessHasOpen(const std::filesystem::path &file)
{
    return openStateOf(file) != OpenState::Open;
}

// "forces.csv" -> "forces": the name without its last four characters.
std::string csvBase(const std::string &name);

} // namespace korvane::session
