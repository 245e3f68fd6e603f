// The y+ histogram of the clicked csv file: read, band, show, and write the report beside it.
#include <QCoreApplication>
#include <QLabel>

#include "app/YPlusFrm.h"
#include "common/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/DirList.h"
#include "ui/FileList.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

namespace korvane::app {

void YPlusFrm::File1_Click()
{
    using yplus::YPlusRun;
    const std::string fileName = ui::ss(File1->fileName());
    if (fileName.empty())
        return;

    std::array<std::string, 6> poiTexts;
    yplus::PoiSet pois{};
    for (int k = 0; k < 6; ++k) {
        poiTexts[k] = ui::ss(pVal[k]->text());
        const auto value = yplus::poiValue(poiTexts[k]);
        if (!value) {
            dialogs_.message(yplus::poiNotANumberMessage(k, poiTexts[k]));
            return;
        }
        pois[k] = *value;
    }
    if (auto orderMessage = yplus::poiOrderMessage(pois)) {
        dialogs_.message(*orderMessage);
        return;
    }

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
    const YPlusRun run = yplus::computeYPlus(path, pois, progress);

    if (run.outcome != YPlusRun::Outcome::Ok) {
        // The shown histogram stays the previous file's, and so do the names above it.
        FilenameLab[0]->setText(previousNames[0]);
        FilenameLab[1]->setText(previousNames[1]);
        RowsT->setText(previousRows);
        dialogs_.message(yplus::outcomeMessage(run, path));
        return;
    }
    const auto texts = yplus::labelTexts(run.stats, run.derived);
    RowsT->setText(ui::qs(texts.RowsT));
    areaTotLab->setText(ui::qs(texts.areaTotLab));
    ypAveLab->setText(ui::qs(texts.ypAveLab));
    ypCellAveLab->setText(ui::qs(texts.ypCellAveLab));
    ypMaxLab->setText(ui::qs(texts.ypMaxLab));
    ypMinLab->setText(ui::qs(texts.ypMinLab));
    Frame1->showRun({fileName, texts, run.derived.BandFrac, run.derived.BandAvg, poiTexts});
    histogramCsv_ = path;

    const std::string reportPath = (folder == "/" ? folder : folder + "/") +
                                   yplus::reportFileName(fileName, texts.ypAveLab);
    if (auto failure = writeTextFile(reportPath, yplus::reportText(fileName, run.stats)))
        dialogs_.message(yplus::reportNotWrittenMessage(reportPath, *failure));
}

} // namespace korvane::app
