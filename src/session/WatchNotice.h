#pragma once
// The text of the folder watch's message box. The box does not stop the watch, so what the watch
// says while it is open goes into it: the first message as it is, each later one by its file,
// and past a bound only their number, so that a folder full of refused files gives one box of a
// readable length.
#include <cstddef>
#include <string>

namespace korvane::session {

class WatchNotice {
public:
    // Messages listed in full after the first; the rest are counted.
    static constexpr std::size_t kListed = 10;   // a box that fits a laptop screen

    // A new box: `text` alone.
    void start(std::string text);
    // A later message about `file` (none when empty), added to the box that is open.
    void add(const std::string &file, const std::string &text);
    std::string text() const;

private:
    std::string listed_;
    std::size_t added_ = 0;
};

} // namespace korvane::session
