// The statistics in the results window: the table under the results text (state coloured, the
// reason in its tooltip, the figures of each analysed column), its refresh when the data set
// grows, and the plotted column's cut and mean band on the plot.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <memory>
#include <random>

#include "analysis/ColumnStatistics.h"
#include "analysis/StabilityAnalysis.h"
#include "model/AnalysisTables.h"
#include "model/Palette.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "results/StatisticsTable.h"
#include "ui/PictureArea.h"
#include "ui/RichTextBox.h"

using namespace korvane;
using results::RForm;

namespace {

// Time, a steady noisy Cd about 0.32 (AR(1), φ 0.5, after a short start-up) and a Cl that drifts
// by 20 % over the run, fixed seed.
void syntheticDataSet(model::DataSet &d, int32_t nRows, int32_t nPEits = 500, int32_t nMAits = 50)
{
    d = model::DataSet{};
    d.sCSVkind = "resid";
    d.sCSVfile = "coeffs.csv";
    d.origin = model::ReadFile::Origin::OpenFoamFile;   // the table's titles name the columns
    d.sCSVbase = "coeffs";
    d.nCols = 3;
    d.nRows = d.nRowsRead = nRows;
    d.nMAits = nMAits;
    d.nPEits = nPEits;
    const char *titles[] = {"Time", "Cd", "Cl"};
    d.ColTitle.assign(4, {});
    for (int c = 1; c <= 3; ++c)
        d.ColTitle[c] = {titles[c - 1], std::to_string(c)};
    d.RawVal.recreate(d.nCols, d.nRows);
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 1);
    double ar = 0;
    for (int r = 1; r <= d.nRows; ++r) {
        ar = 0.5 * ar + 0.002 * noise(gen);
        d.RawVal.at(1, r) = r;
        d.RawVal.at(2, r) = 0.32 + 0.1 * std::exp(-r / 40.0) + ar;
        d.RawVal.at(3, r) = 0.5 * (1 + 0.2 * r / 4000.0) + 0.002 * noise(gen);
    }
    model::recreateAnalysisTables(d);
    analysis::AnalyseStability(d, model::BandLimits({1, 2, 4, 8, 16}));
    d.sResultsHeader = "Sim Run ID = unknown\r\nFrom CSV file: 'coeffs' dated: 02/03/2026 10:11:12 "
                       "containing " + std::to_string(nRows) + " iterations.\r\n"
                       "Showing % stable values.\r\n";
    d.nHeaderLen = static_cast<int32_t>(d.sResultsHeader.size());
}

class StatisticsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.color = model::kBandPalette;
        boxes.text = {"1", "2", "4", "8", "16"};
        form = std::make_unique<RForm>(data, [this] { return boxes; });
        form->setStartGeometry({16830, 11700, 1200});
    }
    void TearDown() override { form->close(); }

    void showNewDataSet(int32_t rows, int32_t nPEits = 500, int32_t nMAits = 50)
    {
        syntheticDataSet(data, rows, nPEits, nMAits);
        form->clearPlot();
        form->writeHeader();
        form->writeResultsTable();
        form->showResults();
        form->showNewResults();
        form->openCSVtimer_Timer();
    }
    QString cell(int row, int col) const { return form->StatsTable->item(row, col)->text(); }
    void shot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_SHOTS));
        form->grab().save(QStringLiteral(KORVANE_SHOTS) + "/" + name);
    }

    model::DataSet data;
    results::BandBoxes boxes;
    std::unique_ptr<RForm> form;
};

// The pixels of the plot's column at x (scale units) that have the colour.
int pixelsOfColour(ui::PictureArea &plot, double x, QColor colour)
{
    const QImage image = plot.grabComposite();
    const int px = static_cast<int>(std::lround(plot.mapping().toPixelX(x)));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += QColor(image.pixel(px, y)) == colour;
    return n;
}

// The pixels of the colour in the plot's columns left of x (scale units), and from x on.
std::pair<int, int> pixelsLeftAndRight(ui::PictureArea &plot, double x, QColor colour)
{
    const QImage image = plot.grabComposite();
    const int at = static_cast<int>(std::lround(plot.mapping().toPixelX(x)));
    std::pair<int, int> n{0, 0};
    for (int px = 0; px < image.width(); ++px)
        for (int y = 0; y < image.height(); ++y)
            if (QColor(image.pixel(px, y)) == colour)
                ++(px < at ? n.first : n.second);
    return n;
}

analysis::ColumnStatistics statsOf(const model::DataSet &d, int c)
{
    const auto rows = static_cast<std::size_t>(d.nRows);
    return analysis::columnStatistics(d.RawVal.column(c).subspan(1, rows), d.RawVal.column(1).subspan(1, rows));
}

TEST_F(StatisticsWindowTest, TableShowsEachAnalysedColumnWithItsStateAndFigures)
{
    showNewDataSet(4000);
    ASSERT_FALSE(form->StatsTable->isHidden());
    ASSERT_EQ(form->StatsTable->rowCount(), 2);

    // The steady column: stable, in green, its mean's interval holds the true mean.
    const analysis::ColumnStatistics cd = statsOf(data, 2);
    ASSERT_EQ(cd.state, analysis::StatState::Stable) << analysis::reasonText(cd);
    EXPECT_NEAR(cd.mean, 0.32, cd.halfWidth);
    EXPECT_GT(cd.cutRow, 0u);
    EXPECT_EQ(cell(0, 0), "Cd");
    EXPECT_EQ(cell(0, 1), "stable");
    EXPECT_EQ(form->StatsTable->item(0, 1)->foreground().color(), QColor(0, 140, 40));
    EXPECT_EQ(form->StatsTable->item(0, 1)->toolTip().toStdString(), analysis::reasonText(cd));
    EXPECT_TRUE(cell(0, 2).startsWith(QString::fromStdString(analysis::meanIntervalText(cd)))) << cell(0, 2).toStdString();
    EXPECT_EQ(cell(0, 3).toDouble(), std::floor(cd.nEff));
    EXPECT_EQ(cell(0, 4).toInt(), static_cast<int>(cd.cutRow) + 1);
    EXPECT_EQ(cell(0, 6), "-");   // no period

    // The drifting column: amber, its drift near 5 %/1000 it (20 % over 4000 rows).
    const analysis::ColumnStatistics cl = statsOf(data, 3);
    EXPECT_EQ(cell(1, 0), "Cl");
    EXPECT_TRUE(cell(1, 1).startsWith("drifting")) << cell(1, 1).toStdString();
    EXPECT_EQ(form->StatsTable->item(1, 1)->foreground().color(), QColor(200, 120, 0));
    EXPECT_NEAR(cell(1, 5).section(' ', 0, 0).toDouble(), cl.driftPer1000, 0.05 * std::abs(cl.driftPer1000));
    EXPECT_NEAR(cl.driftPer1000, 4.5, 1.0);

    // The results text and the plot keep their places; the table sits between them.
    EXPECT_LE(form->rTB->geometry().bottom(), form->StatsTable->geometry().top());
    EXPECT_LT(form->StatsTable->geometry().bottom(), form->Plot->geometry().top());
    EXPECT_GT(form->rTB->height(), 30);
    shot("statistics-window.png");
    form->resize(700, 400);
    form->resizeResults();
    EXPECT_GT(form->rTB->height(), 20);
    EXPECT_GT(form->StatsTable->height(), 20);
    shot("statistics-window-700x400.png");
}

TEST_F(StatisticsWindowTest, PlotMarksTheCutAndTheTableFollowsAGrowingDataSet)
{
    showNewDataSet(1000, 100, 20);   // the curves start at 100, before the cut
    ASSERT_EQ(form->view().nPlotCol, 2);
    const analysis::ColumnStatistics cd = statsOf(data, 2);
    ASSERT_TRUE(std::isfinite(cd.mean));
    const double cut = static_cast<double>(cd.cutRow) + 1;
    ASSERT_GT(cut, 110);
    // The whole data in view: the cut is a thin line at its row, the band lies over the kept part.
    form->plotDriver().plot(2, data.nRows, 1, data.nRows);
    const QColor mark(0, 140, 140);
    EXPECT_GT(pixelsOfColour(*form->Plot, cut, mark), form->Plot->height() / 3);
    EXPECT_EQ(pixelsOfColour(*form->Plot, cut + 200, mark), 0);
    const auto [bandLeft, bandRight] = pixelsLeftAndRight(*form->Plot, cut, QColor(215, 230, 245));
    EXPECT_EQ(bandLeft, 0);
    EXPECT_GT(bandRight, 0);
    shot("statistics-plot-cut.png");

    // More rows: the table is made again from the whole data set.
    const QString before = cell(0, 3);
    const int32_t previous = data.nRows;
    syntheticDataSet(data, 4000, 100, 20);
    form->showGrownResults(previous);
    EXPECT_EQ(form->StatsTable->rowCount(), 2);
    EXPECT_EQ(cell(0, 3).toDouble(), std::floor(statsOf(data, 2).nEff));
    EXPECT_NE(cell(0, 3), before);
    EXPECT_TRUE(cell(1, 1).startsWith("drifting"));
}

// Without a data set there is no table, and the text takes its whole room.
TEST_F(StatisticsWindowTest, NoTableWithoutData)
{
    form->load();
    form->resizeResults();
    EXPECT_TRUE(form->StatsTable->isHidden());
}

} // namespace
