#pragma once
// The results window's plot view in a plain window of the plot's size with the two range labels
// over it, and a data set to plot.
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <memory>
#include <vector>

#include "model/AnalysisTables.h"
#include "model/Palette.h"
#include "model/DataSet.h"
#include "model/NumberTexts.h"
#include "results/PlotView.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/VbColor.h"

namespace korvane::results::testing {

using ui::vbRgb;

inline const std::array<int32_t, 6> kBandColors = model::kBandPalette;

class PlotTestWindow {
public:
    explicit PlotTestWindow(int plotWidth = 1290, int plotHeight = 321)
    {
        window.resize(plotWidth, plotHeight + 22);
        leftLab = new QLabel(QStringLiteral("40000"), &window);
        rightLab = new QLabel(QStringLiteral("       "), &window);
        for (QLabel *l : {leftLab, rightLab}) {
            l->setAutoFillBackground(true);
            l->setPalette(QPalette(Qt::black, Qt::white));
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(8.25);
            f.setBold(true);
            l->setFont(f);
        }
        leftLab->setGeometry(3, 1, 40, 20);
        rightLab->setGeometry(plotWidth - 43, 1, 40, 20);
        rightLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        boxes.color = kBandColors;
        boxes.text = {"1", "1.8", "3.2", "5.7", "10"};
        plotView = std::make_unique<PlotView>(data, view, [this] { return boxes; }, &window,
                                              leftLab, rightLab);
        plot = plotView->Plot;
        plot->setGeometry(0, 22, plotWidth, plotHeight);
        plot->setBackColor(vbRgb(222, 222, 222));
        plotView->followPlotSize();
        plotView->layoutLegend();
        plotView->showBands(boxes);
        dotBar = plotView->cDotBar;
        dotBar->show();
        driver = &plotView->driver();
        elements = driver->elements();
    }

    // Fills the data set as the reading leaves it (columns[c - 1] holds rows 1..n of column c)
    // and analyses it with the range boxes' limits.
    void analyse(const std::string &kind, const std::vector<std::string> &titles,
                 const std::vector<std::vector<double>> &columns, int16_t N, int16_t L)
    {
        data = model::DataSet{};
        data.sCSVkind = kind;
        data.nCols = static_cast<int32_t>(columns.size());
        data.nRows = static_cast<int32_t>(columns[0].size());
        data.nRowsRead = data.nRows;
        data.nMAits = N;
        data.nPEits = L;
        data.ColTitle.assign(static_cast<std::size_t>(data.nCols) + 1, {});
        for (std::size_t c = 0; c < titles.size(); ++c)
            data.ColTitle[c + 1] = {titles[c], std::to_string(c + 1)};
        data.RawVal.recreate(data.nCols, data.nRows);
        for (int32_t c = 1; c <= data.nCols; ++c)
            for (int32_t r = 1; r <= data.nRows; ++r)
                data.RawVal.at(c, r) = columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)];
        model::recreateAnalysisTables(data);
        analysis::AnalyseStability(data, model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    }

    // Plots column c from the marked iteration, as a click on a result cell does.
    void plotColumn(int32_t c, int32_t it = 0, int32_t left = 0, int32_t right = 0)
    {
        view.sPlotColName = data.ColTitle[static_cast<std::size_t>(c)][0];
        driver->plot(c, it, left, right);
    }

    // Colour of the image pixel on which a line's end at (x, y) is drawn (rounded, as lines are).
    int32_t pixel(double x, double y) const
    {
        const ui::ScaleMapping m = plot->mapping();
        const QImage &img = plot->image();
        const int px = static_cast<int>(std::nearbyint(m.toPixelX(x)));
        const int py = static_cast<int>(std::nearbyint(m.toPixelY(y)));
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height())
            return -1;
        return ui::toVbColor(img.pixelColor(px, py));
    }
    // The plot's y of a value.
    double yOf(double v) const { return driver->state().dFlipY - v; }

    QWidget window;
    QLabel *leftLab, *rightLab;
    ui::PictureArea *plot, *dotBar;
    PlotElements elements;
    BandBoxes boxes;
    model::DataSet data;
    ResultsView view;
    std::unique_ptr<PlotView> plotView;
    PlotDriver *driver = nullptr;

};

} // namespace korvane::results::testing
