// Builds the results window's controls at their designed places (twips) with their designed
// fonts, colours and hidden states.
#include <QBoxLayout>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "results/RForm.h"
#include "results/StopControl.h"
#include "model/Palette.h"
#include "ui/AccessibleValue.h"
#include "scrollbar/ScrollInfoBar.h"
#include "ui/FontMap.h"
#include "ui/PictureArea.h"
#include "ui/RichTextBox.h"
#include "ui/SplitHandle.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"

namespace korvane::results {
namespace {

// The designed client area; createControls turns it into pixels with the horizontal conversion for
// the width and the vertical one for the height.
constexpr double kClientWidth = 19365;   // twips, as designed
constexpr double kClientHeight = 7485;

// Colours in the program's vbRgb encoding; setColours turns them into QColors with
// ui::fromVbColor.
constexpr int32_t kGrey = model::kResultsTextBack;
constexpr int32_t kWhite = ui::vbRgb(255, 255, 255);
constexpr int32_t kBlack = ui::vbRgb(0, 0, 0);
constexpr int32_t kYellow = model::kHighlightBack;

// Starts from the widget's current font so its other attributes carry over, then sets the family
// ui::fontFamilyFor gives for the designed name, the size in fractional points and the weight.
QFont designedFont(const QWidget *like, const QString &name, double points, bool bold)
{
    QFont f = like->font();
    f.setFamily(ui::fontFamilyFor(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Both the Window and Button roles (and their text roles) are set so one call colours a plain
// widget, a label or a button; without autoFillBackground the Window colour would not be painted
// behind a plain widget or label.
void setColours(QWidget *w, int32_t back, int32_t text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::fromVbColor(back));
    p.setColor(QPalette::Button, ui::fromVbColor(back));
    p.setColor(QPalette::WindowText, ui::fromVbColor(text));
    p.setColor(QPalette::ButtonText, ui::fromVbColor(text));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

void RForm::createControls()
{
    setObjectName("rForm");
    setWindowTitle("OpenFoam Results Stability by Moving Average trend line");
    setAccessibleName(windowTitle());
    resize(ui::twipsToPixels(kClientWidth), ui::twipsToPixelsY(kClientHeight));

    rTB = new ui::RichTextBox(this);
    rTB->setObjectName("rTB");
    rTB->setAccessibleName("Results");
    rTB->setBackColor(kGrey);
    rTB->setFont(designedFont(this, "Fixedsys", 9, false));
    rTB->setLineWrapMode(QTextEdit::NoWrap);
    // The text fills the top 2230 twips; TextSplit follows at 2230 with 90 twips and so ends at
    // 2320, the default dSplitTop where the range row starts.
    place(rTB, {0, 0, 19350, 2230});

    // The data sets of a followed case, over the results text while there are any.
    DataSetBox = new QComboBox(this);
    DataSetBox->setObjectName("DataSetBox");
    DataSetBox->setAccessibleName("Data set of the followed case");
    DataSetBox->setFont(designedFont(this, "Arial", 8.25, true));
    // Same place as the top of rTB, so while shown it covers the text's first 330 twips;
    // setDataSets is what shows it.
    place(DataSetBox, {0, 0, 19350, 330});
    DataSetBox->hide();
    DataSetTools = new QWidget(this);
    DataSetTools->setObjectName("DataSetTools");
    auto *tools = new QHBoxLayout(DataSetTools);
    tools->setContentsMargins(4, 0, 0, 0);
    tools->setSpacing(4);
    // Starts at the right edge with no width; placeDataSetTools gives the strip its room in the
    // chooser's row.
    place(DataSetTools, {19350, 0, 0, 330});
    // Parented to the strip, so Qt deletes it with the strip; stopControl() dereferences this
    // pointer, so it holds only once createControls has run.
    stopControl_ = new StopControl(DataSetTools);
    tools->addWidget(stopControl_);
    DataSetTools->hide();

    TextSplit = new ui::SplitHandle(this);
    TextSplit->setObjectName("TextSplit");
    TextSplit->setAccessibleName("Share of the results text and the plot");
    place(TextSplit, {0, 2230, 19350, 90});

    createRangeRow();

    // The timers are only configured here, none is started: openCSVtimer and rTBclickTimer fire
    // once 100 ms after a start, while Timer1000 repeats every second.
    openCSVtimer = new QTimer(this);
    openCSVtimer->setObjectName("openCSVtimer");
    openCSVtimer->setInterval(100);
    openCSVtimer->setSingleShot(true);
    rTBclickTimer = new QTimer(this);
    rTBclickTimer->setObjectName("rTBclickTimer");
    rTBclickTimer->setInterval(100);
    rTBclickTimer->setSingleShot(true);
    Timer1000 = new QTimer(this);
    Timer1000->setObjectName("Timer1000");
    Timer1000->setInterval(1000);
}

void RForm::createRangeRow()
{
    // The yellow markers lie under every control of the row, as shapes of a window do.
    yellowL = new QWidget(this);
    yellowL->setObjectName("yellowL");
    yellowL->setAccessibleName("Left end beyond the view");
    setColours(yellowL, kYellow, kBlack);
    place(yellowL, {0, 2340, 5000, 330});
    yellowL->hide();
    yellowR = new QWidget(this);
    yellowR->setObjectName("yellowR");
    yellowR->setAccessibleName("Right end beyond the view");
    setColours(yellowR, kYellow, kBlack);
    place(yellowR, {14310, 2340, 4995, 330});
    yellowR->hide();

    const QFont arialBold = designedFont(this, "Arial", 8.25, true);
    LeftLab = new QLabel(this);
    LeftLab->setObjectName("LeftLab");
    ui::markValueLabel(LeftLab);
    LeftLab->setAccessibleName("First plotted iteration");
    LeftLab->setText("40000");
    LeftLab->setFont(arialBold);
    LeftLab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColours(LeftLab, kWhite, kBlack);
    place(LeftLab, {0, 2325, 600, 300});

    RightLab = new QLabel(this);
    RightLab->setObjectName("RightLab");
    ui::markValueLabel(RightLab);
    RightLab->setAccessibleName("Last plotted iteration");
    // This blank text is the state in which labNumber finds no number, which keeps the range bars
    // and ALL inactive until the first plot.
    RightLab->setText("       ");
    RightLab->setFont(arialBold);
    RightLab->setAlignment(Qt::AlignRight | Qt::AlignTop);
    setColours(RightLab, kWhite, kBlack);
    place(RightLab, {18750, 2325, 600, 300});

    // Each range bar is the horizontal scroll bar of its picture area; the bar belongs to the
    // area and stays hidden until the window's loading shows it.
    const auto rangeBar = [this](const char *name, const char *barName, const QString &what) {
        auto *area = new ui::PictureArea(this);
        area->setObjectName(name);
        area->setAccessibleName(what);
        // ScrollInfoBar::of gives the area's horizontal bar object; the bar is named and described
        // like its area so tests and assistive tools can find and read it.
        QScrollBar *bar = scrollbar::ScrollInfoBar::of(area, scrollbar::SB_HORZ)->bar();
        bar->setObjectName(barName);
        bar->setFocusPolicy(Qt::StrongFocus);   // the arrow keys move a focused bar
        bar->setAccessibleName(what);
        return area;
    };
    lPB = rangeBar("lPB", "lPBscroll", "Left end of the plotted range");
    // Row layout across 19350 twips: LeftLab 0 to 600, lPB 810 to 7440, ZoomAll 9135 to 9645, rPB
    // 11970 to 18600, RightLab 18750 to 19350.
    place(lPB, {810, 2320, 6630, 330});
    rPB = rangeBar("rPB", "rPBscroll", "Right end of the plotted range");
    place(rPB, {11970, 2320, 6630, 330});

    ZoomAll = new QPushButton("ALL", this);
    ZoomAll->setObjectName("ZoomAll");
    ZoomAll->setAccessibleDescription("Show all analysed iterations");
    ZoomAll->setFont(designedFont(this, "Arial Narrow", 8.25, true));
    place(ZoomAll, {9135, 2320, 510, 330});
}

} // namespace korvane::results
