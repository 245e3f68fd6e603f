/*
 * Reads a case's system/controlDict and replaces it in place, refusing whenever the change would
 * reach past this case's own file or past what its owner set on it. readControlDict looks at the
 * name with lstat, rejects links, extra hard links and a real path outside the case, then opens it
 * with O_NOFOLLOW and compares device and inode with the lstat result. The owner, group, mode and
 * inode it records are what replaceKeepingOwner puts back on the new file. That write goes through
 * a temporary file and a rename, and isEditTemporary recognises its temporary names.
 * SystemFolderLock holds a flock on the system folder for its lifetime and, once it holds the
 * lock, clears temporaries left behind.
 */
#include "foam/ControlDictFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane::foam {
namespace fs = std::filesystem;

namespace {

constexpr const char *kFile = "system/controlDict";

// Only the permission, set-id and sticky bits are kept, so the text is always four octal digits,
// e.g. 0100644 gives "0644"; eight characters hold that and the terminating NUL.
std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Reads 16 KiB blocks until read returns 0 and retries after EINTR; on a read error errno is left
// set for the caller and whatever was already appended stays in `text`.
bool readAllFd(int fd, std::string &text)
{
    char block[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(block, static_cast<std::size_t>(n));
    }
}

// ".controlDict.XXXXXX" or ".controlDict.korvane-orig.XXXXXX": a temporary file of an edit.
bool isEditTemporary(const std::string &name)
{
    // A match is a stem plus exactly six letters or digits, the form mkstemp gives the "XXXXXX"
    // that replaceKeepingOwner appends: ".controlDict.a1B2c3" matches, ".controlDict.tmp" does
    // not. The second stem is the temporary of the backup file "controlDict.korvane-orig".
    for (const std::string stem : {".controlDict.", ".controlDict.korvane-orig."}) {
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0)
            continue;
        bool random = true;
        for (std::size_t i = stem.size(); i < name.size(); ++i)
            random = random && std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        if (random)
            return true;
    }
    return false;
}

} // namespace

// O_NOFOLLOW makes open fail with ELOOP when the last name is a symbolic link; O_NONBLOCK keeps
// open from waiting on a FIFO, which the S_ISREG test then refuses.
std::optional<std::string> readNoLink(const fs::path &path, std::string &reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAllFd(fd, text);
    if (!ok)
        reason = S_ISREG(st.st_mode) ? std::strerror(errno) : "it is not a file";
    ::close(fd);
    return ok ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

std::optional<std::string> readControlDict(const fs::path &caseFolder, ControlDictFile &file)
{
    const fs::path path = caseFolder / "system" / "controlDict";
    struct stat st {};
    // lstat looks at the name itself, not at a link's target; a missing name, a folder or any
    // other kind of entry is reported as no file.
    if (::lstat(path.c_str(), &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)))
        return "there is no file " + std::string(kFile) + " in " + caseFolder.string();
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        // The target only goes into the message; when it cannot be read the text shows an empty
        // path.
        const fs::path target = fs::read_symlink(path, ec);
        return std::string(kFile) + " is a symbolic link (to " + target.string() +
               "): a change to it would change the file it points to, which other cases may share, so "
               "Korvane does not write through it; make it a file of this case alone to let Korvane "
               "stop the run";
    }
    // st_nlink counts every name of the file, this one included: 3 gives "has 2 other hard links",
    // 2 gives "1 other hard link".
    if (st.st_nlink > 1)
        return std::string(kFile) + " has " + std::to_string(st.st_nlink - 1) + " other hard link" +
               (st.st_nlink > 2 ? "s" : "") +
               " (other names of the same file, which other cases may share), so Korvane does not "
               "change it; make it a file of this case alone to let Korvane stop the run";
    // The system folder itself may be a link to a folder that other cases share.
    std::error_code ec;
    // canonical resolves every link along the way, so a system folder (or a case path) that leads
    // elsewhere gives a path other than the case's own; either call failing sets ec and refuses.
    const fs::path real = fs::canonical(path, ec);
    const fs::path own = fs::canonical(caseFolder, ec) / "system" / "controlDict";
    if (ec || real != own)
        return std::string(kFile) + " is reached through a link (it is " + real.string() +
               "), a file that other cases may share, so Korvane does not change it";

    // Opened by name again, so the name may by now belong to another file; the inode check below
    // catches that.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string(kFile) + " cannot be read: " + std::strerror(errno);
    struct stat opened {};
    std::string text;
    const bool read = ::fstat(fd, &opened) == 0 && readAllFd(fd, text);
    // errno is saved before close, which may overwrite it.
    const int err = errno;
    ::close(fd);
    if (!read)
        return std::string(kFile) + " cannot be read: " + std::strerror(err);
    // A different device or inode from the lstat result means the name was swapped between the two
    // calls, and the text read is not that of the file checked above.
    if (opened.st_ino != st.st_ino || opened.st_dev != st.st_dev || !S_ISREG(opened.st_mode))
        return std::string(kFile) + " was replaced while Korvane read it";

    // Only root can give the new file to another user through the fchown in replaceKeepingOwner,
    // so other users may edit only their own file.
    if (opened.st_uid != ::geteuid() && ::geteuid() != 0)
        return std::string(kFile) + " belongs to another user (user id " + std::to_string(opened.st_uid) +
               "): a new file in its place would belong to you, so Korvane does not change it";
    if ((opened.st_mode & S_IWUSR) == 0)
        return std::string(kFile) + " is read-only (mode " + octal(opened.st_mode) +
               "): it was protected, so Korvane does not change it";
    // `file` is filled only here, after every check passed; on any refusal it is left as the
    // caller passed it.
    file.text = std::move(text);
    file.owner = opened.st_uid;
    file.group = opened.st_gid;
    file.mode = opened.st_mode & 07777;
    file.inode = opened.st_ino;
    return std::nullopt;
}

SystemFolderLock::SystemFolderLock(const fs::path &caseFolder)
{
    const fs::path folder = caseFolder / "system";
    // The folder is opened read-only only to have a descriptor for flock; nothing is created to
    // take the lock.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;   // the edit itself says why the folder cannot be used
    // LOCK_NB makes a second holder fail at once with EWOULDBLOCK rather than wait; only that
    // error sets a refusal, other errors just leave no lock.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            refusal_ = "another Korvane is changing " + std::string(kFile) + " right now";
        ::close(fd_);
        fd_ = -1;   // no lock (a file system without locks): nothing else is known to be dead
        return;
    }
    // Only the holder of the lock edits, so a temporary file found now is a killed one's.
    std::error_code ec;
    // Error codes end the sweep quietly on an unreadable folder instead of throwing.
    // symlink_status does not follow links, so only regular files with a temporary's name are
    // removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isEditTemporary(it->path().filename().string()) && it->symlink_status(typeError).type() ==
                                                                     fs::file_type::regular)
            fs::remove(it->path(), typeError);
    }
}

SystemFolderLock::~SystemFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // releases the lock
}

std::optional<std::string> replaceKeepingOwner(const fs::path &path, const std::string &text, uid_t owner,
                                               gid_t group, mode_t mode)
{
    // The temporary sits in the same folder as `path`, so the rename stays on one file system; its
    // dotted name is the form isEditTemporary recognises.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return std::string(std::strerror(errno));
    // Every failure after mkstemp closes and removes the temporary, so `path` itself is never
    // touched.
    const auto fail = [&](std::string why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::optional<std::string>(std::move(why));
    };
    // write may take fewer bytes than asked for, so the loop resumes at `done`; a write of zero
    // bytes is reported as ENOSPC.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(std::strerror(n < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    // fstat gives the owner the new file got; fchown runs only when that differs, so a user
    // editing their own file never needs the right to change owners.
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    // The owner first: a change of owner clears the set-id bits that the mode may then set.
    if ((st.st_uid != owner || st.st_gid != group) && ::fchown(fd, owner, group) != 0)
        return fail("its owner (user id " + std::to_string(owner) + ", group id " + std::to_string(group) +
                    ") cannot be kept: " + std::strerror(errno));
    // fchmod always runs, because mkstemp creates the file with mode 0600.
    if (::fchmod(fd, mode) != 0)
        return fail("its mode " + octal(mode) + " cannot be kept: " + std::strerror(errno));
    // The data reaches the disk before the rename, so after a crash the name holds either the old
    // file or the complete new one.
    if (::fsync(fd) != 0)
        return fail(std::strerror(errno));
    // close can report a write error delayed until then; the temporary is removed and the rename
    // is skipped.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return std::string(std::strerror(err));
    }
    // rename() replaces the name itself: a link there is replaced, its target left alone.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return std::string(std::strerror(err));
    }
    // A folder that cannot be opened here is left alone: the rename has already taken place.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);   // the rename itself reaches the disk
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace korvane::foam
