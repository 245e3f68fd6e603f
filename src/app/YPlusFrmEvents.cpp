// The events of the solver logs: into the results window, a fatal error at once in the box that
// does not wait, and the desktop's notifications when the user asked for them.
#include "app/YPlusFrm.h"
#include "results/RForm.h"
#include "session/LogEventMarks.h"
#include "session/MonitoringSession.h"
#include "ui/Platform.h"

namespace korvane::app {

void YPlusFrm::showLogEvents()
{
    for (const session::LogEventNote &note : session_->takeLogEvents()) {
        // A stack trace follows the error or exception that was said already.
        using Kind = foam::LogEvent::Kind;
        if (note.event.kind == Kind::FatalError || note.event.kind == Kind::FloatingPoint) {
            // The data read so far stay shown.
            tellAboutFile(note.log, note.text());
            notifyDesktop("Korvane: fatal error in " + note.log, note.text());
        } else if (session::isRunEnd(note.event)) {
            notifyDesktop("Korvane: the run ended", note.text());
        }
    }
    if (rForm_)
        rForm_->showLogEvents(session_->shownLogEvents());
}

void YPlusFrm::notifyDesktop(const std::string &summary, const std::string &body)
{
    if (rForm_ && rForm_->notificationsOn())
        platform_.notify(summary, body);
}

} // namespace korvane::app
