#pragma once
// A text file that another program appends to (a solver's log), read line by line: every update
// hands on only the whole lines added since the last one. A last line without its line end waits
// until it is complete. A file that shrank, was replaced or whose beginning or last read bytes
// changed (written anew in place) is read again from its start, after the reader was told so.
// The file is only ever opened for reading. Solver logs and postProcessing files are read
// through it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::foam {

// How much of a file is held at once.
struct ReadLimits {
    std::size_t longestLine = std::size_t{1} << 20;  // bytes of a line, without its line end
    std::size_t chunk = std::size_t{1} << 22;        // bytes read at once
};

class GrowingFile {
public:
    // What the lines go to.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void startAgain() = 0;                 // forget every line handed on so far
        virtual void line(std::string_view text) = 0;  // without its line end ('\n')
        virtual void longLine(char first) = 0;         // a line over ReadLimits::longestLine
        // False once the sink wants nothing more of this file (until it changes).
        virtual bool wantsMore() const { return true; }
    };

    explicit GrowingFile(std::filesystem::path path, ReadLimits limits = {});

    enum class Change { Unchanged, Appended, ReadAgain, Gone };
    Change update(Sink &sink);

    const std::filesystem::path &path() const { return path_; }
    double dateDays() const { return dateDays_; }     // modification time at the last read (0: none)
    uint64_t generation() const { return generation_; } // grows whenever the file is read anew
    const std::string &openError() const { return openError_; }  // why it could not be opened

private:
    void forget();
    bool readFrom(int fd, uint64_t size, Sink &sink);
    void advance(std::string &buffer, std::size_t count);

    std::filesystem::path path_;
    ReadLimits limits_;
    uint64_t device_ = 0, inode_ = 0, size_ = 0, offset_ = 0;
    int64_t modifiedNs_ = 0;
    bool started_ = false;
    bool skipping_ = false;  // within a line too long to hold: up to its line end
    std::string prefix_, lastBytes_;
    double dateDays_ = 0;
    uint64_t generation_ = 0;
    std::string openError_;
};

} // namespace korvane::foam
