// The folder watch: once a second, while monitoring is on, the monitoring session takes the first
// settled csv file of the program folder; the window shows what came of it. APPLY asks the
// session to analyse the held data again.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <iostream>

#include "app/YPlusFrm.h"
#include "session/CaseFollower.h"
#include "session/LogEventMarks.h"
#include "session/MonitoringSession.h"
#include "model/MonParms.h"
#include "model/NumberTexts.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "results/StopControl.h"
#include "ui/Dialogs.h"
#include "ui/PictureLabel.h"
#include "ui/QtLocale.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

namespace korvane::app {

results::RForm &YPlusFrm::results()
{
    if (!rForm_) {
        rForm_ = std::make_unique<results::RForm>(session_->data(), [this] { return bandBoxes(); });
        rForm_->onDataSetChosen = [this](const std::string &name) { chooseDataSet(name); };
        // The chosen data set of a followed case as its files were read; a monitored csv file's
        // values are those the window holds.
        rForm_->dataAsRead = [this]() -> std::optional<model::ReadFile> {
            const session::CaseFollower *follower = session_->caseFollower();
            const std::string shown = session_->shownEntry();
            const std::string key = session::MonitoringSession::caseKey({});
            if (!follower || !shown.starts_with(key) || !follower->contains(shown.substr(key.size())))
                return std::nullopt;
            return follower->readFileAsRead(shown.substr(key.size()));
        };
        rForm_->stopControl().onStart = [this] { StopWhenStable_Click(); };
        rForm_->stopControl().onCancel = [this] { CancelStop_Click(); };
        // Pictures and tables are saved where the file browser is.
        rForm_->setDesktop(&dialogs_, &platform_, [this] { return browserFolder(); });
    }
    rForm_->setStartGeometry({shell_.dStartWidth, shell_.dStartHeight, shell_.dStartTop});
    return *rForm_;
}

results::BandBoxes YPlusFrm::bandBoxes() const
{
    results::BandBoxes boxes;
    for (int b = 0; b < 6; ++b)
        boxes.color[b] = pTB[b]->backColor();
    for (int b = 0; b < model::kRanges; ++b)
        boxes.text[b] = ui::ss(pTB[b]->text());
    return boxes;
}

model::DataSet &YPlusFrm::monitorData() { return session_->data(); }

session::FolderWatch &YPlusFrm::folderWatch() { return session_->watch(); }

void YPlusFrm::CSVlookTimer_Timer()
{
    if (!monitoring_ && !applyingParms_ && !session_->followingCase())
        return;
    if (bBusy_)
        return;
    {
        bBusy_ = true;
        struct ClearBusy {
            bool &busy;
            ~ClearBusy() { busy = false; }
        } clearBusy{bBusy_};
        watchTick();
    }
    // After the tick, so that what the box lets happen meanwhile finds the tick done.
    showPendingMessages();
}

void YPlusFrm::tellAboutFile(const std::string &file, const std::string &text)
{
    pendingMessages_.push_back({file, text});
    if (!bBusy_)
        showPendingMessages();
}

void YPlusFrm::showPendingMessages()
{
    // The box returns at once: the folder watch goes on while the user reads it, and what it
    // says meanwhile goes into the same box.
    while (!pendingMessages_.empty()) {
        const auto [file, text] = pendingMessages_.front();
        pendingMessages_.pop_front();
        if (dialogs_.noticeOpen())
            notice_.add(file, text);
        else
            notice_.start(text);
        dialogs_.notice(notice_.text());
    }
}

void YPlusFrm::watchTick()
{
    // The boxes are read once, here. While one holds what APPLY would refuse (a box being typed
    // into), no file is read: the drop folder and the case wait until the boxes are mended.
    const model::MonParmsCheck checked = model::checkMonParms(parameterBoxes());
    if (!checked.values)
        return;
    const model::MonParmValues &parms = *checked.values;
    if (monitoring_ || applyingParms_) {
        const session::TickOutcome o = applyingParms_ ? session_->apply(parms, ui::localDateText)
                                                      : session_->tick(parms, ui::localDateText);
        showOutcome(o, parms);
        if (o.kind == session::TickOutcome::Kind::Analysed && o.newFile)
            return;   // a csv file of the drop folder is shown; the case waits for the next tick
    }
    if (session_->followingCase() && !applyingParms_)
        followCaseTick(parms);
    showLogEvents();
}

void YPlusFrm::showOutcome(const session::TickOutcome &o, const model::MonParmValues &parms)
{
    using Kind = session::TickOutcome::Kind;
    const bool shown = o.kind == Kind::Analysed || (o.kind == Kind::Stopped && o.newFile);
    if (shown) {
        results::RForm &r = results();
        if (o.newFile)
            r.clearPlot();
        r.writeHeader();
        r.writeResultsTable();
        if (parms.minWhileMon != 0)
            showMinimized();
        r.showResults();
    }
    if (o.kind == Kind::Stopped)
        setMonitoring(false);
    if (!o.message.empty())
        tellAboutFile(o.file, o.message);
    if (shown && o.newFile) {
        showDataSets();
        const std::string &key = session_->shownEntry();
        results().setShownDataSet(key, session::opensOnLogScale(key.substr(key.find(':') + 1)));
        results().showNewResults();
        showLogEvents();
    }
}

// ---------------------------------------------------------------- a followed OpenFOAM case

bool YPlusFrm::followCase(const std::string &path)
{
    const session::TickOutcome o = session_->followCase(path);
    if (o.kind == session::TickOutcome::Kind::Refused) {
        dialogs_.message(o.message);
        return false;
    }
    caseProblems_.clear();
    // A stop is asked for each case anew.
    forgetStop();
    CaseLab->setText(ui::qs(path));
    CaseLab->setToolTip(ui::qs(path));
    StopCase->setEnabled(true);
    if (rForm_)
        showDataSets();   // the data sets of a case followed before leave the chooser
    CSVlookTimer_Timer();   // the data sets already written show at once
    return true;
}

void YPlusFrm::StopCase_Click()
{
    if (!session_->followingCase())
        return;
    session_->stopFollowingCase();
    CaseLab->clear();
    CaseLab->setToolTip({});
    StopCase->setEnabled(false);
    forgetStop();
    if (rForm_)
        showDataSets();
}

void YPlusFrm::WatchCase_Click()
{
    const std::string start =
        session_->followingCase() ? session_->followedCase() : browserFolder();
    const std::string chosen = dialogs_.chooseFolder(
        "OpenFOAM case to follow (the case folder or its postProcessing folder)", start);
    if (!chosen.empty())
        followCase(chosen);
}

void YPlusFrm::showDataSets()
{
    std::vector<std::string> keys, texts;
    for (const auto &e : session_->dataSetEntries()) {
        keys.push_back(e.key);
        texts.push_back(e.text);
    }
    results().setDataSets(keys, texts, session_->shownEntry());
}

void YPlusFrm::followCaseTick(const model::MonParmValues &parms)
{
    const int32_t previousRows = session_->chosenDataSet().empty() ? 0 : session_->data().nRows;
    bool entriesChanged = false;
    const session::TickOutcome o = session_->caseTick(parms, ui::localDateText, &entriesChanged);
    showStopState();
    for (const std::string &note : session_->takeCaseNotes())
        std::cerr << note << '\n';
    showCaseProblems();
    if (entriesChanged && !(o.kind == session::TickOutcome::Kind::Analysed && o.newFile))
        showDataSets();
    if (o.kind != session::TickOutcome::Kind::Analysed)
        return;
    if (o.newFile)
        showOutcome(o, parms);
    else
        results().showGrownResults(previousRows);
}

// What of the case cannot be read is said beside the case's name (all of it in the tool tip),
// for as long as it cannot be read.
void YPlusFrm::showCaseProblems()
{
    std::vector<std::string> problems = session_->caseProblems();
    if (problems == caseProblems_)
        return;
    caseProblems_ = std::move(problems);
    const std::string path = session_->followedCase();
    if (caseProblems_.empty()) {
        CaseLab->setText(ui::qs(path));
        CaseLab->setToolTip(ui::qs(path));
        return;
    }
    std::string text = path + "  -  cannot read " + caseProblems_.front();
    if (caseProblems_.size() > 1)
        text += " (and " + std::to_string(caseProblems_.size() - 1) + " more)";
    std::string tip = path;
    for (const std::string &problem : caseProblems_)
        tip += "\ncannot read " + problem;
    CaseLab->setText(ui::qs(text));
    CaseLab->setToolTip(ui::qs(tip));
}

void YPlusFrm::chooseDataSet(const std::string &key)
{
    const model::MonParmsCheck checked = model::checkMonParms(parameterBoxes());
    if (!checked.values) {
        dialogs_.message(checked.refusal);
        showDataSets();
        return;
    }
    const session::TickOutcome o = session_->chooseEntry(key, *checked.values, ui::localDateText);
    if (o.kind == session::TickOutcome::Kind::Analysed)
        showOutcome(o, *checked.values);
    else
        showDataSets();   // a refused choice goes back to the shown data set
    // A case's entry says itself why it cannot be shown; a file's values are told why here.
    if (o.kind == session::TickOutcome::Kind::Refused && !o.message.empty() &&
        key.starts_with("file:"))
        dialogs_.message(o.message);
}

void YPlusFrm::rerunWithAppliedParameters()
{
    results::RForm &r = results();
    r.load();
    for (int b = 0; b < model::kRanges; ++b)
        r.dotDesc[b]->setCaption("1st " + pTB[b]->text() + "% stable iteration");
    CSVlookTimer_Timer();
    const results::ResultsView &view = r.view();
    if (view.nPlotCol != 0)
        r.plotDriver().plot(view.nPlotCol, view.nPlotIter, 0, 0);
}

} // namespace korvane::app
