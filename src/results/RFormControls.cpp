// Builds the results window's controls at their designed places (twips) with their designed
// fonts, colours and hidden states.
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "results/RForm.h"
#include "monitor/Palette.h"
#include "ui/AccessibleValue.h"
#include "scrollbar/ScrollInfoBar.h"
#include "ui/FontMap.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"

namespace korvane::results {
namespace {

constexpr double kClientWidth = 19365;   // twips, as designed
constexpr double kClientHeight = 7485;

constexpr int32_t kGrey = monitor::kResultsTextBack;
constexpr int32_t kWhite = ui::vbRgb(255, 255, 255);
constexpr int32_t kBlack = ui::vbRgb(0, 0, 0);
constexpr int32_t kYellow = monitor::kHighlightBack;
constexpr int32_t kArrowGrey = ui::vbRgb(128, 128, 128);

QString arrayName(const char *name, int index) { return QString("%1_%2").arg(name).arg(index); }

QFont designedFont(const QWidget *like, const QString &name, double points, bool bold)
{
    QFont f = like->font();
    f.setFamily(ui::fontFamilyFor(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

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

// A caption over the plot in Arial bold 8.25 pt that sizes itself to its text.
ui::PictureLabel *readoutLabel(ui::PictureArea *plot, const QString &name, int32_t back,
                               int32_t text)
{
    auto *l = new ui::PictureLabel(plot);
    l->setObjectName(name);
    l->setFontName("Arial");
    l->setFontSize(8.25);
    l->setFontBold(true);
    l->setBackColor(back);
    l->setForeColor(text);
    l->setAutoSize(true);
    l->setVisible(false);
    return l;
}

ui::PictureLine *plotLine(ui::PictureArea *plot, const QString &name)
{
    auto *line = new ui::PictureLine(plot);
    line->setObjectName(name);
    line->setVisible(false);
    return line;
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
    place(rTB, {0, 0, 19350, 2325});

    createRangeRow();
    createPlot();
    createLegend();
    createReadout();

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
        QScrollBar *bar = scrollbar::ScrollInfoBar::of(area, scrollbar::SB_HORZ)->bar();
        bar->setObjectName(barName);
        bar->setAccessibleName(what);
        return area;
    };
    lPB = rangeBar("lPB", "lPBscroll", "Left end of the plotted range");
    place(lPB, {810, 2320, 6630, 330});
    rPB = rangeBar("rPB", "rPBscroll", "Right end of the plotted range");
    place(rPB, {11970, 2320, 6630, 330});

    ZoomAll = new QPushButton("ALL", this);
    ZoomAll->setObjectName("ZoomAll");
    ZoomAll->setAccessibleDescription("Show all analysed iterations");
    ZoomAll->setFont(designedFont(this, "Arial Narrow", 8.25, true));
    place(ZoomAll, {9135, 2320, 510, 330});
}

void RForm::createPlot()
{
    Plot = new ui::PictureArea(this);
    Plot->setObjectName("Plot");
    Plot->setAccessibleName("Plot of the selected column");
    Plot->setBackColor(kGrey);
    place(Plot, {0, 2650, 19350, 4815});
    setPlotTwipsScale();

    // Elements over the plot, in the plot's (twips) scale until the plot driver sets its own.
    for (int i = 0; i < 5; ++i) {
        dPE[i] = new ui::PictureShape(Plot, ui::PictureShape::Circle);
        dPE[i]->setObjectName(arrayName("dPE", i));
        dPE[i]->move(0, 0, 180, 180);
        dPE[i]->setBackStyle(1);
        dPE[i]->setFillStyle(ui::PictureArea::FillSolid);
        dPE[i]->setVisible(false);
    }
    for (int i = 0; i < 2; ++i) {
        sLineB[i] = new ui::PictureShape(Plot, ui::PictureShape::Rectangle);
        sLineB[i]->setObjectName(arrayName("sLineB", i));
        sLineB[i]->setBackStyle(1);
        sLineB[i]->setBackColor(kYellow);
        sLineB[i]->setFillStyle(ui::PictureArea::FillSolid);
        sLineB[i]->setFillColor(kYellow);
        sLineB[i]->setBorderColor(kYellow);
        sLineB[i]->setVisible(false);
    }
    const double arrow[3][4] = {{5000, 1000, 8000, 1000}, {7800, 900, 8000, 1000},
                                {7800, 1100, 8000, 1000}};
    for (int i = 0; i < 3; ++i) {
        Arrow[i] = plotLine(Plot, arrayName("Arrow", i));
        Arrow[i]->setBorderColor(kArrowGrey);
        Arrow[i]->setBorderWidth(2);
        Arrow[i]->setPoints(arrow[i][0], arrow[i][1], arrow[i][2], arrow[i][3]);
    }
    sLine = plotLine(Plot, "sLine");
}

void RForm::createLegend()
{
    cDotBar = new ui::PictureArea(Plot);
    cDotBar->setObjectName("cDotBar");
    cDotBar->setAccessibleName("Band legend");
    cDotBar->setBackColor(ui::vbWindowBackground);
    cDotBar->setForeColor(ui::vbWindowText);
    const ui::ScaleMapping m = Plot->mapping();
    placeCDotBar(QRectF(m.toPixelX(765), m.toPixelY(4410), std::abs(m.widthToPixels(14190)),
                        std::abs(m.heightToPixels(240))));
    // The strip measures its own children in twips.
    cDotBar->setScale(0, 0, ui::pixelsToTwips(cDotBar->width()),
                      ui::pixelsToTwipsY(cDotBar->height()));
    cDotBar->hide();

    const double dotLeft[5] = {11025, 8280, 5550, 2800, 50};
    const double descLeft[5] = {11235, 8475, 5745, 3000, 255};
    const double descWidth[5] = {2250, 2250, 1935, 1935, 1935};
    for (int i = 0; i < 5; ++i) {
        dPE2[i] = new ui::PictureShape(cDotBar, ui::PictureShape::Circle);
        dPE2[i]->setObjectName(arrayName("dPE2", i));
        dPE2[i]->move(dotLeft[i], 30, 180, 180);
        dPE2[i]->setBackStyle(1);
        dPE2[i]->setFillStyle(ui::PictureArea::FillSolid);

        dotDesc[i] = new ui::PictureLabel(cDotBar);
        dotDesc[i]->setObjectName(arrayName("dotDesc", i));
        dotDesc[i]->setFontName("Arial Narrow");
        dotDesc[i]->setFontSize(8.25);
        dotDesc[i]->setFontBold(true);
        dotDesc[i]->setBackColor(kWhite);
        dotDesc[i]->setForeColor(kBlack);
        dotDesc[i]->move(descLeft[i], 0, descWidth[i], 240);
    }
}

void RForm::createReadout()
{
    wDot = new ui::PictureShape(Plot, ui::PictureShape::Circle);
    wDot->setObjectName("wDot");
    wDot->move(0, 0, 225, 225);
    wDot->setBackStyle(1);
    wDot->setBackColor(kWhite);
    wDot->setFillStyle(ui::PictureArea::FillSolid);
    wDot->setFillColor(kWhite);
    wDot->setBorderWidth(2);
    wDot->setVisible(false);

    Lline = plotLine(Plot, "Lline");
    Rline = plotLine(Plot, "Rline");
    Tline = plotLine(Plot, "Tline");
    Bline = plotLine(Plot, "Bline");

    rBoxVals = readoutLabel(Plot, "rBoxVals", kWhite, kBlack);
    rBoxVals->setAlignment(ui::PictureLabel::AlignCenter);
    for (int i = 0; i < 2; ++i) {
        rMaxV[i] = readoutLabel(Plot, arrayName("rMaxV", i), kWhite, kBlack);
        rMinV[i] = readoutLabel(Plot, arrayName("rMinV", i), kBlack, kWhite);
        rMaxI[i] = readoutLabel(Plot, arrayName("rMaxI", i), kWhite, kBlack);
        rMinI[i] = readoutLabel(Plot, arrayName("rMinI", i), kBlack, kWhite);
    }
}

} // namespace korvane::results
