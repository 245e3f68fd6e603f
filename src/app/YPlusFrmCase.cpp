// The y+ histogram of an OpenFOAM case: the browser marks case folders that hold a yPlus field,
// a click on one shows the histogram of its latest time, and the case chooser picks another
// time or patch. The report goes beside the case folder.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <filesystem>

#include "app/CaseChooser.h"
#include "app/YPlusFrm.h"
#include "common/TextFile.h"
#include "foam/CaseYPlus.h"
#include "foam/FoamInput.h"
#include "ui/Dialogs.h"
#include "ui/DirList.h"
#include "ui/Strings.h"
#include "yplus/YPlusTexts.h"

namespace korvane::app {

namespace {

// The mark of a case folder in the browser: "y+" on the folder's place.
QIcon caseIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 255));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 4, 30, 24), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 4, 32, 24), Qt::AlignCenter, QStringLiteral("y+"));
    return QIcon(pixmap);
}

bool isYPlusCase(const QString &path)
{
    const std::string dir = ui::ss(path);
    return !foam::CaseWallFaces::yPlusTimes(dir).empty() && foam::CaseWallFaces::isCase(dir);
}

} // namespace

void YPlusFrm::createCaseChooser()
{
    // Beside the summary, shown while a case's histogram is.
    CaseFra = new CaseChooser(Scroller->widget());
    browserGrid_->addWidget(CaseFra, 2, 2, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    connect(CaseFra, &CaseChooser::chosen, this,
            [this] { showCaseHistogram(CaseFra->caseDir(), CaseFra->time(), CaseFra->patches()); });
    Dir1->setMarker(isYPlusCase, caseIcon(),
                    QStringLiteral("OpenFOAM case with a yPlus field: click for its y+ histogram"));
    connect(Dir1, &ui::DirList::entryClicked, this,
            [this](const QString &path) { Dir1_EntryClick(ui::ss(path)); });
}

void YPlusFrm::Dir1_EntryClick(const std::string &path)
{
    if (Dir1->isMarked(ui::qs(path)))
        showCaseHistogram(path, "latest", {});
}

void YPlusFrm::showCaseHistogram(const std::string &caseDir, const std::string &time,
                                 const std::vector<std::string> &patches)
{
    std::array<std::string, 6> poiTexts;
    yplus::PoiSet pois{};
    if (!readPoiBoxes(poiTexts, pois))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const foam::CaseYPlusRun r = foam::computeCaseYPlus(caseDir, time, patches, pois);
    QApplication::restoreOverrideCursor();
    if (!r.message.empty()) {
        dialogs_.message(r.message);
        return;
    }
    const std::string name = foam::caseSourceName(r.faces);
    showHistogram(name, r.run, poiTexts);

    std::vector<std::string> patchNames;
    try {
        for (const auto &p : foam::CaseWallFaces::patches(caseDir))
            if (p.type != "empty" && p.type != "symmetry" && p.type != "symmetryPlane" && p.type != "wedge")
                patchNames.push_back(p.name);
    } catch (const foam::FoamReadError &) {
        // The faces were just read: the patches can only fail if the case changed since.
    }
    CaseFra->showCase(caseDir, foam::CaseWallFaces::yPlusTimes(caseDir), patchNames, r.faces.time, patches);

    namespace fs = std::filesystem;
    const fs::path folder(foam::caseReportFolder(caseDir));
    // The picture's suggested name is made from this, as from a csv file's.
    histogramCsv_ = (folder / (r.faces.caseName + "_" + r.faces.time + ".csv")).string();
    const std::string reportPath =
        (folder / foam::caseReportFileName(r.faces, ui::ss(ypAveLab->text()))).string();
    if (auto failure = writeTextFile(reportPath, yplus::reportText(name, r.run.stats)))
        dialogs_.message(yplus::reportNotWrittenMessage(reportPath, *failure));
}

} // namespace korvane::app
