#pragma once
// The file system side of editing a case's system/controlDict: the file is read through no link,
// and refused when changing it would change more than this case's own file (a symbolic link,
// other hard links, a real path outside the case) or what the user set on it (another owner, a
// read-only file). Files are replaced through a temporary file and a rename that keeps the
// owner and the mode, while the system folder is locked against another Korvane; temporary
// files a killed Korvane left there are removed under that lock.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace korvane::foam {

struct ControlDictFile {
    std::string text;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;   // permission bits
    ino_t inode = 0;
};

// Reads the case's system/controlDict into `file`; the reason when Korvane must not edit it.
std::optional<std::string> readControlDict(const std::filesystem::path &caseFolder, ControlDictFile &file);

// An exclusive lock on the case's system folder for one edit (nothing is written to take it).
class SystemFolderLock {
public:
    explicit SystemFolderLock(const std::filesystem::path &caseFolder);
    ~SystemFolderLock();
    SystemFolderLock(const SystemFolderLock &) = delete;
    SystemFolderLock &operator=(const SystemFolderLock &) = delete;

    // Why the folder cannot be edited now (another Korvane holds it), or nullopt.
    const std::optional<std::string> &refusal() const { return refusal_; }

private:
    int fd_ = -1;
    std::optional<std::string> refusal_;
};

// Writes `text` as the file `path` (in the system folder) with the owner, group and mode given,
// through a temporary file and a rename: a link at `path` is replaced, never written through.
// The reason when it fails; then nothing is changed.
std::optional<std::string> replaceKeepingOwner(const std::filesystem::path &path, const std::string &text,
                                               uid_t owner, gid_t group, mode_t mode);

// The text of a regular file read through no link; nullopt (and the reason) otherwise.
std::optional<std::string> readNoLink(const std::filesystem::path &path, std::string &reason);

} // namespace korvane::foam
