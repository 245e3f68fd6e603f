/*
 * Builds the message box's text: start() resets it to one message, add() appends up to kListed
 * more, and text() reports how many went unlisted.
 */
#include "session/WatchNotice.h"

namespace korvane::session {

void WatchNotice::start(std::string text)
{
    listed_ = std::move(text);
    added_ = 0;
}

void WatchNotice::add(const std::string &file, const std::string &text)
{
    // Counting goes on past the bound: after 12 adds, 10 are listed and text() ends "... and 2
    // more messages".
    if (++added_ > kListed)
        return;
    listed_ += "\r\n\r\n" + (file.empty() ? text : "'" + file + "': " + text);
}

std::string WatchNotice::text() const
{
    if (added_ <= kListed)
        return listed_;
    const std::size_t more = added_ - kListed;
    return listed_ + "\r\n\r\n... and " + std::to_string(more) + " more message" +
           (more == 1 ? "" : "s") + " about files since this box opened (files that were refused are in OldCSVs).";
}

} // namespace korvane::session
