#pragma once
// The main window: file browser, y+ summary, histogram panel, command row, and the monitoring and
// mesh-log panels laid over the window when used.
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HistogramPanel.h"
#include "app/ShellState.h"
#include "common/ProgramPaths.h"
#include "model/DataSet.h"
#include "session/WatchNotice.h"
#include "yplus/YPlusHistogram.h"

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace korvane::ui {
class Dialogs;
class DirList;
class DocumentWindow;
class DriveList;
class FileList;
class PictureArea;
class Platform;
class TextBox;
class WrapButton;
} // namespace korvane::ui

namespace korvane::model {
struct MonParmTexts;
struct MonParmValues;
} // namespace korvane::model

namespace korvane::session {
class FolderWatch;
class MonitoringSession;
struct TickOutcome;
} // namespace korvane::session

namespace korvane::results {
class StopRuleDialog;
class RForm;
struct BandBoxes;
} // namespace korvane::results

namespace korvane::app {

class CaseChooser;
class ClickLabel;

class YPlusFrm : public QWidget {
    Q_OBJECT
public:
    YPlusFrm(ui::Dialogs &dialogs, ui::Platform &platform, QWidget *parent = nullptr);
    ~YPlusFrm() override;

    ShellState &shell() { return shell_; }
    // Where the settings, the help documents and the drop folder are (portable or installed).
    const ProgramPaths &paths() const { return paths_; }
    // True when closing the window could not save POIs-last.txt (the user was told).
    bool settingsLost() const { return settingsLost_; }
    model::DataSet &monitorData();
    session::FolderWatch &folderWatch();
    bool monitoring() const { return monitoring_; }
    bool applyingParms() const { return applyingParms_; }

    // Window events; the Qt events call them, tests may call them directly.
    void Form_Activate();
    void Form_Unload();

    // Handlers.
    void File1_Click();
    // A click on a folder of the browser: a case folder with a yPlus field (marked in the
    // browser) gets the histogram of its latest time.
    void Dir1_EntryClick(const std::string &path);
    // The histogram of an OpenFOAM case's wall faces at `time` ("latest") on `patches` (walls
    // when empty); a message, and the shown histogram kept, when it cannot be made.
    void showCaseHistogram(const std::string &caseDir, const std::string &time,
                           const std::vector<std::string> &patches);
    void Drive1_Change();
    void Dir1_Change();
    void pVal_GotFocus(int index);
    void pVal_Change(int index);
    void SetDefaults_Click();
    void setToTolvarsDefaults();
    void HowTo_Click(int index);
    void ViewReadMe_Click();
    // The window in which the program shows a help document itself; null until it did.
    ui::DocumentWindow *documentWindow(const std::string &file) const
    {
        const auto it = documents_.find(file);
        return it == documents_.end() ? nullptr : it->second.get();
    }
    void ShowHelpimage_Click();
    void setYplusFrmToMonFra();
    void Monitoring_Click();
    void CloseMonFrame_Click();
    void MeshLog_Click();
    void CloseMeshLog_Click(int index);
    void PasteClipboard_Click(int index);
    void LoadMonParms();
    void CheckMonParmsChanged();
    void ApplyMONparms_Click();
    void Larger10x_Click();
    void Smaller10x_Click();
    void BeginMonitoring_Click();
    void DropFolder_Click();
    // A path given on the command line: a folder opens in the file browser, a file is selected
    // in its folder and its y+ histogram is made; a case folder the user named (not merely the
    // folder the program was started in) shows its y+ histogram as a click on it does.
    void openPath(const std::string &path, bool named = true);
    void CSVlookTimer_Timer();
    // Follows an OpenFOAM case (its data sets go into the results window's chooser); false
    // with a message when the path cannot be followed.
    bool followCase(const std::string &path);
    void WatchCase_Click();
    // The results window's stop control (YPlusFrmStop.cpp): asks for the columns and the range
    // and hands the rule to the monitoring session, or cancels it.
    void StopWhenStable_Click();
    void CancelStop_Click();
    // Shows the dialog of the stop's columns and range; true when it was accepted. Tests answer
    // it themselves; by default it is shown modally over the results window.
    std::function<bool(results::StopRuleDialog &)> runStopDialog;
    // Stops following the case: its data sets leave the chooser, the rest stays shown.
    void StopCase_Click();
    // The histogram panel's picture into a PNG file the user chooses, or onto the clipboard.
    void SavePicture_Click();
    void CopyPicture_Click();

    // The results window; created on first use and kept for the whole run.
    results::RForm &results();
    bool hasResultsWindow() const { return rForm_ != nullptr; }

    // What Label2 says while the browser shows the program's own folder, and elsewhere.
    static constexpr const char *kFoundInProgramFolder =
        "These csv files were found in the directory where this program resides.";
    static constexpr const char *kFoundInFolder =
        "These csv files were found in the directory selected below.";

    // The page of the window's own controls, which scrolls in a window smaller than it.
    QScrollArea *Scroller = nullptr;
    // Controls, named as the program's documentation names them.
    QLabel *Label2 = nullptr, *Label5 = nullptr;
    ui::FileList *File1 = nullptr;
    ui::DriveList *Drive1 = nullptr;
    ui::DirList *Dir1 = nullptr;
    std::array<QLabel *, 2> FilenameLab{};
    QLabel *Label3 = nullptr, *RowsT = nullptr, *Label1 = nullptr, *areaTotLab = nullptr;
    QLabel *Label4 = nullptr, *ypAveLab = nullptr, *Label8 = nullptr, *ypCellAveLab = nullptr;
    QLabel *Label6 = nullptr, *ypMaxLab = nullptr, *Label10 = nullptr, *ypMinLab = nullptr;
    QPushButton *ViewReadMe = nullptr, *SetDefaults = nullptr, *MeshLog = nullptr;
    std::array<QPushButton *, 2> HowTo{};
    ui::WrapButton *Monitoring = nullptr;
    QTimer *CSVlookTimer = nullptr;

    HistogramPanel *Frame1 = nullptr;  // the band table, POI boxes, bars and file name
    CaseChooser *CaseFra = nullptr;    // time and patch of a shown case
    std::array<QLabel *, 9> pLab{};
    std::array<ui::TextBox *, 6> pVal{};
    std::array<QLabel *, 8> numClab{}, perSlab{};
    ui::PictureArea *pb = nullptr, *pbt = nullptr;
    // The histogram panel's context menu; saving is Ctrl+S in the whole window too.
    QMenu *HistogramMenu = nullptr;
    QAction *SavePicture = nullptr, *CopyPicture = nullptr;

    QGroupBox *MonitoringFrame = nullptr;
    QPushButton *BeginMonitoring = nullptr, *CloseMonFrame = nullptr, *ApplyMONparms = nullptr;
    QPushButton *Larger10x = nullptr, *Smaller10x = nullptr;
    QPushButton *DropFolder = nullptr;
    QLabel *DropFolderLab = nullptr;
    QPushButton *WatchCase = nullptr, *StopCase = nullptr;
    QLabel *CaseLab = nullptr;
    QCheckBox *minWhileMon = nullptr, *ShowHelpimage = nullptr;
    QLabel *MonitorLabel1 = nullptr, *Label9 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    ui::TextBox *MAitsTB = nullptr, *PEitsTB = nullptr, *BeginItTB = nullptr;
    std::array<QLabel *, 5> Label11{};
    std::array<ui::TextBox *, 6> pTB{};
    QLabel *MonPic = nullptr;

    QWidget *MeshLogFrame = nullptr;
    QPushButton *PasteClipboard = nullptr;  // member 3 of its array
    QPushButton *CloseMeshLog = nullptr;    // member 0 of its array
    QLabel *Label14 = nullptr;
    QPlainTextEdit *MeshLogLab = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A panel laid over the page takes the page out of the keyboard's reach while it is open.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createHistogramPanel();
    void createMonitoringPanel();
    void createMeshLogPanel();
    static ui::WrapButton *wrapButton(QWidget *parent, const char *name, const char *text);
    void placePanels();
    // The default size: as designed where the screen has room, else the screen's free area.
    void fitToScreen();
    void createCaseChooser();
    // The POI boxes' texts and values; false, after its message, when a box is refused.
    bool readPoiBoxes(std::array<std::string, 6> &texts, yplus::PoiSet &pois);
    // Shows a finished run in the summary labels and the histogram panel.
    void showHistogram(const std::string &name, const yplus::YPlusRun &run,
                       const std::array<std::string, 6> &poiTexts);
    void connectHandlers();
    void connectMonitoringHandlers();
    model::MonParmTexts parameterBoxes() const;
    void setParameterBoxes(const model::MonParmTexts &texts);
    std::string monParmsPath() const;
    // Writes a settings file, making the settings folder first where needed; the reason when
    // it fails.
    std::optional<std::string> writeSettingsFile(const std::string &name, const std::string &text);
    bool settingsLost_ = false;   // POIs-last.txt could not be written when the window closed
    void showDropFolder();
    void scaleRanges(bool larger);
    void setMonitoring(bool on);
    // Re-runs the analysis of the data in memory with the parameters just applied.
    void rerunWithAppliedParameters();
    // What came of a tick or a choice: the results window, messages, monitoring switched off.
    void showOutcome(const session::TickOutcome &o, const model::MonParmValues &parms);
    void followCaseTick(const model::MonParmValues &parms);
    // Every data set of the session into the results window's chooser, the shown one chosen.
    void showDataSets();
    void chooseDataSet(const std::string &key);
    // The body of a timer tick (the folder watch, then a followed case).
    void watchTick();
    // A message of the folder watch, shown after the running tick in a box that does not stop
    // the watch; while that box is open, further ones are added to it (named by their file)
    // instead of stacking boxes.
    void tellAboutFile(const std::string &file, const std::string &text);
    void showPendingMessages();
    void showCaseProblems();
    // What the stop of the followed run did in the last tick, into the control and the note.
    void showStopState();
    // The events of the solver logs (YPlusFrmEvents.cpp): those of the shown data set into the
    // results window; a fatal error met since the last tick said at once in the box that does not
    // wait; desktop notifications of a fatal error and of the run's end when the user asked for
    // them.
    void showLogEvents();
    void notifyDesktop(const std::string &summary, const std::string &body);
    // A new case, or none: the stop's control and note start afresh.
    void forgetStop();
    results::BandBoxes bandBoxes() const;
    // Opens a help document with the desktop's viewer; without one, a picture or text is shown
    // in a window of the program (when showItself).
    void openHelpDocument(const std::string &file, bool showItself);
    void Form_Load();
    void placeOnScreen(int left);
    void restorePois();
    void setPoiTexts(const std::array<std::string, 6> &texts);
    // Shows why POIs read from `path` cannot be used (a text that is no number, an order that
    // decreases); true when they cannot.
    bool poiFileRefused(const std::string &path, const std::array<std::string, 6> &texts);
    bool loadPoiDefaultsFile();
    std::string browserFolder() const;
    int heightBeforePanel_ = 0;  // the window's height before the monitoring panel took it
    QGridLayout *browserGrid_ = nullptr;   // the browser and the summary; the case box joins it

    ui::Dialogs &dialogs_;
    ui::Platform &platform_;
    ShellState shell_;
    ProgramPaths paths_;
    std::string histogramCsv_;  // the file of the shown histogram; empty before the first
    std::string startFolder_;  // where the file browser goes when no stored folder is there
    std::unique_ptr<session::MonitoringSession> session_;
    std::unique_ptr<results::RForm> rForm_;
    std::map<std::string, std::unique_ptr<ui::DocumentWindow>> documents_;
    bool bBusy_ = false;
    std::vector<std::string> caseProblems_;   // shown beside the followed case's name
    session::WatchNotice notice_;   // the text of the folder watch's box
    std::deque<std::pair<std::string, std::string>> pendingMessages_;   // file, text
    bool monitoring_ = false;     // the folder watch's ticks look into the folder
    bool applyingParms_ = false;  // an APPLY runs: the tick analyses the held data again
    bool settingParms_ = false;   // the boxes are being set by the program, not typed
    bool unloaded_ = false;
    std::string stopLog_;         // the stop's decisions and outcomes in this case, for the note
};

} // namespace korvane::app
