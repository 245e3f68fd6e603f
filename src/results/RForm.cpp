#include "results/RForm.h"
#include "model/MonParms.h"
#include "results/StopControl.h"
#include "model/Palette.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "common/VbConvert.h"
#include "results/PlotView.h"
#include "results/ResultsText.h"
#include "scrollbar/CStdScrollBar.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"
#include "ui/SplitHandle.h"
#include "ui/Twips.h"
#include "ui/Strings.h"
#include "ui/VbColor.h"

namespace korvane::results {
RForm::RForm(model::DataSet &data, BandBoxesSource bands, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), data_(data), bands_(std::move(bands))
{
    createControls();

    const BandBoxesSource source = [this] { return bandBoxes(); };
    plotView_ = std::make_unique<PlotView>(data_, view_, source, this, LeftLab, RightLab);
    PlotView &v = *plotView_;
    Plot = v.Plot;
    cDotBar = v.cDotBar;
    dPE2 = v.dPE2;
    dotDesc = v.dotDesc;
    dPE = v.dPE;
    sLineB = v.sLineB;
    Arrow = v.Arrow;
    sLine = v.sLine;
    wDot = v.wDot;
    rBoxVals = v.rBoxVals;
    rMaxV = v.rMaxV;
    rMinV = v.rMinV;
    rMaxI = v.rMaxI;
    rMinI = v.rMinI;
    Lline = v.Lline;
    Rline = v.Rline;
    Tline = v.Tline;
    Bline = v.Bline;
    place(Plot, {0, 2650, 19350, 4815});
    text_ = std::make_unique<ResultsText>(*rTB, data_, view_, source, &v.driver());
    v.driver().onViewShown = [this](int32_t left, int32_t right) {
        showViewOnRangeBars(left, right);
    };

    connect(DataSetBox, &QComboBox::activated, this, [this](int index) {
        const QString name = DataSetBox->itemData(index).toString();
        if (onDataSetChosen && !name.isEmpty())
            onDataSetChosen(ui::ss(name));
    });
    connect(Timer1000, &QTimer::timeout, this, &RForm::Timer1000_Timer);
    connect(openCSVtimer, &QTimer::timeout, this, &RForm::openCSVtimer_Timer);
    connect(ZoomAll, &QPushButton::clicked, this, &RForm::ZoomAll_Click);
    // The bar between the text and the plot moves the range row's top; the rows follow.
    connect(TextSplit, &ui::SplitHandle::pressed, this, [this] { splitAtPress_ = twips(lPB).Top - statsRoom_; });
    connect(TextSplit, &ui::SplitHandle::dragged, this, [this](int dy) {
        dSplitTop = splitAtPress_ + ui::pixelsToTwipsY(dy);
        resizeResults();
        dSplitTop = twips(lPB).Top - statsRoom_;   // where it stopped, at the window's limits
    });
    connect(TextSplit, &ui::SplitHandle::stepped, this, [this](int dy) {
        dSplitTop = twips(lPB).Top - statsRoom_ + ui::pixelsToTwipsY(dy);
        resizeResults();
        dSplitTop = twips(lPB).Top - statsRoom_;
    });
    connectMouse();
    connectText();
    createExportActions();
    createEventControls();
    createStatisticsTable();
}

RForm::~RForm() = default;

PlotDriver &RForm::plotDriver() { return plotView_->driver(); }
double RForm::cDotBarLeft() const { return plotView_->cDotBarLeft(); }
double RForm::cDotBarTop() const { return plotView_->cDotBarTop(); }
double RForm::cDotBarWidth() const { return plotView_->cDotBarWidth(); }
double RForm::cDotBarHeight() const { return plotView_->cDotBarHeight(); }

BandBoxes RForm::bandBoxes() const
{
    if (bands_)
        return bands_();
    // Without a main window: the range boxes' defaults.
    BandBoxes b;
    b.color = model::kBandPalette;
    b.text = model::defaultMonParmTexts().pct;
    return b;
}

// ---------------------------------------------------------------- the folder watch's steps

void RForm::clearPlot()
{
    view_.nPlotCol = 0; // a new data set: no column of it is plotted yet
    load();
    Plot->cls();
}

void RForm::writeHeader()
{
    view_.newDataSet = true;
    load();
    text_->writeHeader();
    stopNoteStart_ = -1;
    openCSVtimer->start();
}

void RForm::writeResultsTable()
{
    load();
    text_->appendResultsTable();
    appendStopNote();
    refreshStatistics();
}

void RForm::showResults()
{
    load();
    show();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void RForm::showNewResults()
{
    load();
    activateWindow();
    rTB->setFocus();
    text_->plotFirstColumn();
    // A new data set is read from its first line (the header above the selected title).
    rTB->horizontalScrollBar()->setValue(0);
    rTB->verticalScrollBar()->setValue(0);
    if (!rTB->cursorRect().intersects(rTB->viewport()->rect()))
        rTB->ensureCursorVisible();
}

void RForm::PlotClickedCell(int32_t &colOut, int32_t &iterOut)
{
    text_->PlotClickedCell(colOut, iterOut);
}

// ---------------------------------------------------------------- a followed case

void RForm::setDataSets(const std::vector<std::string> &names,
                        const std::vector<std::string> &texts, const std::string &chosen)
{
    const bool wasShown = !DataSetBox->isHidden();
    const QSignalBlocker quiet(DataSetBox);
    DataSetBox->clear();
    for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i) {
        DataSetBox->addItem(ui::qs(texts[i]), ui::qs(names[i]));
        if (names[i] == chosen)
            DataSetBox->setCurrentIndex(static_cast<int>(i));
    }
    // A choice is only offered between two or more.
    const bool show = names.size() > 1;
    DataSetBox->setVisible(show);
    // The tools beside the chooser (the stop of the run) serve a followed case's data sets.
    const bool toolsWereShown = !DataSetTools->isHidden();
    const bool tools = std::any_of(names.begin(), names.end(), [](const std::string &key) {
        return key.starts_with("case:");
    });
    DataSetTools->setVisible(tools);
    if ((wasShown != show || toolsWereShown != tools) && loaded_)
        resizeResults();
}

void RForm::showGrownResults(int32_t previousRows)
{
    load();
    // The text is written again; the reader stays where they were in it.
    const int across = rTB->horizontalScrollBar()->value(), down = rTB->verticalScrollBar()->value();
    // The view as the user left it, before the rows below the text may change their heights.
    const std::optional<double> left = labNumber(LeftLab), right = labNumber(RightLab);
    text_->writeHeader();
    text_->appendResultsTable();
    appendStopNote();
    refreshStatistics();
    rTB->horizontalScrollBar()->setValue(across);
    rTB->verticalScrollBar()->setValue(down);
    if (view_.nPlotCol == 0)
        return;
    int32_t col = view_.nPlotCol, iter = view_.nPlotIter;
    int32_t l = roundToInt32(left.value_or(0)), r = roundToInt32(right.value_or(0));
    const bool toTheEnd = !right || *right >= previousRows;
    if (toTheEnd)
        r = data_.nRows;
    if (!left || !right) {
        l = 0;
        r = 0;
    }
    plotView_->driver().PlotColumn(col, iter, l, r);
    if (toTheEnd && lPBscroll && rPBscroll) {
        const int32_t leftPos = lPBscroll->HPos();
        SetToAllData();
        lPBscroll->setHPos(leftPos);
    }
}

// ---------------------------------------------------------------- load and unload

void RForm::load()
{
    if (!loaded_)
        Form_Load();
}

void RForm::showEvent(QShowEvent *event)
{
    load();
    QWidget::showEvent(event);
    // Shown, the window has the platform's frame: the outer place and size stay as set, and the
    // controls follow the border's real width.
    const bool widthChanged = keepOuterGeometry();
    const int frame = frameWidthTwips();
    if (widthChanged || frame != nResFrameW) {
        nResFrameW = static_cast<int16_t>(frame);
        resizeResults();
    }
}

void RForm::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void RForm::Form_Load()
{
    loaded_ = true;
    nResFrameW = static_cast<int16_t>(frameWidthTwips());

    loadRangeBars();

    if (bPlaced != 0) {
        setTop(dResTop);
        setLeft(dResLeft);
        setWidth(dResWidth);
        setHeight(dResHeight);
    } else {
        setTop(start_.dStartHeight / 2);
        setLeft(start_.dStartTop);
        setWidth(start_.dStartWidth);
        bPlaced = 1;
    }
    fitOnScreen();
    resizeResults();

    plotView_->showBands(bandBoxes());

    // Topmost comes from the window's flags; a platform that refuses it keeps an ordinary window.
    raise();
    Timer1000->start();
}

void RForm::Form_Unload()
{
    if (!loaded_)
        return;
    dResTop = Top();
    dResLeft = Left();
    dResWidth = Width();
    dResHeight = Height();
    // The scroll bar objects go with the window; timers stop until it is loaded again.
    releaseRangeBars();
    Timer1000->stop();
    openCSVtimer->stop();
    rTBclickTimer->stop();
    loaded_ = false;
}

// ---------------------------------------------------------------- new data set

void RForm::openCSVtimer_Timer()
{
    if (view_.newDataSet) {
        SetToAllData();
        view_.newDataSet = false;
    }
    openCSVtimer->stop();
}

} // namespace korvane::results
