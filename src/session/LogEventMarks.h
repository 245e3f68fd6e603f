#pragma once
// What the results window shows of a log's events: where each falls among the rows of a data set
// (a thin mark on the plot), the text listed after the results table, and which data sets of a
// log open on the log scale.
#include <cstdint>
#include <string>
#include <vector>

#include "model/DataSet.h"
#include "session/CaseLogs.h"

namespace korvane::session {

struct LogEventMark {
    int32_t iteration = 0;   // the row of the event's step; 0 when it has none (before the first step)
    std::string text;        // LogEventNote::text()
    bool fatal = false;      // a fatal error, a floating point exception or a stack trace
};

// A run that cannot go on: a fatal error, a floating point exception, a stack trace.
bool isFatal(const foam::LogEvent &event);
// The run ended: End, or Finalising parallel run.
bool isRunEnd(const foam::LogEvent &event);

// The events placed on the rows of `file` (column 1 holds the times): each at the first row whose
// time is the event's step time or later; an event of a step not yet shown, or before the first
// step, gets iteration 0.
std::vector<LogEventMark> eventMarks(const model::ReadFile &file, const std::vector<LogEventNote> &notes);

// The events as listed after the results table: "Events of the solver log:" and one line each
// (the lines after a warning's first indented).
std::string eventListText(const std::vector<LogEventNote> &notes);

// An event's text on one line (what the status line shows): its lines trimmed, joined by a space.
std::string oneLine(const std::string &text);

// A data set of a solver log whose values span decades: residuals, continuity errors, Courant
// numbers ("log.simpleFoam: residuals", "log.chtMultiRegionFoam: bottomWater residuals").
bool opensOnLogScale(const std::string &dataSetName);

// A data set of a solver log: its name is "<log file name>: <group>".
bool isLogDataSet(const std::string &dataSetName);

} // namespace korvane::session
