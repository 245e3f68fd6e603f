/*
 * Builds the results plot's widgets: the picture area with its first-in-band dots, yellow shades,
 * arrow and sLine, the legend strip with its dots and captions, and the readout dot, lines and
 * labels. It then hands their pointers to a PlotDriver in one PlotElements set. The legend and
 * readout are both children of Plot, so createPlot must run first. The plot keeps a twips scale
 * until the driver sets its own. The strip's place is stored in pixels and reported back in
 * whatever scale the plot has. picture() ties these steps together: it resizes, lays out the
 * legend, drives the plot and paints through render.
 */
#include "results/PlotView.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

#include "model/Palette.h"
#include "results/LegendLayout.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/Strings.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"

namespace korvane::results {
namespace {

// The designed plot size in twips; designedSize and createPlot turn it into pixels.
constexpr double kPlotWidth = 19350;   // twips, as designed
constexpr double kPlotHeight = 4815;

constexpr int32_t kGrey = model::kResultsTextBack;
constexpr int32_t kWhite = ui::vbRgb(255, 255, 255);
constexpr int32_t kBlack = ui::vbRgb(0, 0, 0);
constexpr int32_t kYellow = model::kHighlightBack;
constexpr int32_t kArrowGrey = ui::vbRgb(128, 128, 128);

// For example, arrayName("dPE", 2) gives "dPE_2".
QString arrayName(const char *name, int index) { return QString("%1_%2").arg(name).arg(index); }

// A caption over the plot in Arial bold 8.25 pt that sizes itself to its text.
ui::PictureLabel *readoutLabel(ui::PictureArea *plot, const QString &name, int32_t back,
                               int32_t text)
{
    // A child of the plot and hidden until the readout shows it. Auto-size makes its width and
    // height follow its caption, which is how the driver measures captions.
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

// Hidden, with no points yet; the driver places it.
ui::PictureLine *plotLine(ui::PictureArea *plot, const QString &name)
{
    auto *line = new ui::PictureLine(plot);
    line->setObjectName(name);
    line->setVisible(false);
    return line;
}

} // namespace

PlotView::PlotView(const model::DataSet &data, ResultsView &view, BandBoxesSource bands,
                   QWidget *parent, QLabel *leftLab, QLabel *rightLab)
    : data_(data), view_(view)
{
    // Order matters: the legend and readout are parented on Plot, which createPlot makes.
    createPlot(parent);
    createLegend();
    createReadout();

    // dPE2, sLineB and Arrow stay with the view only; the driver is not given them.
    PlotElements e;
    e.window = parent;
    e.Plot = Plot;
    e.LeftLab = leftLab;
    e.RightLab = rightLab;
    e.sLine = sLine;
    e.cDotBar = cDotBar;
    e.dotDesc = dotDesc;
    e.dPE = dPE;
    e.wDot = wDot;
    e.rBoxVals = rBoxVals;
    e.rMaxV = rMaxV;
    e.rMinV = rMinV;
    e.rMaxI = rMaxI;
    e.rMinI = rMinI;
    e.Lline = Lline;
    e.Rline = Rline;
    e.Tline = Tline;
    e.Bline = Bline;
    // The driver is made last, when every element it points to exists.
    driver_ = std::make_unique<PlotDriver>(data_, view_, e, std::move(bands));
}

// driver_ is declared after ownedPlot_, so it is destroyed first, before the plot and the children
// it points to.
PlotView::~PlotView() = default;

void PlotView::createPlot(QWidget *parent)
{
    Plot = new ui::PictureArea(parent);
    // With a parent, the window owns the plot as its child. Without one, ownedPlot_ deletes it,
    // and its child elements go with it.
    if (!parent)
        ownedPlot_.reset(Plot);
    Plot->setObjectName("Plot");
    Plot->setAccessibleName("Plot of the selected column");
    Plot->setBackColor(kGrey);
    Plot->resize(ui::twipsToPixels(kPlotWidth), ui::twipsToPixelsY(kPlotHeight));
    // Sets the scale to the plot's pixel size in twips, so the element places below are in twips.
    setPlotTwipsScale();

    // Elements over the plot, in the plot's (twips) scale until the plot driver sets its own.
    for (int i = 0; i < 5; ++i) {
        dPE[i] = new ui::PictureShape(Plot, ui::PictureShape::Circle);
        dPE[i]->setObjectName(arrayName("dPE", i));
        // A 180-twip circle at the origin; the driver moves it.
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
    // The shaft runs from x 5000 to 8000 at y 1000. The two heads start 200 twips back, at y 900
    // and 1100, and meet the shaft's end at (8000, 1000).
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

void PlotView::createLegend()
{
    cDotBar = new ui::PictureArea(Plot);
    cDotBar->setObjectName("cDotBar");
    cDotBar->setAccessibleName("Band legend");
    cDotBar->setBackColor(ui::vbWindowBackground);
    cDotBar->setForeColor(ui::vbWindowText);
    const ui::ScaleMapping m = Plot->mapping();
    // A 14190 by 240 twip strip at (765, 4410), converted to pixels. abs keeps the size positive
    // if the scale runs backwards.
    placeCDotBar(QRectF(m.toPixelX(765), m.toPixelY(4410), std::abs(m.widthToPixels(14190)),
                        std::abs(m.heightToPixels(240))));
    // The strip measures its own children in twips.
    cDotBar->setScale(0, 0, ui::pixelsToTwips(cDotBar->width()),
                      ui::pixelsToTwipsY(cDotBar->height()));
    // Stays hidden until shown, for example by picture().
    cDotBar->hide();

    // Starting places only, later replaced by layoutLegend. Band 0 is rightmost and band 4
    // leftmost, and each caption starts about 200 twips right of its dot.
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
        // A new caption may need another font size or a wider strip.
        QObject::connect(dotDesc[i], &ui::PictureLabel::captionChanged, Plot,
                         [this] { layoutLegend(); });
    }
}

void PlotView::createReadout()
{
    // A 225-twip white dot with a 2-wide border; the driver gives it its band colour.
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
        // The min labels invert the max labels' colours: white text on black.
        rMinV[i] = readoutLabel(Plot, arrayName("rMinV", i), kBlack, kWhite);
        rMaxI[i] = readoutLabel(Plot, arrayName("rMaxI", i), kWhite, kBlack);
        rMinI[i] = readoutLabel(Plot, arrayName("rMinI", i), kBlack, kWhite);
    }
}

QSize PlotView::designedSize()
{
    return {ui::twipsToPixels(kPlotWidth), ui::twipsToPixelsY(kPlotHeight)};
}

// ---------------------------------------------------------------- scale and legend

void PlotView::setPlotTwipsScale()
{
    // Remembered so that followPlotSize can tell whether the driver has since replaced this scale.
    const double w = ui::pixelsToTwips(Plot->width());
    const double h = ui::pixelsToTwipsY(Plot->height());
    Plot->setScale(0, 0, w, h);
    plotTwipsScale_ = QRectF(0, 0, w, h);
}

void PlotView::followPlotSize()
{
    // Only a scale still exactly equal to the stored twips scale is refitted; a scale the driver
    // set is left alone.
    if (Plot->scaleLeft() == 0 && Plot->scaleTop() == 0 &&
        Plot->scaleWidth() == plotTwipsScale_.width() &&
        Plot->scaleHeight() == plotTwipsScale_.height())
        setPlotTwipsScale();
}

void PlotView::placeCDotBar(const QRectF &pixels)
{
    cDotBarPx_ = pixels;
    // Rounding the edges rather than the size keeps the strip between its true edges. For example,
    // left 10.4 and width 20.4 give edges 10 and 31, so the width is 21.
    const int left = static_cast<int>(std::nearbyint(pixels.left()));
    const int top = static_cast<int>(std::nearbyint(pixels.top()));
    const int right = static_cast<int>(std::nearbyint(pixels.right()));
    const int bottom = static_cast<int>(std::nearbyint(pixels.bottom()));
    cDotBar->setGeometry(left, top, right - left, bottom - top);
}

// Converts the stored pixels into the plot's current scale units, so the results follow any scale
// the driver sets.
double PlotView::cDotBarLeft() const { return Plot->mapping().fromPixelX(cDotBarPx_.left()); }
double PlotView::cDotBarTop() const { return Plot->mapping().fromPixelY(cDotBarPx_.top()); }
double PlotView::cDotBarWidth() const
{
    return std::abs(Plot->mapping().pixelsToWidth(cDotBarPx_.width()));
}
double PlotView::cDotBarHeight() const
{
    return std::abs(Plot->mapping().pixelsToHeight(cDotBarPx_.height()));
}

void PlotView::layoutLegend()
{
    // Pixels per twip; at 15 twips per pixel this is 1/15.
    const double px = 1 / ui::pixelsToTwips(1);
    // The plan is in pixels. The callback measures band b's caption at a candidate point size.
    const LegendPlan plan = planLegend(Plot->width(), px, [this](double points, int band) {
        return dotDesc[band]->captionWidthAt(points);
    });
    // Centred along the plot's bottom edge, whatever scale the plot has now.
    const ui::ScaleMapping m = Plot->mapping();
    // The plot's edges are taken in pixels from its scale, so centring works even when the scale
    // runs backwards. For example, edges 0 and 1290 with a plan width of 900 give left 195.
    const double plotLeft = m.toPixelX(m.scaleLeft), plotRight = m.toPixelX(m.scaleLeft + m.scaleWidth);
    const double plotBottom = m.toPixelY(m.scaleTop + m.scaleHeight);
    const double left = (plotLeft + plotRight) / 2 - plan.width / 2;
    placeCDotBar(QRectF(left, plotBottom - plan.height, plan.width, plan.height));
    // The strip measures its children in twips.
    cDotBar->setScale(0, 0, ui::pixelsToTwips(cDotBar->width()), ui::pixelsToTwipsY(cDotBar->height()));
    // Twips per pixel, because the strip's children are placed in its twips scale.
    const double tw = ui::pixelsToTwips(1);
    for (int b = 0; b < 5; ++b) {
        const LegendItemPlace &p = plan.items[static_cast<std::size_t>(b)];
        dPE2[b]->move(p.dotLeft * tw, p.dotTop * tw, p.dotSize * tw, p.dotSize * tw);
        dotDesc[b]->setFontSize(plan.fontSize);
        dotDesc[b]->move(p.captionLeft * tw, p.captionTop * tw, p.captionWidth * tw,
                         p.captionHeight * tw);
    }
}

void PlotView::showBands(const BandBoxes &bands)
{
    for (int i = 0; i < model::kRanges; ++i) {
        const int32_t colour = bands.color[static_cast<std::size_t>(i)];
        // The band colour goes on both the plot dot and the legend dot, as back, fill and border.
        for (ui::PictureShape *dot : {dPE[i], dPE2[i]}) {
            dot->setBackColor(colour);
            dot->setFillColor(colour);
            dot->setBorderColor(colour);
        }
        // For example, text "50" becomes "1st 50% stable iteration". Each new caption triggers
        // layoutLegend.
        dotDesc[i]->setCaption("1st " + ui::qs(bands.text[static_cast<std::size_t>(i)]) +
                               "% stable iteration");
    }
}

// ---------------------------------------------------------------- pictures

void PlotView::render(QPainter &painter, QPoint at) const
{
    painter.drawImage(at, Plot->grabComposite());
    // The strip is painted at its own position over the plot only while it is shown.
    if (!cDotBar->isHidden())
        painter.drawImage(at + cDotBar->pos(), cDotBar->grabComposite());
}

QImage PlotView::picture(QSize size, int32_t nCol, int32_t nIter, int32_t nLeft, int32_t nRight)
{
    // An invalid column or an empty size returns an empty image before anything is resized.
    if (nCol < 1 || nCol > data_.nCols || size.isEmpty())
        return {};
    Plot->resize(size);
    // Keeps the twips scale fitted to the new size unless the driver has already set its own.
    followPlotSize();
    layoutLegend();
    cDotBar->show();
    // nIter of 0 or below means the last iteration, nRows.
    driver_->plot(nCol, nIter > 0 ? nIter : data_.nRows, nLeft, nRight);
    // If the driver did not leave nCol as the plotted column, no image is made.
    if (view_.nPlotCol != nCol)
        return {};
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    render(painter);
    return image;
}

} // namespace korvane::results
