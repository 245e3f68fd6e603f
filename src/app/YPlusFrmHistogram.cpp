// The y+ histogram of the clicked csv file: read, band, show, and write the report beside it.
#include <QCoreApplication>
#include <QLabel>

#include "app/CaseChooser.h"
#include "app/YPlusFrm.h"
#include "common/TextFile.h"
#include "session/CaseLogs.h"
#include "ui/Dialogs.h"
#include "ui/DirList.h"
#include "ui/FileList.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

namespace korvane::app {

// Reads the six POI boxes in order into texts and pois. The first box that is not a number stops
// the read with its message, so the later entries keep what they held. The order of the values is
// checked only once all six are numbers. A false return means the caller draws nothing.
bool YPlusFrm::readPoiBoxes(std::array<std::string, 6> &texts, yplus::PoiSet &pois)
{
    for (int k = 0; k < 6; ++k) {
        texts[k] = ui::ss(pVal[k]->text());
        const auto value = yplus::poiValue(texts[k]);
        if (!value) {
            dialogs_.message(yplus::poiNotANumberMessage(k, texts[k]));
            return false;
        }
        pois[k] = *value;
    }
    if (auto orderMessage = yplus::poiOrderMessage(pois)) {
        dialogs_.message(*orderMessage);
        return false;
    }
    return true;
}

// Shared by a clicked csv file and a case's histogram. FilenameLab holds the label above the
// summary and the histogram panel's own label, so one name goes to both.
void YPlusFrm::showHistogram(const std::string &name, const yplus::YPlusRun &run,
                             const std::array<std::string, 6> &poiTexts)
{
    const auto texts = yplus::labelTexts(run.stats, run.derived);
    for (QLabel *l : FilenameLab)
        l->setText(ui::qs(name));
    RowsT->setText(ui::qs(texts.RowsT));
    areaTotLab->setText(ui::qs(texts.areaTotLab));
    ypAveLab->setText(ui::qs(texts.ypAveLab));
    ypCellAveLab->setText(ui::qs(texts.ypCellAveLab));
    ypMaxLab->setText(ui::qs(texts.ypMaxLab));
    ypMinLab->setText(ui::qs(texts.ypMinLab));
    Frame1->showRun({name, texts, run.derived.BandFrac, run.derived.BandAvg, poiTexts});
}

void YPlusFrm::File1_Click()
{
    using yplus::YPlusRun;
    const std::string fileName = ui::ss(File1->fileName());
    if (fileName.empty())
        return;
    // A solver log is followed: its residuals and other series go into the results window.
    if (session::isSolverLogName(fileName)) {
        const std::string folder = browserFolder();
        // A folder of "/" gets no second slash: "log" there gives "/log", while in "/home/run" it
        // gives "/home/run/log".
        followCase((folder == "/" ? folder : folder + "/") + fileName);
        return;
    }

    std::array<std::string, 6> poiTexts;
    yplus::PoiSet pois{};
    if (!readPoiBoxes(poiTexts, pois))
        return;

    // Kept because the names are set before the read and the progress callback rewrites RowsT
    // while it runs.
    const QString previousNames[2] = {FilenameLab[0]->text(), FilenameLab[1]->text()};
    const QString previousRows = RowsT->text();
    for (QLabel *l : FilenameLab)
        l->setText(ui::qs(fileName));

    const std::string folder = browserFolder();
    const std::string path = (folder == "/" ? folder : folder + "/") + fileName;
    const auto progress = [this](int32_t n) {
        RowsT->setText(ui::qs(yplus::rowsCaption(n)));
        RowsT->repaint();
        // Keeps the window painted during a long read; user input waits until the read is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The progress callback writes the row count n into RowsT, so the Faces line counts up during
    // the read.
    const YPlusRun run = yplus::computeYPlus(path, pois, progress);

    if (run.outcome != YPlusRun::Outcome::Ok) {
        // The shown histogram stays the previous file's, and so do the names above it.
        FilenameLab[0]->setText(previousNames[0]);
        FilenameLab[1]->setText(previousNames[1]);
        RowsT->setText(previousRows);
        dialogs_.message(yplus::outcomeMessage(run, path));
        return;
    }
    showHistogram(fileName, run, poiTexts);
    // The case chooser belongs only to a case's histogram.
    CaseFra->hide();
    histogramCsv_ = path;

    // The report's name takes the area average from ypAveLab, so showHistogram must have filled
    // that label first. The report goes into the browsed folder, beside the csv file.
    const std::string reportPath = (folder == "/" ? folder : folder + "/") +
                                   yplus::reportFileName(fileName, ui::ss(ypAveLab->text()));
    if (auto failure = writeTextFile(reportPath, yplus::reportText(fileName, run.stats)))
        dialogs_.message(yplus::reportNotWrittenMessage(reportPath, *failure));
}

} // namespace korvane::app
