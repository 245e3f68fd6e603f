// The folder watch: once a second, while monitoring is on, the first settled csv file of the
// program folder is read, analysed, shown in the results window and removed; a file that cannot
// be analysed is kept in "OldCSVs". APPLY runs the same cycle on the data in memory.
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "app/YPlusFrm.h"
#include "monitor/FolderWatch.h"
#include "monitor/MonParms.h"
#include "monitor/MonitoredFile.h"
#include "monitor/NumberTexts.h"
#include "monitor/ResultsHeader.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "stability/StabilityAnalysis.h"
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
        rForm_ = std::make_unique<results::RForm>(monitor_, [this] { return bandBoxes(); });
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

void YPlusFrm::stopMonitoringWith(const std::string &message)
{
    setMonitoring(false);
    dialogs_.message(message);
}

void YPlusFrm::archiveCsv(monitor::FolderWatch &watch, const std::string &name)
{
    if (auto failure = watch.archive(name))
        stopMonitoringWith("The file '" + name + "' could not be moved into the folder OldCSVs: " +
                           *failure + ".\r\nMonitoring is switched off; the file is still in " +
                           watch.folder().string());
}

void YPlusFrm::CSVlookTimer_Timer()
{
    monitor::MonitorData &d = monitor_;
    if (!d.bMonitoring && !d.bApplyParms)
        return;
    if (bBusy_)
        return;  // a message box of the running tick is open
    bBusy_ = true;
    struct ClearBusy {
        bool &busy;
        ~ClearBusy() { busy = false; }
    } clearBusy{bBusy_};

    d.bHeaderRead = 0;
    const monitor::MonParmTexts boxes = parameterBoxes();
    results::RForm &r = results();
    if (d.bApplyParms) {
        // Data too short for the new parameters: the shown results and the held data stay.
        if (auto refusal = monitor::lengthRefusal(d.nRows, d.nRowsRead, d.nCols, boxes)) {
            dialogs_.message(*refusal);
            return;
        }
        monitor::DoResultsHeader(d, boxes, ui::localDateText);
        r.writeHeader();
    } else {
        monitor::FolderWatch &watch = *watch_;
        const auto name = watch.settledCsv();
        if (!name)
            return;
        // The file is read into a data set of its own: only an accepted file replaces the held
        // data, the results text and the plot. A refused one leaves them as they were.
        monitor::MonitorData next;
        const auto read = monitor::readMonitoredFile(next, (watch.folder() / *name).string());
        using Status = monitor::MonitoredFileRead::Status;
        switch (read.status) {
        case Status::Read:
            break;
        case Status::NotRecognised:
            archiveCsv(watch, *name);
            return;
        case Status::Empty: {
            const double window = monitor::boxValue(boxes.PEits).value_or(0);
            dialogs_.message(monitor::tooFewLinesMessage(0, static_cast<int32_t>(std::nearbyint(window))));
            archiveCsv(watch, *name);
            return;
        }
        case Status::CannotOpen:
            stopMonitoringWith("The file '" + *name + "' could not be read: " + read.reason +
                               ".\r\nMonitoring is switched off.");
            return;
        case Status::TooLarge:
            dialogs_.message("The file '" + *name + "' is too large to analyse: " + read.reason);
            archiveCsv(watch, *name);
            return;
        }
        if (auto refusal = monitor::lengthRefusal(next.nRows, next.nRowsRead, next.nCols, boxes)) {
            dialogs_.message(*refusal);
            archiveCsv(watch, *name);
            return;
        }
        monitor::adoptFile(d, std::move(next));
        r.clearPlot();
        monitor::DoResultsHeader(d, boxes, ui::localDateText);
        r.writeHeader();
    }

    stability::AnalyseStability(d, monitor::BandLimits(monitor::rangePercents(boxes)));
    r.writeResultsTable();
    if (boxes.minWhileMon != 0)
        showMinimized();
    r.showResults();
    // The data set now holds the only copy of the file's values. A file that grew or was opened
    // again since it was read is kept: a later tick reads it whole.
    if (!d.bApplyParms && watch_->unchangedSinceSettled(d.sCSVfile)) {
        if (auto failure = watch_->remove(d.sCSVfile))
            stopMonitoringWith("The analysed file '" + d.sCSVfile + "' could not be deleted: " +
                               *failure + ".\r\nMonitoring is switched off so that it is not "
                               "read again.");
    }
    if (d.bHeaderRead == 1)
        r.showNewResults();
}

void YPlusFrm::rerunWithAppliedParameters()
{
    results::RForm &r = results();
    r.load();
    for (int b = 0; b < monitor::kRanges; ++b)
        r.dotDesc[b]->setCaption("1st " + pTB[b]->text() + "% stable iteration");
    CSVlookTimer_Timer();
    if (monitor_.nPlotCol != 0)
        r.plotDriver().plot(monitor_.nPlotCol, monitor_.nPlotIter, 0, 0);
}

} // namespace korvane::app
