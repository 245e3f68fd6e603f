#pragma once
// A stand-in for the results window's plot: the picture area with the legend strip, the range
// labels and every element the plot driver draws into or moves, laid out as the window designs
// them (a pixel is 15 twips), and a data set to plot.
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <memory>
#include <vector>

#include "monitor/AnalysisTables.h"
#include "monitor/Palette.h"
#include "monitor/DataSet.h"
#include "monitor/NumberTexts.h"
#include "results/PlotDriver.h"
#include "stability/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/VbColor.h"

namespace korvane::results::testing {

using ui::vbRgb;

inline const std::array<int32_t, 6> kBandColors = monitor::kBandPalette;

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

        plot = new ui::PictureArea(&window);
        plot->setGeometry(0, 22, plotWidth, plotHeight);
        plot->setBackColor(vbRgb(222, 222, 222));

        dotBar = new ui::PictureArea(plot);
        dotBar->setGeometry((plotWidth - 946) / 2, plotHeight - 16, 946, 16);
        dotBar->setBackColor(ui::vbWindowBackground);
        const double descLeft[5] = {11235, 8475, 5745, 3000, 255};
        const double descWidth[5] = {2250, 2250, 1935, 1935, 1935};
        const double dotLeft[5] = {11025, 8280, 5550, 2800, 50};
        for (int k = 0; k < 5; ++k) {
            auto *dot2 = new ui::PictureShape(dotBar, ui::PictureShape::Circle);
            dot2->setPixelGeometry(QRectF(dotLeft[k] / 15, 2, 12, 12));
            fillDot(dot2, kBandColors[static_cast<std::size_t>(k)]);
            auto *desc = new ui::PictureLabel(dotBar);
            desc->setPixelGeometry(QRectF(descLeft[k] / 15, 0, descWidth[k] / 15, 16));
            desc->setBackColor(vbRgb(255, 255, 255));
            desc->setForeColor(0);
            desc->setFontName(QStringLiteral("Arial Narrow"));
            desc->setFontSize(8.25);
            desc->setFontBold(true);
            elements.dotDesc[static_cast<std::size_t>(k)] = desc;
        }

        for (ui::PictureLine **line : {&elements.Lline, &elements.Rline, &elements.Tline, &elements.Bline}) {
            *line = new ui::PictureLine(plot);
            (*line)->setVisible(false);
        }
        elements.sLine = new ui::PictureLine(plot);
        for (int k = 0; k < 5; ++k) {
            auto *dot = new ui::PictureShape(plot, ui::PictureShape::Circle);
            dot->setPixelGeometry(QRectF(0, 0, 12, 12));
            fillDot(dot, kBandColors[static_cast<std::size_t>(k)]);
            dot->setVisible(false);
            elements.dPE[static_cast<std::size_t>(k)] = dot;
        }
        elements.wDot = new ui::PictureShape(plot, ui::PictureShape::Circle);
        elements.wDot->setPixelGeometry(QRectF(0, 0, 12, 12));
        fillDot(elements.wDot, vbRgb(255, 255, 255));
        elements.wDot->setBorderWidth(2);
        elements.wDot->setVisible(false);

        auto label = [&](bool inverse, bool centred) {
            auto *l = new ui::PictureLabel(plot);
            l->setFontName(QStringLiteral("Arial"));
            l->setFontSize(8.25);
            l->setFontBold(true);
            l->setAutoSize(true);
            l->setForeColor(inverse ? vbRgb(255, 255, 255) : 0);
            l->setBackColor(inverse ? 0 : vbRgb(255, 255, 255));
            if (centred)
                l->setAlignment(ui::PictureLabel::AlignCenter);
            l->setVisible(false);
            return l;
        };
        for (int i = 0; i < 2; ++i) {
            elements.rMaxV[static_cast<std::size_t>(i)] = label(false, false);
            elements.rMinV[static_cast<std::size_t>(i)] = label(true, false);
            elements.rMaxI[static_cast<std::size_t>(i)] = label(false, false);
            elements.rMinI[static_cast<std::size_t>(i)] = label(true, false);
        }
        elements.rBoxVals = label(false, true);

        elements.window = &window;
        elements.Plot = plot;
        elements.LeftLab = leftLab;
        elements.RightLab = rightLab;
        elements.cDotBar = dotBar;
        boxes.color = kBandColors;
        boxes.text = {"1", "1.8", "3.2", "5.7", "10"};
        driver = std::make_unique<PlotDriver>(data, view, elements, [this] { return boxes; });
    }

    // Fills the data set as the reading leaves it (columns[c - 1] holds rows 1..n of column c)
    // and analyses it with the range boxes' limits.
    void analyse(const std::string &kind, const std::vector<std::string> &titles,
                 const std::vector<std::vector<double>> &columns, int16_t N, int16_t L)
    {
        data = monitor::DataSet{};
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
        monitor::recreateAnalysisTables(data);
        stability::AnalyseStability(data, monitor::BandLimits({1, 1.8, 3.2, 5.7, 10}));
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
    monitor::DataSet data;
    ResultsView view;
    std::unique_ptr<PlotDriver> driver;

private:
    static void fillDot(ui::PictureShape *dot, int32_t color)
    {
        dot->setBackColor(color);
        dot->setBackStyle(1);
        dot->setFillColor(color);
        dot->setFillStyle(0);
        dot->setBorderColor(color);
    }
};

} // namespace korvane::results::testing
