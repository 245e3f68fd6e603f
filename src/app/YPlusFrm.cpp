#include "app/YPlusFrm.h"
#include "session/MonitoringSession.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QScrollArea>
#include <QWindow>
#include <QTimer>
#include <filesystem>

#include "ui/WrapButton.h"
#include "common/TextFile.h"
#include "common/TextRoutines.h"
#include "foam/CaseWallFaces.h"
#include "ui/Dialogs.h"
#include "session/FolderWatch.h"
#include "results/RForm.h"
#include "ui/DirList.h"
#include "ui/DocumentWindow.h"
#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/Platform.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"
#include "yplus/PoiFiles.h"
#include "yplus/YPlusTexts.h"

namespace korvane::app {

namespace {
// The frame a window manager adds, allowed for until the real one is known: the borders of
// both sides, and a title bar with the borders above and below.
constexpr QSize kFrameGuess(8, 40);
} // namespace

YPlusFrm::YPlusFrm(ui::Dialogs &dialogs, ui::Platform &platform, QWidget *parent)
    : QWidget(parent), dialogs_(dialogs), platform_(platform)
{
    createControls();
    createCaseChooser();
    connectHandlers();
    Form_Load();
    fitToScreen();
    // Placed before the platform window exists: a position given now counts for the frame, so
    // the window manager puts the title bar, not the client area, at the top of the screen.
    // The first activation places it again, as designed.
    placeOnScreen(static_cast<int>(2900 / ui::twipsPerPixelX(this)));
}

YPlusFrm::~YPlusFrm() = default;  // the results window goes with the main window

void YPlusFrm::connectHandlers()
{
    connect(File1, &ui::FileList::fileClicked, this, &YPlusFrm::File1_Click);
    connect(Drive1, &ui::DriveList::driveChanged, this, &YPlusFrm::Drive1_Change);
    connect(Dir1, &ui::DirList::pathChanged, this, &YPlusFrm::Dir1_Change);
    for (int k = 0; k < 6; ++k) {
        connect(pVal[k], &ui::TextBox::gotFocus, this, [this, k] { pVal_GotFocus(k); });
        connect(pVal[k], &QLineEdit::textChanged, this, [this, k] { pVal_Change(k); });
    }
    connect(Frame1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { HistogramMenu->popup(Frame1->mapToGlobal(at)); });
    connect(SavePicture, &QAction::triggered, this, &YPlusFrm::SavePicture_Click);
    connect(CopyPicture, &QAction::triggered, this, &YPlusFrm::CopyPicture_Click);
    connect(SetDefaults, &QPushButton::clicked, this, &YPlusFrm::SetDefaults_Click);
    connect(HowTo[0], &QPushButton::clicked, this, [this] { HowTo_Click(0); });
    connect(HowTo[1], &QPushButton::clicked, this, [this] { HowTo_Click(1); });
    connect(ViewReadMe, &QPushButton::clicked, this, &YPlusFrm::ViewReadMe_Click);
    connect(ShowHelpimage, &QCheckBox::clicked, this, &YPlusFrm::ShowHelpimage_Click);
    connect(Monitoring, &QPushButton::clicked, this, &YPlusFrm::Monitoring_Click);
    connectMonitoringHandlers();
    connect(CSVlookTimer, &QTimer::timeout, this, &YPlusFrm::CSVlookTimer_Timer);
    connect(CloseMonFrame, &QPushButton::clicked, this, &YPlusFrm::CloseMonFrame_Click);
    connect(MeshLog, &QPushButton::clicked, this, &YPlusFrm::MeshLog_Click);
    connect(CloseMeshLog, &QPushButton::clicked, this, [this] { CloseMeshLog_Click(0); });
    connect(PasteClipboard, &QPushButton::clicked, this, [this] { PasteClipboard_Click(3); });
}

void YPlusFrm::Form_Load()
{
    setWindowTitle(ui::qs(shell_.sVersionCaption + shell_.sCaptionHint));

    std::string folder = platform_.programFolder();
    shell_.sAppDir = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    paths_ = ProgramPaths::resolve({folder, platform_.userConfigFolder(),
                                    platform_.userDataFolder(), platform_.installedDataFolder()});
    // A portable program starts its browser in its own folder; an installed one where it was
    // started (a case folder, or the home folder from the desktop menu).
    startFolder_ = paths_.portable() ? folder : platform_.currentFolder();
    if (paths_.portable()) {
        // Qt's own remembered state (the file chooser's history) stays beside the program too:
        // a portable program writes nothing outside its folder and the folders the user picks.
        const QString own = ui::qs(paths_.settingsFolder().string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, own);
    }
    if (startFolder_.empty())
        startFolder_ = "/";
    File1->setPath(ui::qs(startFolder_));
    Dir1->setPath(ui::qs(startFolder_));
    shell_.bActivated = 0;
    session_ = std::make_unique<session::MonitoringSession>(paths_.dropFolder());
    CSVlookTimer->start();
    showDropFolder();

    // The archive folder of the folder watch. A folder that has it has been used before and
    // keeps its monitoring parameters; on the first run it is made and the boxes show the
    // defaults (the same as the command line's, so that a file gives the same table in both).
    // A folder that cannot be made is reported when monitoring is switched on.
    bool usedBefore = false;
    (void)paths_.makeDropFolder(&usedBefore);
    if (usedBefore) {
        LoadMonParms();
    } else {
        model::MonParmTexts boxes = model::defaultMonParmTexts();
        boxes.minWhileMon = parameterBoxes().minWhileMon;   // the check box stays as designed
        settingParms_ = true;
        setParameterBoxes(boxes);
        settingParms_ = false;
    }
    if (!paths_.missingDropFolder().empty())
        dialogs_.message("The drop folder '" + paths_.missingDropFolder().string() +
                         "' was not found.\r\nNew csv files are monitored in '" +
                         paths_.dropFolder().string() + "'.");
}

std::optional<std::string> YPlusFrm::writeSettingsFile(const std::string &name,
                                                       const std::string &text)
{
    if (auto failure = paths_.makeSettingsFolder())
        return failure;
    return writeTextFile(paths_.settingsFile(name).string(), text);
}

void YPlusFrm::fitToScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The frame the window manager adds; until the window is shown, room for a title bar.
    const QRect frame = frameGeometry(), inner = geometry();
    const int frameW = isVisible() ? frame.width() - inner.width() : kFrameGuess.width();
    const int frameH = isVisible() ? frame.height() - inner.height() : kFrameGuess.height();
    const QSize fits(std::min(width(), area.width() - frameW),
                     std::min(height(), area.height() - frameH));
    if (fits != size())
        resize(fits);
}

void YPlusFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanels();
}

bool YPlusFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (MonitoringFrame && MeshLogFrame && (watched == MonitoringFrame || watched == MeshLogFrame) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        Scroller->setEnabled(MonitoringFrame->isHidden() && MeshLogFrame->isHidden());
    return QWidget::eventFilter(watched, event);
}

void YPlusFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void YPlusFrm::Form_Activate()
{
    if (shell_.bActivated != 0)
        return;
    shell_.bActivated = 1;
    const double tpx = ui::twipsPerPixelX(this), tpy = ui::twipsPerPixelY(this);
    const QRect outer = frameGeometry();
    shell_.dStartHeight = outer.height() * tpy;
    shell_.dStartWidth = outer.width() * tpx;
    shell_.dStartLeft = outer.x() * tpx;
    shell_.dStartTop = outer.y() * tpy;

    setWindowState(Qt::WindowNoState);
    placeOnScreen(static_cast<int>(2900 / tpx));

    // Frame measures: title bar plus top border, and the bottom and side borders.
    const QRect inner = geometry();
    const int captionPx = inner.y() - outer.y();
    const int bottomPx = outer.bottom() - inner.bottom();
    const int sidePx = inner.x() - outer.x();
    shell_.nCaptionH = static_cast<int16_t>(std::nearbyint(captionPx * tpy));
    shell_.nFrameH = static_cast<int16_t>(std::nearbyint(bottomPx * tpy));
    shell_.nFrameW = static_cast<int16_t>(std::nearbyint(sidePx * tpx));
    shell_.fFullHeight =
        static_cast<float>(shell_.nCaptionH + height() * tpy + shell_.nFrameH);

    fitToScreen();
    placePanels();

    restorePois();
}

// The frame's top left corner at `left` and the top of the screen's free area, the whole frame
// inside that area where it fits. The position is given for the frame, so that a title bar the
// window manager adds later does not end up above the screen edge.
void YPlusFrm::placeOnScreen(int left)
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Until the window manager has framed the window, room for the frame fitToScreen allows.
    const QRect frame = frameGeometry();
    const int frameWidth = frame.width() > width() ? frame.width() : width() + kFrameGuess.width();
    const int x = std::max(area.left(), std::min(area.left() + left, area.right() + 1 - frameWidth));
    const QPoint framePos(x, area.top());
    if (QWindow *handle = windowHandle())
        handle->setFramePosition(framePos);
    else
        move(framePos);
}

void YPlusFrm::restorePois()
{
    const std::string lastPath = paths_.settingsFile(yplus::kPoisLastFile).string();
    if (Exists(lastPath)) {
        auto last = yplus::readPoisLast(lastPath);
        if (last && !poiFileRefused(lastPath, last->pois)) {
            setPoiTexts(last->pois);
            shell_.sLastDir = last->folder;
            shell_.sLastDrive = last->drive;
            // A stored folder that is gone leaves the browser on the start folder; the POIs
            // read from the file are kept.
            if (!Dir1->setPath(ui::qs(shell_.sLastDir)) ||
                !Drive1->setDrive(ui::qs(shell_.sLastDrive)))
                Dir1->setPath(ui::qs(startFolder_));
            return;
        }
    }
    if (loadPoiDefaultsFile())
        return;
    setToTolvarsDefaults();
}

bool YPlusFrm::loadPoiDefaultsFile()
{
    const std::string path = paths_.settingsFile(yplus::kPoisDefaultsFile).string();
    if (!Exists(path))
        return false;
    auto defaults = yplus::readPoisDefaults(path);
    if (defaults && !poiFileRefused(path, *defaults))
        setPoiTexts(*defaults);
    else
        setToTolvarsDefaults();
    return true;
}

bool YPlusFrm::poiFileRefused(const std::string &path, const std::array<std::string, 6> &texts)
{
    const auto refusal = yplus::poiTextsRefusal(texts);
    if (refusal)
        dialogs_.message("The POIs in '" + path + "' were not loaded:" + "\r\n" + *refusal);
    return refusal.has_value();
}

void YPlusFrm::setPoiTexts(const std::array<std::string, 6> &texts)
{
    for (int k = 0; k < 6; ++k)
        pVal[k]->setText(ui::qs(texts[k]));
}

void YPlusFrm::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void YPlusFrm::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    std::array<std::string, 6> boxes;
    for (int k = 0; k < 6; ++k)
        boxes[k] = ui::ss(pVal[k]->text());
    const std::string text =
        yplus::poisLastText(boxes, ui::ss(Dir1->path()), ui::ss(Drive1->drive()));
    // A failed write keeps the old file; the user is told before the window goes, and the
    // program's exit status says so.
    if (auto failure = writeSettingsFile(yplus::kPoisLastFile, text)) {
        settingsLost_ = true;
        dialogs_.message("The POIs and the folder of this run could not be saved in '" +
                         paths_.settingsFile(yplus::kPoisLastFile).string() + "': " + *failure +
                         ".\r\nThe file keeps those of an earlier run.");
    }
    CSVlookTimer->stop();
    for (auto &[file, window] : documents_)
        window->close();
    if (rForm_)
        rForm_->close();
}

void YPlusFrm::openPath(const std::string &path, bool named)
{
    std::error_code ec;
    const std::filesystem::path given(path);
    if (std::filesystem::is_directory(given, ec)) {
        Dir1->setPath(ui::qs(given.string()));
        // A case named on the command line shows its histogram, or says how to write a yPlus field.
        if (named && foam::CaseWallFaces::isCase(given.string()))
            showCaseHistogram(given.string(), "latest", {});
        return;
    }
    if (!std::filesystem::is_regular_file(given, ec)) {
        dialogs_.message("Can not find the file: '" + path + "'");
        return;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    Dir1->setPath(ui::qs(absolute.parent_path().string()));
    if (!File1->setFileName(ui::qs(absolute.filename().string()))) {
        dialogs_.message("The file '" + path + "' is not a csv file.");
        return;
    }
    File1_Click();
}

std::string YPlusFrm::browserFolder() const { return ui::ss(Dir1->path()); }

void YPlusFrm::Drive1_Change() { Dir1->setPath(Drive1->drive()); }

void YPlusFrm::Dir1_Change()
{
    File1->setPath(Dir1->path());
    // True only where it is: the program's own folder.
    std::error_code ec;
    const bool own = std::filesystem::equivalent(ui::ss(Dir1->path()), shell_.sAppDir, ec);
    Label2->setText(own ? kFoundInProgramFolder : kFoundInFolder);
}

void YPlusFrm::pVal_GotFocus(int index)
{
    // After the click has placed the caret, so that typing replaces the whole value.
    QTimer::singleShot(0, pVal[index], [box = pVal[index]] { box->selectAll(); });
}

void YPlusFrm::pVal_Change(int index)
{
    // The text stays as typed; a box that does not read as a number is marked until mended.
    const bool valid = yplus::poiValue(ui::ss(pVal[index]->text())).has_value();
    pVal[index]->setBackColor(valid ? ui::toVbColor(palette().color(QPalette::Base))
                                    : ui::vbRgb(255, 160, 160));
    pVal[index]->setToolTip(valid ? QString() : QStringLiteral("Not a number"));
}

void YPlusFrm::SetDefaults_Click()
{
    if (loadPoiDefaultsFile()) {
        dialogs_.beep();
        return;
    }
    const auto answer = dialogs_.askYesNo(
        "POIs-defaults.txt file not found in this directory.\r\nDo you want mw to load Tolvars "
        "Defaults for POIs?");
    if (answer == ui::Dialogs::Answer::Yes)
        setToTolvarsDefaults();
}

void YPlusFrm::setToTolvarsDefaults() { setPoiTexts(yplus::builtInPois()); }

void YPlusFrm::HowTo_Click(int index)
{
    const std::string file =
        paths_.document(index == 0 ? "MakingCSVs.jpg" : "MakingCSVs.mp4").string();
    openHelpDocument(file, index == 0);
}

void YPlusFrm::ViewReadMe_Click()
{
    openHelpDocument(paths_.document("ReadMe.txt").string(), true);
}

void YPlusFrm::openHelpDocument(const std::string &file, bool showItself)
{
    const auto result = platform_.openDocument(file);
    if (result == ui::Platform::OpenResult::NotFound) {
        dialogs_.message("Can not find the file: '" + file + "'");
        return;
    }
    if (result != ui::Platform::OpenResult::Failed || !showItself)
        return;
    // No viewer on this desktop: the program shows the document in a window of its own.
    auto &window = documents_[file];
    if (!window) {
        window = std::make_unique<ui::DocumentWindow>();
        if (!window->load(ui::qs(file))) {
            window.reset();
            dialogs_.message("Can not open the file: '" + file + "'");
            return;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void YPlusFrm::ShowHelpimage_Click()
{
    setYplusFrmToMonFra();
}

void YPlusFrm::setYplusFrmToMonFra()
{
    setWindowTitle(ui::qs(shell_.sVersionCaption));
    // The window shows the monitoring panel, as tall as the panel (with or without its picture).
    if (heightBeforePanel_ == 0)
        heightBeforePanel_ = height();
    resize(width(), ShowHelpimage->isChecked() ? MonPic->y() + MonPic->height() : MonPic->y());
    placePanels();
}

void YPlusFrm::CloseMonFrame_Click()
{
    setWindowTitle(ui::qs(shell_.sVersionCaption + shell_.sCaptionHint));
    MonitoringFrame->hide();
    if (heightBeforePanel_ > 0)
        resize(width(), heightBeforePanel_);
    heightBeforePanel_ = 0;
}

void YPlusFrm::MeshLog_Click()
{
    MeshLogFrame->show();
    MeshLogFrame->raise();
}

void YPlusFrm::CloseMeshLog_Click(int) { MeshLogFrame->hide(); }

} // namespace korvane::app
