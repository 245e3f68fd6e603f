// Pictures and tables out of the results window: the plot as a PNG file or on the clipboard, the
// results table as csv, the data set as read as csv, and the log scale. The menu comes up on a right click over the plot that
// does not drag (a right drag pans) and on the results text; the shortcuts work anywhere in the
// window.
#include <QAction>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "common/TextRoutines.h"
#include "model/AnalysisTables.h"
#include "model/DataCsv.h"
#include "model/ResultsCsv.h"
#include "results/PlotDriver.h"
#include "results/PlotView.h"
#include "results/RForm.h"
#include "ui/Dialogs.h"
#include "ui/PictureArea.h"
#include "ui/Platform.h"
#include "ui/RichTextBox.h"
#include "ui/SaveFile.h"

namespace korvane::results {
namespace {

constexpr const char *kPngFilter = "PNG pictures (*.png)";
constexpr const char *kCsvFilter = "CSV files (*.csv)";
constexpr const char *kNoPlot = "Nothing is plotted yet, so there is no picture to save or copy.";
constexpr const char *kNoTable = "There is no results table yet.";
constexpr const char *kNoData = "No data set is shown yet, so there is no data to save.";

} // namespace

void RForm::createExportActions()
{
    // Each action is added to the window with a window-wide shortcut, so its key works from any
    // child; those made with an empty key sequence are reached only from the menus.
    const auto make = [this](const char *text, const QKeySequence &key, void (RForm::*slot)()) {
        auto *action = new QAction(QString::fromUtf8(text), this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    SavePictureAct = make("Save picture...", QKeySequence(Qt::CTRL | Qt::Key_S), &RForm::SavePicture_Click);
    SavePictureAtSizeAct = make("Save picture at a size...", {}, &RForm::SavePictureAtSize_Click);
    CopyPictureAct = make("Copy picture", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                          &RForm::CopyPicture_Click);
    CopyTableAct = make("Copy table", QKeySequence(Qt::CTRL | Qt::Key_C), &RForm::CopyTable_Click);
    SaveTableAct = make("Save table...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                        &RForm::SaveTable_Click);
    SaveDataAct = make("Save data...", {}, &RForm::SaveData_Click);
    LogScaleAct = make("Log scale", QKeySequence(Qt::CTRL | Qt::Key_L), &RForm::LogScale_Click);
    // Checkable so the menus show whether the log scale is on.
    LogScaleAct->setCheckable(true);

    // The filter handles Ctrl+C (see eventFilter); the custom policy replaces the text box's own
    // context menu with exportMenu(true).
    rTB->installEventFilter(this);
    rTB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rTB, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The menu is handed to Qt: WA_DeleteOnClose deletes it once it closes, and popup returns
        // at once without waiting for a choice.
        QMenu *menu = exportMenu(true).release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(rTB->viewport()->mapToGlobal(at));
    });
}

bool RForm::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+C in the results text copies its selection; with nothing selected the key is left to
    // the window's shortcut, which copies the table.
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before a key can trigger a shortcut: accepting it keeps the key in
    // rTB, which copies on the KeyPress; left unaccepted but filtered, rTB never gets to claim it,
    // so the window's Ctrl+C shortcut (CopyTableAct) runs.
    if (watched == rTB && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        const bool selection = rTB->textCursor().hasSelection();
        if (type == QEvent::ShortcutOverride)
            event->setAccepted(selection);
        else if (selection)
            rTB->copy();
        return type == QEvent::ShortcutOverride || selection;
    }
    return QWidget::eventFilter(watched, event);
}

std::unique_ptr<QMenu> RForm::exportMenu(bool forText)
{
    // The order differs by source: for the text, Copy of a selection, then table and data, then
    // picture, log scale and notifications; for the plot, pictures first and the table actions
    // last. Both menus and the shortcuts share the same QAction objects.
    auto menu = std::make_unique<QMenu>(this);
    if (forText && rTB->textCursor().hasSelection()) {
        QAction *copy = menu->addAction(QStringLiteral("Copy"), rTB, &QTextEdit::copy);
        copy->setShortcut(QKeySequence::Copy);
        menu->addSeparator();
    }
    if (forText) {
        menu->addActions({CopyTableAct, SaveTableAct, SaveDataAct});
        menu->addSeparator();
    }
    menu->addActions({SavePictureAct, SavePictureAtSizeAct, CopyPictureAct});
    menu->addSeparator();
    menu->addAction(LogScaleAct);
    // NotifyAct is made by createEventControls, which must have run before a menu is built.
    menu->addAction(NotifyAct);
    if (!forText) {
        menu->addSeparator();
        menu->addActions({CopyTableAct, SaveTableAct, SaveDataAct});
    }
    // The check mark follows the current scale, which setShownDataSet may have changed since the
    // action was last toggled.
    LogScaleAct->setChecked(view_.logScale);
    return menu;
}

void RForm::setDesktop(ui::Dialogs *dialogs, ui::Platform *platform,
                       std::function<std::string()> folder)
{
    dialogs_ = dialogs;
    platform_ = platform;
    saveFolder_ = std::move(folder);
}

// Always returns true, so a caller's image.isNull() && exportRefused(...) both tells the user and
// stops; without dialogs the export still stops, silently.
bool RForm::exportRefused(const char *message)
{
    if (dialogs_)
        dialogs_->message(message);
    return true;
}

std::string RForm::suggestedPath(const std::string &ending) const
{
    std::string folder = saveFolder_ ? saveFolder_() : std::string();
    // For example folder "/runs" and base "case 1" give "/runs/" plus fileSafeName("case 1") plus
    // the ending; an empty or unset folder gives the bare name.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + fileSafeName(data_.sCSVbase) + ending;
}

QImage RForm::plotPicture(QSize size)
{
    // Null unless a real column (1 to nCols) is plotted and the analysis tables fit the data.
    if (view_.nPlotCol < 1 || view_.nPlotCol > data_.nCols || !model::analysisTablesFit(data_))
        return {};
    // An empty size or the plot's own size renders the shown plot directly.
    if (size.isEmpty() || size == Plot->size()) {
        QImage image(Plot->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        plotView_->render(painter);
        return image;
    }
    // The same column, view and marked iteration drawn at another size by a plot of its own.
    ResultsView view = view_;
    const BandBoxes bands = bandBoxes();
    PlotView other(data_, view, [bands] { return bands; });
    other.showBands(bands);
    const PlotState &s = plotView_->driver().state();
    return other.picture(size, view_.nPlotCol, view_.nPlotIter, s.nViewLeft, s.nViewRight);
}

namespace {

std::string columnPiece(const model::DataSet &data, int32_t column)
{
    // Column 0 or one past the titles gives no piece, so the file name then has no column part;
    // otherwise the first entry of the column's title is used.
    if (column < 1 || column >= static_cast<int32_t>(data.ColTitle.size()))
        return {};
    return "-" + fileSafeName(data.ColTitle[static_cast<std::size_t>(column)][0]);
}

} // namespace

void RForm::SavePicture_Click()
{
    const QImage image = plotPicture();
    if (image.isNull() && exportRefused(kNoPlot))
        return;
    savePicture(image);
}

void RForm::savePicture(const QImage &image)
{
    if (!dialogs_)
        return;
    const std::string chosen = dialogs_->saveFileName(
        "Save picture", suggestedPath(columnPiece(data_, view_.nPlotCol) + ".png"), kPngFilter);
    if (chosen.empty())
        return;
    // withEnding adds .png where the chosen name lacks it; savePng returns a reason only when
    // writing fails.
    const std::string path = withEnding(chosen, ".png");
    if (auto reason = ui::savePng(image, path))
        dialogs_->message("The picture could not be saved to '" + path + "': " + *reason);
}

void RForm::SavePictureAtSize_Click()
{
    // Checked first so the user is not asked for a size when there is nothing to draw.
    if (plotPicture().isNull() && exportRefused(kNoPlot))
        return;
    if (!dialogs_)
        return;
    // Offers the current plot size, such as 800x450; an empty answer cancels.
    const std::string typed = dialogs_->input(
        "Size of the picture in pixels (width x height):",
        std::to_string(Plot->width()) + "x" + std::to_string(Plot->height()));
    if (typed.empty())
        return;
    const std::optional<QSize> size = ui::parsePictureSize(typed);
    if (!size) {
        dialogs_->message("'" + typed + "' is not a picture size: type the width and the height in "
                          "pixels, each from 16 to 20000 and 40 million in all, for example 1600x900.");
        return;
    }
    const QImage image = plotPicture(*size);
    if (image.isNull() && exportRefused(kNoPlot))
        return;
    savePicture(image);
}

void RForm::CopyPicture_Click()
{
    const QImage image = plotPicture();
    if (image.isNull() && exportRefused(kNoPlot))
        return;
    if (platform_)
        platform_->setClipboardImage(image);
}

void RForm::CopyTable_Click()
{
    // Needs at least two columns as well as fitting analysis tables; the clipboard gets the same
    // csv text that SaveTable_Click writes.
    if (!model::analysisTablesFit(data_) || data_.nCols < 2) {
        exportRefused(kNoTable);
        return;
    }
    if (platform_)
        platform_->setClipboardText(model::resultsTableCsv(data_));
}

void RForm::SaveTable_Click()
{
    if (!model::analysisTablesFit(data_) || data_.nCols < 2) {
        exportRefused(kNoTable);
        return;
    }
    if (!dialogs_)
        return;
    const std::string chosen =
        dialogs_->saveFileName("Save table", suggestedPath("-results.csv"), kCsvFilter);
    if (chosen.empty())
        return;
    const std::string path = withEnding(chosen, ".csv");
    if (auto reason = ui::saveText(model::resultsTableCsv(data_), path))
        dialogs_->message("The table could not be saved to '" + path + "': " + *reason);
}

void RForm::SaveData_Click()
{
    const std::optional<model::ReadFile> read = dataAsRead ? dataAsRead() : std::nullopt;
    // Falls back to the window's own data set, itself a model::ReadFile, when dataAsRead is unset
    // or gives nothing.
    const model::ReadFile &file = read ? *read : static_cast<const model::ReadFile &>(data_);
    if (file.nCols < 1 || file.nRows < 1 || file.RawVal.rows() < 1) {
        exportRefused(kNoData);
        return;
    }
    if (!dialogs_)
        return;
    // A followed data set's file takes the name the command line gives it; a monitored csv file's
    // copy is told apart from the file itself.
    std::string folder = saveFolder_ ? saveFolder_() : std::string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Which name is offered follows read, not the file: any file from dataAsRead takes
    // dataCsvFileName of its sCSVfile.
    const std::string suggested =
        folder + (read ? model::dataCsvFileName(file.sCSVfile) : fileSafeName(data_.sCSVbase) + "-data.csv");
    const std::string chosen = dialogs_->saveFileName("Save data", suggested, kCsvFilter);
    if (chosen.empty())
        return;
    const std::string path = withEnding(chosen, ".csv");
    if (auto reason = ui::saveText(model::dataCsv(file), path))
        dialogs_->message("The data could not be saved to '" + path + "': " + *reason);
}

void RForm::LogScale_Click()
{
    view_.logScale = !view_.logScale;
    LogScaleAct->setChecked(view_.logScale);
    // Stored under the shown key for setShownDataSet; with nothing plotted the choice is only
    // stored, otherwise the plot is drawn again at the same column, iteration and view ends.
    logScaleChosen_[shownKey_] = view_.logScale;
    if (view_.nPlotCol == 0)
        return;
    const PlotState &s = plotView_->driver().state();
    plotView_->driver().plot(view_.nPlotCol, view_.nPlotIter, s.nViewLeft, s.nViewRight);
}

} // namespace korvane::results
