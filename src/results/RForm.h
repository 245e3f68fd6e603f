#pragma once
// The results window: the results text on top, the row that sets the ends of the plotted range,
// and the plot with its legend strip and readout elements. There is one object for the whole
// run: closing the window unloads it (its place is saved), and using it again loads it again in
// that place. Its variables survive in between.
//
// Geometry is kept in twips as the code sets it: the window and its direct children remember the
// exact numbers last given to them and read them back while the screen still shows the pixels
// those numbers gave (a user's resize or move reads in whole pixels). Children of the plot are
// placed in the plot's scale units.
#include <QHash>
#include <QRectF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/ResultsView.h"
#include "plot/PlotGestures.h"
#include "model/DataSet.h"
#include "results/PlotElements.h"

class QAction;
class QComboBox;
class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace korvane::ui {
class Dialogs;
class ElidedLabel;
class Platform;
class PictureArea;
class PictureLabel;
class PictureLine;
class PictureShape;
class RichTextBox;
class SplitHandle;
} // namespace korvane::ui

namespace korvane::scrollbar {
class cStdScrollBar;
} // namespace korvane::scrollbar

namespace korvane::session {
struct LogEventNote;
} // namespace korvane::session

namespace korvane::results {

class PlotDriver;
class PlotView;
class StopControl;
class ResultsText;
class StatisticsTable;

// The main window's outer Width, Height and Top in twips, taken at its first activation.
struct StartGeometry {
    double dStartWidth = 0, dStartHeight = 0, dStartTop = 0;
};

// A place and size in twips.
struct TwipsRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

class RForm : public QWidget {
    Q_OBJECT
public:
    // `bands` gives the main window's range boxes (colours and percentages) when asked.
    RForm(model::DataSet &data, BandBoxesSource bands, QWidget *parent = nullptr);
    ~RForm() override;

    // The owner hands over the main window's start geometry once it has taken it.
    void setStartGeometry(const StartGeometry &start) { start_ = start; }

    // ---- What the folder watch calls, in this order, for a new data set. Each of them loads
    // the window first when it is not loaded (and so places it), as touching a control would.
    // Clears the plot's picture (the header of a new file has been read).
    void clearPlot();
    // The results text becomes sResultsHeader alone, and the new-data step is armed.
    void writeHeader();
    // Pads the result cells and appends the coloured results table to the results text.
    void writeResultsTable();
    // Shows the window (not modal) in its normal state.
    void showResults();
    // After a file was read: the first table line's title is selected, the window takes the
    // focus, and PlotClickedCell(0, 0) highlights that title and plots its column.
    void showNewResults();

    // ---- A followed OpenFOAM case. The chooser above the results text lists its data sets
    // (hidden while no case is followed); picking one calls onDataSetChosen with its name.
    void setDataSets(const std::vector<std::string> &names, const std::vector<std::string> &texts,
                     const std::string &chosen);
    std::function<void(const std::string &)> onDataSetChosen;
    // The shown data set grew (it had `previousRows` rows): the text and table are written
    // again and the plot keeps its column and marked iteration; a view that reached the old
    // last row reaches the new one, any other view stays where it is.
    void showGrownResults(int32_t previousRows);

    // ---- Ending the followed run once it is stable (RFormStop.cpp): the control sits beside
    // the chooser while a case is followed, and the note (where the rule stands, the decision
    // and the outcome) follows the results table, also when the table is written again.
    StopControl &stopControl() { return *stopControl_; }
    void setStopNote(const std::string &note);
    // The strip beside the chooser is laid out again (after its controls changed their texts).
    void placeDataSetTools();

    // ---- The events of the shown data set's solver logs (RFormEvents.cpp): the latest in the
    // status line under the plot (hidden while there is none), each as a thin vertical mark on
    // the plot at its iteration (its text the mark's tooltip), and listed after the results table
    // (after the stop's note).
    void showLogEvents(const std::vector<session::LogEventNote> &notes);
    ui::ElidedLabel *EventLab = nullptr;
    // A data set is shown (its chooser key): the log scale as the user last set it for that data
    // set with Ctrl+L, else `logByDefault` (the residuals of a log). Grown rows keep the choice.
    void setShownDataSet(const std::string &key, bool logByDefault);
    // "Desktop notifications": off until the user checks it, for this run of the program.
    QAction *NotifyAct = nullptr;
    bool notificationsOn() const;
    // Tells the mark under the pointer (x in the plot's scale) in the plot's tooltip.
    void showEventTip(double x);

    // ---- The statistics of the shown data set (RFormStatistics.cpp): a table under the results
    // text, one row per analysed column (hidden while there is none), made again whenever the
    // results table is written; the plot draws the plotted column's cut and mean band from them.
    StatisticsTable *StatsTable = nullptr;
    void refreshStatistics();

    // ---- Pictures and tables out (RFormExport.cpp), from a menu on the plot (a right click
    // that does not drag) and on the results text, and from the window's shortcuts. Messages and
    // the save chooser go through the main window's dialogs; `folder` gives the folder a save
    // chooser opens in.
    void setDesktop(ui::Dialogs *dialogs, ui::Platform *platform,
                    std::function<std::string()> folder);
    // The plot as shown (curves, dots, legend, readout) at its size in the window; another size
    // draws the same column, view and marked iteration at that size. Null while nothing is
    // plotted.
    QImage plotPicture(QSize size = {});
    void SavePicture_Click();        // Ctrl+S
    void SavePictureAtSize_Click();  // asks for the size first
    void CopyPicture_Click();        // Ctrl+Shift+C
    void CopyTable_Click();          // Ctrl+C (the selected text instead, when there is one)
    void SaveTable_Click();          // Ctrl+Shift+S
    // The shown data set as it was read (model::dataCsv): "Time", its columns, an empty field where
    // a row lacks a value. `dataAsRead` gives it for a followed case's data set; unset, or giving
    // nothing, the window's own values are saved (a monitored csv file).
    void SaveData_Click();
    std::function<std::optional<model::ReadFile>()> dataAsRead;
    void LogScale_Click();           // Ctrl+L: the log scale on or off, drawn again at once
    // The menu of the plot and of the results text (which puts "Copy" of its selection first).
    std::unique_ptr<QMenu> exportMenu(bool forText);
    QAction *SavePictureAct = nullptr, *SavePictureAtSizeAct = nullptr, *CopyPictureAct = nullptr,
            *CopyTableAct = nullptr, *SaveTableAct = nullptr, *SaveDataAct = nullptr,
            *LogScaleAct = nullptr;
    QAction *PlotCellAct = nullptr;   // Enter in the results text

    // ---- Events and methods of the window (the Qt events and timers call them; tests call
    // them directly).
    bool isLoaded() const { return loaded_; }
    void load();        // Form_Load unless the window is loaded
    void Form_Load();
    void Form_Unload();
    void resizeResults();
    void Timer1000_Timer();
    void openCSVtimer_Timer();
    // ---- The range row: the scroll bar objects of lPB and rPB (made when the window loads,
    // released when it unloads) and what their events do. Before the first plot (RightLab shows
    // no number) and while no data set exists the bars and "ALL" change nothing.
    std::unique_ptr<scrollbar::cStdScrollBar> lPBscroll, rPBscroll;
    // The range bars over the whole data: left thumb at its start, right thumb at its end.
    void SetToAllData();
    // The thumbs where the view with these ends is; called for every view drawn.
    void showViewOnRangeBars(int32_t left, int32_t right);
    // Keeps a requested left end from passing the right end (and the right from the left).
    void SetLeftBeforeScrollPlot(int32_t &nCurPos);
    void SetRightBeforeScrollPlot(int32_t &nCurPos);
    void lPBscroll_HclickChange(int32_t nNewPos);
    void lPBscroll_HslideChange(int32_t nNewPos);
    void lPBscroll_HScroll(int32_t nNewPos);
    void rPBscroll_HclickChange(int32_t nNewPos);
    void rPBscroll_HslideChange(int32_t nNewPos);
    void rPBscroll_HScroll(int32_t nNewPos);
    void ZoomAll_Click();
    void loadRangeBars();
    void releaseRangeBars();
    bool rangeRowActive() const;
    // See ResultsText::PlotClickedCell.
    void PlotClickedCell(int32_t &colOut, int32_t &iterOut);

    // ---- Outer geometry of the window in twips, and its inner width.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    double ScaleWidth() const;

    // Place of a direct child control in twips (as last set).
    TwipsRect twips(const QWidget *control) const { return twips_.value(control); }

    // cDotBar's place in the plot's current scale units (sizes as magnitudes).
    double cDotBarLeft() const;
    double cDotBarTop() const;
    double cDotBarWidth() const;
    double cDotBarHeight() const;

    PlotView &plotView() { return *plotView_; }
    PlotDriver &plotDriver();
    ResultsView &view() { return view_; }
    ResultsText &resultsText() { return *text_; }
    BandBoxes bandBoxes() const;

    // ---- Window variables: they belong to the one window object and survive its closing.
    int16_t bPlaced = 0;
    float nLastWidth = 0, nLastHeight = 0;
    // Values this window keeps for the whole run: the sizing border's width and the place the
    // window had when it was last closed.
    int16_t nResFrameW = 0;
    double dResTop = 0, dResLeft = 0, dResWidth = 0, dResHeight = 0;
    // Where the range row's top is in twips: as designed, or where the user dragged the bar
    // above it. The window's height shares out from it: the text above, the plot below.
    double dSplitTop = 2320;

    // ---- Controls, named as the program's documentation names them (the plot's are the plot
    // view's own, named here for the window's events).
    ui::RichTextBox *rTB = nullptr;
    QComboBox *DataSetBox = nullptr;
    ui::SplitHandle *TextSplit = nullptr;   // between the results text and the range row
    // Beside the chooser, right of it: a place for a control of the shown data set (hidden while
    // it holds none). The chooser and the strip share the chooser's row.
    QWidget *DataSetTools = nullptr;
    QLabel *LeftLab = nullptr, *RightLab = nullptr;
    ui::PictureArea *lPB = nullptr, *rPB = nullptr;
    QPushButton *ZoomAll = nullptr;
    QWidget *yellowL = nullptr, *yellowR = nullptr;
    ui::PictureArea *Plot = nullptr;
    ui::PictureArea *cDotBar = nullptr;
    std::array<ui::PictureShape *, 5> dPE2{};
    std::array<ui::PictureLabel *, 5> dotDesc{};
    std::array<ui::PictureShape *, 5> dPE{};
    std::array<ui::PictureShape *, 2> sLineB{};
    std::array<ui::PictureLine *, 3> Arrow{};
    ui::PictureLine *sLine = nullptr;
    ui::PictureShape *wDot = nullptr;
    ui::PictureLabel *rBoxVals = nullptr;
    std::array<ui::PictureLabel *, 2> rMaxV{}, rMinV{}, rMaxI{}, rMinI{};
    ui::PictureLine *Lline = nullptr, *Rline = nullptr, *Tline = nullptr, *Bline = nullptr;
    QTimer *openCSVtimer = nullptr, *rTBclickTimer = nullptr, *Timer1000 = nullptr;

    // ---- Mouse on the plot and clicks in the results text (RFormMouse.cpp, RFormText.cpp).
    // Gesture state, kept between a press and its release.
    plot::PlotGestures gestures;
    plot::GestureView gestureView() const;
    // x, y in the plot's scale (labels: twips in the label); the modifiers change nothing.
    void Plot_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y);
    void Plot_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y);
    void Plot_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y);
    void rMaxV_MouseMove(int index, double x, double y);
    void rMinV_MouseMove(int index, double x, double y);
    void rMaxI_MouseMove(int index);
    void rMinI_MouseMove(int index);
    void cDotBar_MouseMove();
    void dotDesc_MouseMove(int index);
    void dotDesc_Click(int index);
    // Brings the main window ("yPlusFRM") and this window to the front when the main one shows.
    void BringWindowsToTop();
    void rTB_Click();
    void rTB_DblClick() {}
    void rTBclickTimer_Timer();
    void SelectClickedWord();
    void connectMouse();   // called once by the constructor
    void connectText();
    void createExportActions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double statsRoom_ = 0;   // the statistics table's height as placed (the bar sits that much lower)
    void appendStopNote();
    // What follows the results table: the stop's note, then the events of the log.
    std::string tailNote() const;
    void createEventControls();
    void createStatisticsTable();
    std::string eventNote_;
    std::string shownKey_;                       // the shown data set's chooser key
    std::map<std::string, bool> logScaleChosen_;  // by key: what the user set with Ctrl+L
    StopControl *stopControl_ = nullptr;
    std::string stopNote_;
    int stopNoteStart_ = -1;   // where the note begins in the results text; -1 when not there

    bool inResize_ = false;
    double splitAtPress_ = 0;   // the range row's top when a drag of TextSplit began
    void createControls();
    void createRangeRow();
    // The window kept within the screen's free area (moved first, made smaller where it must).
    void fitOnScreen();
    void setRangeBarsForData();   // the bars' range and page for the held data
    void placeRows();   // heights of the text, the range row and the plot

    // Direct children: place in twips, shown in whole pixels.
    void place(QWidget *control, const TwipsRect &rect);
    void applyTwips(QWidget *control);
    TwipsRect &twipsOf(QWidget *control) { return twips_[control]; }


    // The number a range label shows; none while it shows none.
    static std::optional<double> labNumber(const QLabel *lab);

    // Border width as the platform shows it now, in twips (0 while it does not know it).
    int frameWidthTwips() const;

    model::DataSet &data_;
    ResultsView view_;
    BandBoxesSource bands_;
    StartGeometry start_;
    bool loaded_ = false;

    // The window's outer geometry as last set in twips, and the pixels it gave.
    struct Remembered {
        double twips = 0;
        int pixels = 0;
        bool valid = false;
    };
    std::array<Remembered, 4> outer_{};   // Left, Top, Width, Height
    double outerValue(int which, int pixels, bool vertical) const;
    // Sets the outer values again where the frame has changed their pixels; true if the width
    // had to be set again.
    bool keepOuterGeometry();

    QHash<const QWidget *, TwipsRect> twips_;
    ui::Dialogs *dialogs_ = nullptr;
    ui::Platform *platform_ = nullptr;
    std::function<std::string()> saveFolder_;
    bool exportRefused(const char *what);
    void savePicture(const QImage &image);   // asks where, then writes it
    std::string suggestedPath(const std::string &ending) const;
    QPoint rightPressAt_{-100, -100};   // where a right press on the plot was, in its pixels
    QPoint plotPixel(double x, double y) const;
    std::unique_ptr<PlotView> plotView_;
    std::unique_ptr<ResultsText> text_;
};

} // namespace korvane::results
