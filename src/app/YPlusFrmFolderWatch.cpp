// The folder watch: once a second, while monitoring is on, the monitoring session takes the first
// settled csv file of the program folder; the window shows what came of it. APPLY asks the
// session to analyse the held data again.
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "app/YPlusFrm.h"
#include "monitor/MonitoringSession.h"
#include "monitor/MonParms.h"
#include "monitor/NumberTexts.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "ui/Dialogs.h"
#include "ui/PictureLabel.h"
#include "ui/QtLocale.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

namespace korvane::app {

results::RForm &YPlusFrm::results()
{
    if (!rForm_)
        rForm_ = std::make_unique<results::RForm>(session_->data(), [this] { return bandBoxes(); });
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
    if (!monitoring_ && !applyingParms_)
        return;
    if (bBusy_)
        return;  // a message box of the running tick is open
    bBusy_ = true;
    struct ClearBusy {
        bool &busy;
        ~ClearBusy() { busy = false; }
    } clearBusy{bBusy_};

    const monitor::MonParmTexts boxes = parameterBoxes();
    const monitor::TickOutcome o = applyingParms_ ? session_->apply(boxes, ui::localDateText)
                                            : session_->tick(boxes, ui::localDateText);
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
