// The folder watch: once a second, while monitoring is on, the monitoring session takes the first
// settled csv file of the program folder; the window shows what came of it. APPLY asks the
// session to analyse the held data again.
#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "app/YPlusFrm.h"
#include "monitor/MonitoringSession.h"
#include "monitor/MonParms.h"
#include "monitor/NumberTexts.h"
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
    for (int b = 0; b < monitor::kRanges; ++b)
        boxes.text[b] = ui::ss(pTB[b]->text());
    return boxes;
}

monitor::DataSet &YPlusFrm::monitorData() { return session_->data(); }

void YPlusFrm::CSVlookTimer_Timer()
{
    if (!monitoring_ && !applyingParms_ && !session_->followingCase())
        return;
    if (bBusy_)
        return;  // a message box of the running tick is open
    bBusy_ = true;
    struct ClearBusy {
        bool &busy;
        ~ClearBusy() { busy = false; }
    } clearBusy{bBusy_};

    const monitor::MonParmTexts boxes = parameterBoxes();
    if (monitoring_ || applyingParms_) {
        const monitor::TickOutcome o = applyingParms_ ? session_->apply(boxes, ui::localDateText)
                                                      : session_->tick(boxes, ui::localDateText);
        showOutcome(o, boxes);
        if (o.kind == monitor::TickOutcome::Kind::Analysed && o.newFile)
            return;   // a csv file of the drop folder is shown; the case waits for the next tick
    }
    if (session_->followingCase() && !applyingParms_)
        followCaseTick(boxes);
}

void YPlusFrm::showOutcome(const monitor::TickOutcome &o, const monitor::MonParmTexts &boxes)
{
    using Kind = monitor::TickOutcome::Kind;
    const bool shown = o.kind == Kind::Analysed || (o.kind == Kind::Stopped && o.newFile);
    if (shown) {
        results::RForm &r = results();
        if (o.newFile)
            r.clearPlot();
        r.writeHeader();
        r.writeResultsTable();
        if (boxes.minWhileMon != 0)
            showMinimized();
        r.showResults();
    }
    if (o.kind == Kind::Stopped)
        setMonitoring(false);
    if (!o.message.empty())
        dialogs_.message(o.message);
    if (shown && o.newFile)
        results().showNewResults();
}

// ---------------------------------------------------------------- a followed OpenFOAM case

bool YPlusFrm::followCase(const std::string &path)
{
    const monitor::TickOutcome o = session_->followCase(path);
    if (o.kind == monitor::TickOutcome::Kind::Refused) {
        dialogs_.message(o.message);
        return false;
    }
    // A stop is asked for each case anew.
    stopLog_.clear();
    if (rForm_) {
        rForm_->stopControl().showIdle();
        rForm_->setStopNote({});
    }
    CaseLab->setText(ui::qs(path));
    CaseLab->setToolTip(ui::qs(path));
    if (rForm_)
        rForm_->setDataSets({}, {}, {});
    CSVlookTimer_Timer();   // the data sets already written show at once
    return true;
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

void YPlusFrm::showCaseEntries()
{
    std::vector<std::string> names, texts;
    for (const auto &e : session_->caseEntries()) {
        names.push_back(e.name);
        texts.push_back(e.text);
    }
    results().setDataSets(names, texts, session_->chosenDataSet());
}

void YPlusFrm::followCaseTick(const monitor::MonParmTexts &boxes)
{
    const int32_t previousRows = session_->chosenDataSet().empty() ? 0 : session_->data().nRows;
    bool entriesChanged = false;
    const monitor::TickOutcome o = session_->caseTick(boxes, ui::localDateText, &entriesChanged);
    showStopState();
    if (entriesChanged || (o.kind == monitor::TickOutcome::Kind::Analysed && o.newFile))
        showCaseEntries();
    if (o.kind != monitor::TickOutcome::Kind::Analysed)
        return;
    if (o.newFile)
        showOutcome(o, boxes);
    else
        results().showGrownResults(previousRows);
}

void YPlusFrm::chooseDataSet(const std::string &name)
{
    const monitor::TickOutcome o = session_->chooseDataSet(name, parameterBoxes(), ui::localDateText);
    if (o.kind == monitor::TickOutcome::Kind::Analysed)
        showOutcome(o, parameterBoxes());
    showCaseEntries();   // a refused choice goes back to the shown data set
}

void YPlusFrm::rerunWithAppliedParameters()
{
    results::RForm &r = results();
    r.load();
    for (int b = 0; b < monitor::kRanges; ++b)
        r.dotDesc[b]->setCaption("1st " + pTB[b]->text() + "% stable iteration");
    CSVlookTimer_Timer();
    const results::ResultsView &view = r.view();
    if (view.nPlotCol != 0)
        r.plotDriver().plot(view.nPlotCol, view.nPlotIter, 0, 0);
}

} // namespace korvane::app
