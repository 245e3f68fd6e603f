#pragma once
// The results window over an analysed residual data set, shown and plotted as the folder watch
// leaves it, with helpers that send real mouse events to its widgets.
#include <gtest/gtest.h>

#include "model/Palette.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <string>

#include "model/AnalysisTables.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/VbColor.h"

namespace korvane::results::testing {

using ui::vbRgb;

// Columns Ux, p and p_rgh settle in decaying waves over nRows iterations.
inline void gestureDataSet(model::DataSet &d, int32_t nRows, int32_t nPEits, int32_t nMAits)
{
    d = model::DataSet{};
    d.sCSVkind = "resid";
    d.sCSVfile = "decay.csv";
    d.sCSVbase = "decay";
    d.nCols = 4;
    d.nRows = d.nRowsRead = nRows;
    d.nMAits = nMAits;
    d.nPEits = nPEits;
    const char *titles[] = {"Time (s)", "Ux", "p", "p_rgh"};
    d.ColTitle.assign(5, {});
    for (int c = 1; c <= 4; ++c)
        d.ColTitle[c] = {titles[c - 1], std::to_string(c)};
    d.RawVal.recreate(d.nCols, d.nRows);
    const double k = nRows / 400.0;   // the same shape at any length
    for (int r = 1; r <= d.nRows; ++r) {
        d.RawVal.at(1, r) = 0.5 * r;
        d.RawVal.at(2, r) = 10 + 6 * std::exp(-r / (50.0 * k)) * std::sin(r / (4.0 * k));
        d.RawVal.at(3, r) = -100 + 40 * std::exp(-r / (70.0 * k)) * std::cos(r / (6.0 * k));
        d.RawVal.at(4, r) = 0.5 + 0.3 * std::exp(-r / (30.0 * k)) * std::sin(r / (3.0 * k));
    }
    model::recreateAnalysisTables(d);
    analysis::AnalyseStability(d, model::BandLimits({1, 2, 4, 8, 16}));
    d.sResultsHeader = "Sim Run ID = unknown\r\n"
                       "From CSV file: 'decay' dated: 02/03/2026 10:11:12 containing " +
                       std::to_string(nRows) +
                       " iterations.\r\n"
                       "Showing % stable values.\r\n";
    d.nHeaderLen = static_cast<int32_t>(d.sResultsHeader.size());
}

class RFormGestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.color = model::kBandPalette;
        boxes.text = {"1", "2", "4", "8", "16"};
        form = std::make_unique<RForm>(data, [this] { return boxes; });
        form->setStartGeometry({16830, 11700, 1200});
    }
    void TearDown() override
    {
        if (form)
            form->close();
    }

    // The folder watch's steps for a new file, and the new-data step 100 ms later.
    void showDataSet(int32_t nRows = 400, int32_t nPEits = 40, int32_t nMAits = 10)
    {
        gestureDataSet(data, nRows, nPEits, nMAits);
        form->clearPlot();
        form->writeHeader();
        form->writeResultsTable();
        form->showResults();
        form->showNewResults();
        form->openCSVtimer_Timer();
    }

    // A mouse event at a point of the plot's scale, sent to the widget under it as the
    // platform would (the plot, or a label's area when it lies over a label).
    static void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPointF px)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, px, w->mapToGlobal(px), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    QPointF plotPixel(double x, double y) const
    {
        const ui::ScaleMapping m = form->Plot->mapping();
        return {m.toPixelX(x), m.toPixelY(y)};
    }
    // A y in the plot's middle, well below the top tenth and above the legend strip.
    double midY() const { return form->Plot->scaleTop() + 0.5 * form->Plot->scaleHeight(); }

    void press(Qt::MouseButton b, double x, double y)
    {
        sendMouse(form->Plot, QEvent::MouseButtonPress, b, plotPixel(x, y));
    }
    void move(Qt::MouseButton b, double x, double y)
    {
        sendMouse(form->Plot, QEvent::MouseMove, b, plotPixel(x, y));
    }
    void release(Qt::MouseButton b, double x, double y)
    {
        sendMouse(form->Plot, QEvent::MouseButtonRelease, b, plotPixel(x, y));
    }

    QString leftLab() const { return form->LeftLab->text(); }
    QString rightLab() const { return form->RightLab->text(); }

    model::DataSet data;
    BandBoxes boxes;
    std::unique_ptr<RForm> form;
};

} // namespace korvane::results::testing
