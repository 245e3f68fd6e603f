// Ending the followed run once it is stable: the results window's control asks for the columns
// that must be stable, the range and the columns that must be below a value, the monitoring session holds the stop and judges it on every tick, and what it
// decides and what came of it go into the control and the note after the results table.
#include "app/YPlusFrm.h"
#include "session/CaseFollower.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"
#include "results/RForm.h"
#include "results/StopControl.h"
#include "results/StopRuleDialog.h"
#include "ui/Dialogs.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"

namespace korvane::app {

void YPlusFrm::StopWhenStable_Click()
{
    const session::CaseFollower *follower = session_->caseFollower();
    if (!follower)
        return;
    std::vector<results::StopRuleDialog::DataSetColumns> dataSets;
    for (const session::MonitoringSession::CaseEntry &e : session_->caseEntries()) {
        if (!e.analysable)
            continue;
        const model::ReadFile file = follower->readFile(e.name);
        results::StopRuleDialog::DataSetColumns d{e.name, {}};
        for (int32_t c = 2; c <= file.nCols; ++c)
            d.columns.push_back(file.ColTitle[static_cast<std::size_t>(c)][0]);
        dataSets.push_back(std::move(d));
    }
    const model::MonParmTexts boxes = parameterBoxes();
    // The rule is judged with the panel's parameters: they must be usable numbers.
    if (const model::MonParmsCheck checked = model::checkMonParms(boxes); !checked.values) {
        dialogs_.message(checked.refusal);
        return;
    }
    results::StopRuleDialog dialog(dataSets, session_->chosenDataSet(), boxes.pct, &results());
    if (!(runStopDialog ? runStopDialog(dialog) : dialog.exec() == QDialog::Accepted))
        return;
    // (the dialog's OK refuses such a value; this holds for any other way it was closed)
    if (const auto why = dialog.problem()) {
        dialogs_.message(*why);
        return;
    }
    const session::TickOutcome o = session_->stopWhenStable(dialog.rule(), boxes);
    if (o.kind == session::TickOutcome::Kind::Refused) {
        dialogs_.message(o.message);
        return;
    }
    stopLog_.clear();
    showStopState();
}

void YPlusFrm::CancelStop_Click()
{
    if (const session::RunStopper *stopper = session_->stopper())
        stopLog_ += (stopLog_.empty() ? "" : "\r\n") + std::string("Stop cancelled: ") +
                    stopper->ruleText() + ".";
    session_->cancelStop();
    showStopState();
}

void YPlusFrm::forgetStop()
{
    stopLog_.clear();
    if (rForm_) {
        rForm_->stopControl().showIdle();
        rForm_->setStopNote({});
        rForm_->placeDataSetTools();
    }
}

void YPlusFrm::showStopState()
{
    const session::RunStopper::Event e = session_->takeStopEvent();
    using Kind = session::RunStopper::Event::Kind;
    if (e.kind != Kind::None)
        stopLog_ += (stopLog_.empty() ? "" : "\r\n") + e.message;
    if (!rForm_)
        return;
    if (e.kind == Kind::Requested)
        notifyDesktop("Korvane: the stop rule holds", e.message);
    std::string note = stopLog_;
    if (const session::RunStopper *stopper = session_->stopper()) {
        const bool requested = stopper->phase() == session::RunStopper::Phase::Requested;
        rForm_->stopControl().showArmed(requested ? "Stop requested; waiting for the solver to stop"
                                                  : "Stops the run when " + stopper->ruleText(),
                                        stopper->statusText());
        note += (note.empty() ? "" : "\r\n") + stopper->statusText();
    } else {
        rForm_->stopControl().showIdle();
    }
    rForm_->setStopNote(note);
    rForm_->placeDataSetTools();   // the control's text, and so its width, may have changed
    // What the user has to act on also comes as a message, in the box that does not wait for
    // OK: the case, the stop and the drop folder go on while it is open.
    if (e.kind == Kind::Refused || e.kind == Kind::NoReaction || e.kind == Kind::Ended)
        tellAboutFile({}, e.message);
}

} // namespace korvane::app
