#include "session/FolderWatch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "session/CaseLogs.h"

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

bool isCsvName(const std::string &name)
{
    if (name.size() < 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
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
        if (fa.gcount() != fb.gcount() ||
            !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
            return false;
        if (fa.gcount() == 0)
            return fb.peek() == std::char_traits<char>::eof();
    }
}

} // namespace

std::string csvBase(const std::string &name)
{
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

OpenState openStateOf(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenState::Unknown; // gone or unreadable: the read that follows says so
    // A write lease is granted only while no other descriptor of the file is open anywhere.
    // It is refused with EACCES for a file of another user and EINVAL where the file system
    // has no leases: then nobody can tell.
    OpenState state = OpenState::Unknown;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        state = OpenState::Closed;
    } else if (errno == EAGAIN || errno == EBUSY) {
        state = OpenState::Open;
    }
    ::close(fd);
    return state;
}

std::optional<FolderWatch::Seen> FolderWatch::look(const std::string &name) const
{
    std::error_code ec;
    Seen now{name, fs::file_size(folder_ / name, ec), {}, now_()};
    if (ec)
        return std::nullopt;
    now.modified = fs::last_write_time(folder_ / name, ec);
    if (ec)
        return std::nullopt;
    return now;
}

std::optional<std::string> FolderWatch::settledCsv()
{
    std::error_code ec;
    std::map<std::string, Seen> now;
    for (const auto &entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!(isCsvName(name) || isSolverLogName(name)) || !entry.is_regular_file(ec))
            continue;
        if (auto seen = look(name)) {
            // Unchanged since the last call: quiet since it was first seen so.
            const auto before = seen_.find(name);
            if (before != seen_.end() && before->second.size == seen->size &&
                before->second.modified == seen->modified)
                seen->since = before->second.since;
            now.emplace(name, *seen);
        }
    }
    std::swap(seen_, now); // `now` holds the previous call's files
    // Every waiting file is looked at in name order: one that another program holds open (a
    // solver pausing between rows) waits alone, the files after it go on.
    for (auto it = seen_.begin(); it != seen_.end(); ++it) {
        const Seen &file = it->second;
        const auto before = now.find(file.name);
        // A granted lease says nobody has the file open now; the quiet period keeps a writer's
        // pause (or a close and a reopen to append) from being taken for the end, and is all
        // there is to go by where no lease can be had.
        const bool settled = before != now.end() && before->second.size == file.size &&
                             before->second.modified == file.modified &&
                             now_() - file.since >= quiet_ &&
                             probe(folder_ / file.name) != OpenState::Open;
        if (!settled)
            continue;
        handedOut_ = file;
        // Should it still be here at the next call (left for later), it has to settle again.
        seen_.erase(it);
        return handedOut_->name;
    }
    return std::nullopt;
}

bool FolderWatch::unchangedSinceSettled(const std::string &name) const
{
    if (!handedOut_ || handedOut_->name != name)
        return false;
    const auto now = look(name);
    return now && now->size == handedOut_->size && now->modified == handedOut_->modified &&
           probe(folder_ / name) != OpenState::Open;
}

void FolderWatch::setFolder(std::filesystem::path folder)
{
    unlock();
    folder_ = std::move(folder);
    seen_.clear();
    handedOut_.reset();
}

std::optional<std::string> FolderWatch::lock()
{
    if (lockFd_ >= 0)
        return std::nullopt;
    std::error_code ec;
    fs::create_directories(archiveFolder(), ec);
    const fs::path file = archiveFolder() / ".korvane-monitoring.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return "Monitoring can not start: the lock file '" + file.string() +
               "' can not be opened: " + std::strerror(errno) + ".";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return "Another Korvane is monitoring this folder already:\r\n" + folder_.string() +
               "\r\n\r\nMonitoring stays off here, so that the two do not read and move the "
               "same files.";
    }
    lockFd_ = fd;
    removeStalePartials();
    return std::nullopt;
}

void FolderWatch::removeStalePartials()
{
    // Only the holder of the lock archives, so a partial copy found now is a dead one's.
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto &entry : fs::directory_iterator(archiveFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 9 && name.front() == '.' && name.ends_with(".partial") &&
            !entry.is_directory(ec))
            stale.push_back(entry.path());
    }
    for (const fs::path &file : stale)
        fs::remove(file, ec);
}

void FolderWatch::unlock()
{
    if (lockFd_ < 0)
        return;
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

fs::path FolderWatch::archiveName(const std::string &base) const
{
    std::error_code ec;
    fs::path dest = archiveFolder() / (base + ".csv");
    for (int i = 2; fs::exists(dest, ec); ++i)
        dest = archiveFolder() / (base + "-" + std::to_string(i) + ".csv");
    return dest;
}

fs::path FolderWatch::archiveNameOfLog(const std::string &name) const
{
    std::error_code ec;
    fs::path dest = archiveFolder() / name;
    for (int i = 2; fs::exists(dest, ec); ++i)
        dest = archiveFolder() / (name + "-" + std::to_string(i));
    return dest;
}

std::optional<std::string> FolderWatch::archive(const std::string &name)
{
    const fs::path source = folder_ / name;
    const fs::path dest = isCsvName(name) ? archiveName(csvBase(name)) : archiveNameOfLog(name);
    // On the same file system a second name is instant whatever the size, takes no room and is
    // whole from its first moment; it never replaces a file that took the name meanwhile.
    std::error_code linkError;
    if (links_)
        fs::create_hard_link(source, dest, linkError);
    if (links_ && !linkError) {
        if (!fs::remove(source, linkError) || linkError)
            return "it was copied to '" + dest.string() + "' but could not be deleted: " +
                   (linkError ? linkError.message() : std::string("it is gone"));
        return std::nullopt;
    }
    // Hidden and without the .csv ending: a copy cut off by a crash does not pass for an archived
    // file, and the next archiving of the same name overwrites it.
    const fs::path partial = archiveFolder() / ("." + dest.filename().string() + ".partial");
    std::error_code ec;
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return "it could not be copied to '" + dest.string() + "': " + ec.message();
    }
    if (!sameBytes(source, partial)) {
        fs::remove(partial, ec);
        return "its copy '" + dest.string() + "' does not match the original";
    }
    if (beforeRename_ && !beforeRename_())
        return "archiving was stopped before the copy was complete";
    fs::rename(partial, dest, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return "it could not be copied to '" + dest.string() + "': " + ec.message();
    }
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

} // namespace korvane::session
