#pragma once
// The results plot as one piece: the picture area with the first-in-band dots, the drag shades
// and the pan arrow, the legend strip with its dots and captions, the white-dot readout, and the
// driver that draws a column of the data set into them. The results window places it and routes
// the mouse to it; without any window (a picture to save, the command line, a benchmark) it is
// made without a parent, sized, drawn and painted on any QPainter. Its widgets are never shown
// then, but a QApplication must exist (the offscreen platform will do).
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <array>
#include <memory>

#include "model/DataSet.h"
#include "results/PlotDriver.h"
#include "results/PlotElements.h"
#include "results/ResultsView.h"

class QLabel;
class QPainter;
class QWidget;

namespace korvane::results {

class PlotView {
public:
    // `parent` is the results window (or nothing); LeftLab and RightLab are the window's labels
    // of the plotted range, which the driver writes when they are given.
    PlotView(const model::DataSet &data, ResultsView &view, BandBoxesSource bands,
             QWidget *parent = nullptr, QLabel *leftLab = nullptr, QLabel *rightLab = nullptr);
    ~PlotView();
    PlotView(const PlotView &) = delete;
    PlotView &operator=(const PlotView &) = delete;

    PlotDriver &driver() { return *driver_; }

    // The plot's size in the results window as designed, in pixels.
    static QSize designedSize();

    // The plot measures in twips over its size until the driver sets its own scale; while
    // nothing has been plotted the twips scale follows the plot's new size.
    void setPlotTwipsScale();
    void followPlotSize();

    // Sizes the legend strip and places its dots and captions so that every caption shows
    // whole (see LegendLayout.h), then puts the strip centred along the plot's bottom edge.
    void layoutLegend();
    // The range boxes' colours on the dots and their percentages in the captions.
    void showBands(const BandBoxes &bands);

    // The legend strip's place in the plot's current scale units (sizes as magnitudes).
    double cDotBarLeft() const;
    double cDotBarTop() const;
    double cDotBarWidth() const;
    double cDotBarHeight() const;

    // The plot as it shows now (its picture, the legend strip and every shown element) painted
    // with its top-left corner at `at`.
    void render(QPainter &painter, QPoint at = {}) const;

    // The picture of column nCol at `size` pixels: the whole data from the marked iteration, or
    // the iterations nLeft..nRight, with the readout on iteration nIter (L..n; 0: the last
    // iteration). The plot keeps that size afterwards. An empty image when the column cannot be
    // drawn.
    QImage picture(QSize size, int32_t nCol, int32_t nIter = 0, int32_t nLeft = 0,
                   int32_t nRight = 0);

    // ---- The elements, under their designed names.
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

private:
    void createPlot(QWidget *parent);
    void createLegend();
    void createReadout();
    void placeCDotBar(const QRectF &pixels);

    const model::DataSet &data_;
    ResultsView &view_;
    std::unique_ptr<ui::PictureArea> ownedPlot_;   // the plot when no window owns it
    QRectF cDotBarPx_;                             // in the plot's pixels
    QRectF plotTwipsScale_;                        // the twips scale last given to the plot
    std::unique_ptr<PlotDriver> driver_;
};

} // namespace korvane::results
