// The monitoring parameter panel: the seven parameter boxes, APPLY, the 10x buttons, and the
// switch that turns monitoring on and off.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/WrapButton.h"
#include "app/YPlusFrm.h"
#include "session/MonitoringSession.h"
#include "model/MonParms.h"
#include "ui/Dialogs.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

namespace korvane::app {
namespace {

// Background colours of the monitoring switch; Monitoring_Click later reads red back from the
// Monitoring widget's palette as "monitoring is off".
constexpr int32_t kRed = ui::vbRgb(255, 0, 0);
constexpr int32_t kGreen = ui::vbRgb(0, 255, 0);

// Both the Window and Button roles are set, so a plain widget and a push button both take the
// colour; without auto-fill the widget would not paint its background.
void setBack(QWidget *w, int32_t color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::fromVbColor(color));
    p.setColor(QPalette::Button, ui::fromVbColor(color));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace

// The same settings file is read by LoadMonParms and written by ApplyMONparms_Click.
std::string YPlusFrm::monParmsPath() const { return paths_.settingsFile("MonParms.txt").string(); }

// Reads the boxes' texts as they stand, unchecked. The tri-state box maps partially checked to 2,
// checked to 1 and unchecked to 0; setParameterBoxes does the reverse.
model::MonParmTexts YPlusFrm::parameterBoxes() const
{
    model::MonParmTexts t;
    t.MAits = ui::ss(MAitsTB->text());
    t.PEits = ui::ss(PEitsTB->text());
    for (int b = 0; b < model::kRanges; ++b)
        t.pct[b] = ui::ss(pTB[b]->text());
    t.minWhileMon = minWhileMon->checkState() == Qt::PartiallyChecked ? 2
                    : minWhileMon->isChecked()                        ? 1
                                                                      : 0;
    return t;
}

// Each setText fires textChanged, so callers that must not offer APPLY set settingParms_ around
// this call.
void YPlusFrm::setParameterBoxes(const model::MonParmTexts &t)
{
    MAitsTB->setText(ui::qs(t.MAits));
    PEitsTB->setText(ui::qs(t.PEits));
    for (int b = 0; b < model::kRanges; ++b)
        pTB[b]->setText(ui::qs(t.pct[b]));
    minWhileMon->setCheckState(t.minWhileMon == 2   ? Qt::PartiallyChecked
                               : t.minWhileMon == 1 ? Qt::Checked
                                                    : Qt::Unchecked);
}

// Starts from the boxes' current texts; model::LoadMonParms fills them from the file or with
// defaults and reports which, or a refusal with its reason.
void YPlusFrm::LoadMonParms()
{
    model::MonParmTexts boxes = parameterBoxes();
    std::string refusal;
    const auto source = model::LoadMonParms(monParmsPath(), boxes, &refusal);
    // Values read from the file are what the user had; the defaults of a missing file are new
    // values, so their changes offer APPLY.
    settingParms_ = source == model::MonParmsSource::File;
    setParameterBoxes(boxes);
    // Cleared so that later edits by the user are checked against the session again.
    settingParms_ = false;
    if (source == model::MonParmsSource::Refused)
        dialogs_.message("The monitoring parameters in '" + monParmsPath() +
                         "' were not loaded: " + refusal + "\r\nThe boxes show the defaults.");
}

// Each parameter box offers APPLY when its text changes, and Return or Enter in it applies at
// once.
void YPlusFrm::connectMonitoringHandlers()
{
    auto watch = [this](ui::TextBox *box) {
        connect(box, &QLineEdit::textChanged, this, &YPlusFrm::CheckMonParmsChanged);
        connect(box, &ui::TextBox::keyDown, this, [this](Qt::Key key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ApplyMONparms_Click();
        });
    };
    watch(MAitsTB);
    watch(PEitsTB);
    for (int b = 0; b < model::kRanges; ++b)
        watch(pTB[b]);
    connect(ApplyMONparms, &QPushButton::clicked, this, &YPlusFrm::ApplyMONparms_Click);
    connect(Larger10x, &QPushButton::clicked, this, &YPlusFrm::Larger10x_Click);
    connect(Smaller10x, &QPushButton::clicked, this, &YPlusFrm::Smaller10x_Click);
    connect(BeginMonitoring, &QPushButton::clicked, this, &YPlusFrm::BeginMonitoring_Click);
    connect(DropFolder, &QPushButton::clicked, this, &YPlusFrm::DropFolder_Click);
    connect(WatchCase, &QPushButton::clicked, this, &YPlusFrm::WatchCase_Click);
    connect(StopCase, &QPushButton::clicked, this, &YPlusFrm::StopCase_Click);
}

void YPlusFrm::CheckMonParmsChanged()
{
    // Guards against changes the code makes itself. This only shows APPLY; ApplyMONparms_Click is
    // what hides it.
    if (settingParms_)
        return;
    if (model::CheckMonParmsChanged(parameterBoxes(), session_->data()))
        ApplyMONparms->show();
}

// Invalid texts leave APPLY showing and nothing is saved. A failed save is reported, but the rerun
// still uses the boxes' values. applyingParms_ is true only while saving and rerunning.
void YPlusFrm::ApplyMONparms_Click()
{
    const model::MonParmTexts boxes = parameterBoxes();
    if (auto message = model::MonParmsValid(boxes)) {
        dialogs_.message(*message);
        return;
    }
    ApplyMONparms->hide();
    applyingParms_ = true;
    // A settings folder that cannot be made fails the save, which says why.
    (void)paths_.makeSettingsFolder();
    if (auto failure = model::SaveMonParms(monParmsPath(), boxes))
        dialogs_.message("The monitoring parameters could not be saved in '" + monParmsPath() +
                         "': " + *failure);
    rerunWithAppliedParameters();
    applyingParms_ = false;
}

// Each range box is rewritten through model::scaledRangeText with textChanged kept quiet, then
// applied at once, so validation, saving and the rerun follow as for APPLY.
void YPlusFrm::scaleRanges(bool larger)
{
    settingParms_ = true;
    for (int b = 0; b < model::kRanges; ++b)
        pTB[b]->setText(ui::qs(model::scaledRangeText(ui::ss(pTB[b]->text()), larger)));
    settingParms_ = false;
    ApplyMONparms_Click();
}

void YPlusFrm::Larger10x_Click() { scaleRanges(true); }

void YPlusFrm::Smaller10x_Click() { scaleRanges(false); }

// Turning on locks the session's watch; a refusal is shown and monitoring stays off. The button,
// its colour, the label and the drop-folder button all follow the final state, so the folder
// cannot change while monitoring.
void YPlusFrm::setMonitoring(bool on)
{
    if (on) {
        if (auto refusal = session_->watch().lock()) {
            dialogs_.message(*refusal);
            on = false;
        }
    }
    // Also reached after a refused lock.
    if (!on)
        session_->watch().unlock();
    monitoring_ = on;
    MonitorLabel1->setVisible(on);
    // Switching off says "Begin monitoring", with a small m, as it always has.
    BeginMonitoring->setText(on ? "Turn OFF monitoring" : "Begin monitoring");
    setBack(BeginMonitoring, on ? kGreen : kRed);
    setBack(Monitoring, on ? kGreen : kRed);
    DropFolder->setEnabled(!on);
}

void YPlusFrm::showDropFolder()
{
    const QString path = ui::qs(paths_.dropFolder().string());
    DropFolderLab->setText(path);
    DropFolderLab->setToolTip(path);
}

// Refused while monitoring; an empty choice means the dialog was cancelled. A folder paths_
// refuses is reported and nothing changes.
void YPlusFrm::DropFolder_Click()
{
    if (monitoring_) {
        dialogs_.message("Please turn off monitoring before choosing another drop folder.");
        return;
    }
    const std::string chosen = dialogs_.chooseFolder("Drop folder for the csv files to monitor",
                                                     paths_.dropFolder().string());
    if (chosen.empty())
        return;
    if (auto refusal = paths_.chooseDropFolder(chosen)) {
        dialogs_.message(*refusal);
        return;
    }
    // The watch gets the folder paths_ now holds, not the raw chosen text.
    session_->watch().setFolder(paths_.dropFolder());
    showDropFolder();
}

void YPlusFrm::BeginMonitoring_Click() { setMonitoring(!monitoring_); }

void YPlusFrm::Monitoring_Click()
{
    // The state is read from the colour setMonitoring painted: red shows the help image and the
    // monitoring frame.
    const bool monitoringOff =
        Monitoring->palette().color(QPalette::Window) == ui::fromVbColor(kRed);
    if (monitoringOff) {
        ShowHelpimage_Click();
        MonitoringFrame->show();
        MonitoringFrame->raise();
        setYplusFrmToMonFra();
        return;
    }
    // Not red but not monitoring either: nothing happens.
    if (!monitoring_)
        return;
    const std::string folder = paths_.dropFolder().string();
    // The wording names the program's own folder when a portable program drops into it.
    const std::string where = paths_.portable() && paths_.dropFolder() == paths_.programFolder()
                                  ? "in the directory of this execuable? \r\n"
                                  : "in the drop folder? \r\n";
    const auto answer =
        dialogs_.askYesNo("Do you want to turn off monitoring for new csv files " + where + folder);
    // Any answer but Yes keeps monitoring on and shows the frame.
    if (answer == ui::Dialogs::Answer::Yes) {
        setMonitoring(false);
        return;
    }
    MonitoringFrame->show();
    MonitoringFrame->raise();
    setYplusFrmToMonFra();
}

} // namespace korvane::app
