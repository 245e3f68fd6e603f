/*
 * Sorts solver-log events into fatal errors and run ends, and places each event on a row of a data
 * set with a binary search over column 1, which must rise. It also formats the events for the text
 * after the results table and for the one-line status, and recognises a log's data sets by their
 * "<log name>: <group>" names. Log data sets whose name ends in residuals, continuity or Courant
 * open on the log scale.
 */
#include "session/LogEventMarks.h"

#include <algorithm>

namespace korvane::session {

bool isFatal(const foam::LogEvent &event)
{
    using Kind = foam::LogEvent::Kind;
    return event.kind == Kind::FatalError || event.kind == Kind::FloatingPoint || event.kind == Kind::StackTrace;
}

bool isRunEnd(const foam::LogEvent &event)
{
    using Kind = foam::LogEvent::Kind;
    return event.kind == Kind::End || event.kind == Kind::ParallelEnd;
}

std::vector<LogEventMark> eventMarks(const model::ReadFile &file, const std::vector<LogEventNote> &notes)
{
    std::vector<LogEventMark> marks;
    marks.reserve(notes.size());
    // The search reads RawVal.at(1, row) for rows 1 to nRows, so it runs only when column 1 exists
    // and the matrix holds at least nRows rows.
    const bool hasTimes = file.nCols >= 1 && file.RawVal.cols() >= 1 && file.RawVal.rows() >= file.nRows;
    for (const LogEventNote &note : notes) {
        LogEventMark mark{0, note.text(), isFatal(note.event)};
        // A step of 0 or less means the event came before the first step, so its iteration stays
        // 0.
        if (hasTimes && note.event.step > 0) {
            // The times of a data set rise (a restart replaces the rows from its first time on).
            int32_t lo = 1, hi = file.nRows + 1;
            // Lower-bound search for the first row whose time is at or after the event's time. For
            // example, with times 0.1, 0.2, 0.3 and an event at 0.25: lo=1, hi=4; mid=2 gives 0.2
            // < 0.25, so lo=3; mid=3 gives 0.3, so hi=3; the result is row 3.
            while (lo < hi) {
                const int32_t mid = lo + (hi - lo) / 2;
                if (file.RawVal.at(1, mid) < note.event.time)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            // When lo ends at nRows+1, every row is earlier than the event, so the event's step is
            // not shown yet and the iteration stays 0.
            if (lo <= file.nRows)
                mark.iteration = lo;
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::string eventListText(const std::vector<LogEventNote> &notes)
{
    if (notes.empty())
        return {};
    std::string text = "Events of the solver log:";
    for (const LogEventNote &note : notes) {
        // Each note starts a new CRLF line indented by two spaces; an embedded newline becomes the
        // same break and indent, and bare CRs are dropped.
        text += "\r\n  ";
        for (char c : note.text()) {
            if (c == '\n')
                text += "\r\n  ";
            else if (c != '\r')
                text += c;
        }
    }
    return text;
}

std::string oneLine(const std::string &text)
{
    std::string line;
    std::size_t at = 0;
    // The `<=` also visits the piece after the last newline, or the whole text when there is none.
    // Blank pieces add nothing, so " a \n\n b " gives "a b".
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::size_t b = at, e = end;
        while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r'))
            ++b;
        while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
            --e;
        if (e > b)
            line += (line.empty() ? "" : " ") + text.substr(b, e - b);
        at = end + 1;
    }
    return line;
}

bool isLogDataSet(const std::string &name)
{
    const std::size_t colon = name.find(": ");
    return colon != std::string::npos && isSolverLogName(name.substr(0, colon));
}

bool opensOnLogScale(const std::string &name)
{
    if (!isLogDataSet(name))
        return false;
    // The group must be the last word and must follow a space: "log.x: bottomWater residuals"
    // matches, but "log.x: myresiduals" does not.
    for (const char *group : {"residuals", "continuity", "Courant"}) {
        const std::string g = group;
        if (name.size() > g.size() && name.compare(name.size() - g.size(), g.size(), g) == 0 &&
            (name[name.size() - g.size() - 1] == ' '))
            return true;
    }
    return false;
}

} // namespace korvane::session
