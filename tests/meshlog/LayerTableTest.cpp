/*
 * Checks the layer table code. ParseLine turns one table row into a LayerRow or into nothing, and
 * it runs under both separator pairs through ScopedSeparators, so reading a row must not depend on
 * the locale. ParseTable collects rows up to the first line that is not one. LayerStatistics sums
 * faces times average layers over the rows, takes an optional requested layer count, and gives the
 * weighted average and a best guess of the most layers. nothingToAverageMessage reports the case
 * where there is nothing to divide by.
 */
#include <gtest/gtest.h>

#include "common/Locale.h"
#include "meshlog/LayerTable.h"

using namespace korvane;
using namespace korvane::meshlog;

namespace {

struct Separators { const char *decimal, *thousands; };
// A point-decimal locale and a comma-decimal locale; each ParseLine test runs under both.
const Separators kLocales[] = {{".", ","}, {",", "."}};

} // namespace

TEST(ParseLine, RowsAndNonRowsUnderBothSeparators)
{
    // The defaults let a non-row case give only its line and false.
    struct Case {
        const char *line;
        bool row;
        const char *patch = "";
        float faces = 0, avg = 0, thick = 0, pct = 0;
    };
    // A row is a patch name starting at the first column, followed by at least four numbers
    // separated by spaces. Words after the fourth number are ignored. Fewer fields, a non-number
    // such as nan or 5a826, a leading blank or tabs make the line no row.
    const Case cases[] = {
        {"hull                 57826    2.91     0.00412  91.3    ", true, "hull", 57826, 2.91f,
         0.00412f, 91.3f},
        {"deck 12480 3 0.00488 100", true, "deck", 12480, 3, 0.00488f, 100}, // no trailing blank
        {"fin 10 1.5 4.1e-03 7.5 extra words", true, "fin", 10, 1.5f, 0.0041f, 7.5f},
        {"wall 0 0 0 0 ", true, "wall", 0, 0, 0, 0},
        {"", false},
        {"    ", false},
        {"Layers added in = 0.42 s.", false},                   // a timing line
        {"Layer mesh : cells:1791204  faces:5474148  points:1963451", false},
        {"    0\t1572864", false},                              // leading blank: no patch name
        {" 12 3 0.1 50 7", false},
        {"hull 57826 2.91 0.00412", false},                     // four fields
        {"hull 57826 2.91 0.00412 nan", false},
        {"hull 5a826 2.91 0.00412 91.3", false},
        {"hull\t57826\t2.91\t0.00412\t91.3", false},            // tabs are not field separators
    };
    for (const auto &sep : kLocales) {
        ScopedSeparators locale(sep.decimal, sep.thousands);
        for (const auto &c : cases) {
            const auto row = ParseLine(c.line);
            // ASSERT_EQ stops the test at the first line whose row or non-row result is wrong,
            // before any field is read from it.
            ASSERT_EQ(row.has_value(), c.row) << c.line << " / " << sep.decimal;
            if (!row)
                continue;
            EXPECT_EQ(row->patch, c.patch) << c.line;
            EXPECT_FLOAT_EQ(row->faces, c.faces) << c.line << " / " << sep.decimal;
            EXPECT_FLOAT_EQ(row->avg, c.avg) << c.line << " / " << sep.decimal;
            EXPECT_FLOAT_EQ(row->thick, c.thick) << c.line << " / " << sep.decimal;
            EXPECT_FLOAT_EQ(row->thickPct, c.pct) << c.line << " / " << sep.decimal;
        }
    }
}

TEST(ParseTable, RowsEndAtTheFirstOtherLineAndTheTextAfterTheLastCrLf)
{
    // The empty line between CR LFs ends the rows, so 'wing' after it is dropped.
    const auto rows = ParseTable("wall 1000 3 0.001 90 \r\ninlet 3000 2.5 0.001 80\r\n\r\n"
                                 "wing 3000 2.5 0.001 80 \r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].patch, "wall");
    EXPECT_EQ(rows[1].patch, "inlet");
    // The text after the last CR LF is not read, although 'outlet 5 5 5 5 ' would parse as a row.
    EXPECT_EQ(ParseTable("wall 1000 3 0.001 90 \r\noutlet 5 5 5 5 ").size(), 1u);
}

TEST(ParseLine, SixFieldRowsGiveTheTargetAndTheLayersTheMeshGot)
{
    for (const auto &sep : kLocales) {
        ScopedSeparators locale(sep.decimal, sep.thousands);
        // In a six-field row the second number becomes target, and the remaining numbers shift
        // into avg, thick and thickPct.
        const auto row = ParseLine("fuselage    114720   22       0.419    3.31e-05  17.6    ");
        ASSERT_TRUE(row) << sep.decimal;
        EXPECT_EQ(row->faces, 114720);
        ASSERT_TRUE(row->target);
        EXPECT_FLOAT_EQ(*row->target, 22);
        EXPECT_FLOAT_EQ(row->avg, 0.419f);
        EXPECT_FLOAT_EQ(row->thick, 3.31e-05f);
        EXPECT_FLOAT_EQ(row->thickPct, 17.6f);
        // A five-field row leaves target empty.
        EXPECT_FALSE(ParseLine("hull 57826 2.91 0.00412 91.3")->target);
    }
}

TEST(LayerStatistics, WeightedAverageTotalsAndBestGuess)
{
    struct Row { float faces, avg; };
    struct Case {
        std::vector<Row> rows;
        float sumFL;
        int64_t total;
        float weighted;
        int32_t guess;
    };
    // sumFL is the sum of faces times avg, and the weighted value is sumFL over the total faces.
    // For example, 1000*3+3000*2.5 = 10500, and 10500 over 4000 faces gives 2.625. The guess is
    // the largest avg rounded up, and at least 1.
    const Case cases[] = {
        {{{1000, 3}, {3000, 2.5f}}, 10500, 4000, 2.625f, 3},
        {{{100, 2.98f}, {100, 1}}, 398, 200, 1.99f, 3}, // a fraction rounds up
        {{{10, 4}, {30, 2}}, 100, 40, 2.5f, 4},          // a whole maximum is the guess
        // Faces rounded after each addition, halves to even: 2, 4, 6 (not 4.5 rounded once).
        {{{1.5f, 2}, {1.5f, 2}, {1.5f, 2}}, 9, 6, 1.5f, 2},
        {{{57826, 2.91f}, {12480, 3}, {2214, 2.47f}, {6310, 1.98f}}, 223676.046875f, 78830,
         2.8374483585357666f, 3},
        {{{100, 0}, {50, 0}}, 0, 150, 0, 1},             // no layers at all: guess 1, not 0
        // Past 2^31 faces the count goes on instead of stopping at the 32-bit limit.
        {{{2e9f, 3}, {1e9f, 2}}, 8e9f, 3000000000, 8e9f / 3e9f, 3},
    };
    for (const auto &c : cases) {
        std::vector<LayerRow> rows;
        for (const auto &r : c.rows)
            rows.push_back(LayerRow{"p", r.faces, r.avg});
        const LayerStats s = LayerStatistics(rows);
        EXPECT_EQ(s.sumFL, c.sumFL);
        // nTotalFaces is int64_t, so the last case reaches 3000000000.
        EXPECT_EQ(s.nTotalFaces, c.total);
        EXPECT_EQ(s.fWeightedLayers, c.weighted);
        EXPECT_EQ(s.nBestGuess, c.guess);
        // LayerStatistics also writes faces times avg into each row's faceLayers.
        EXPECT_EQ(rows[0].faceLayers, c.rows[0].faces * c.rows[0].avg);
        // Rows with faces give no nothing-to-average message.
        EXPECT_TRUE(nothingToAverageMessage(rows, s).empty());
    }
}

TEST(LayerStatistics, TheRequestedLayersAreTheBestGuess)
{
    struct Case { std::vector<LayerRow> rows; std::optional<float> requested; int32_t guess; };
    // The guess is the largest of the requested count, any six-field target, and the rounded-up
    // average reached in the table.
    const Case cases[] = {
        {{LayerRow{"wall", 100, 0}}, 4, 4},                     // nothing added, 4 asked for
        {{LayerRow{"wall", 100, 2.9f}}, 5, 5},
        {{LayerRow{"wall", 100, 2.9f}}, std::nullopt, 3},       // not told: from the table
        {{LayerRow{"wall", 100, 2.9f}}, 2, 3},                  // never below what was reached
        // Six-field rows tell their own target; the largest one counts.
        {{LayerRow{"a", 10, 0.4f, 0, 0, 0, 22}, LayerRow{"b", 10, 1.7f, 0, 0, 0, 7}}, 3, 22},
    };
    // Each case is copied, because LayerStatistics writes faceLayers into the rows it gets and
    // cases is const.
    for (auto c : cases)
        EXPECT_EQ(LayerStatistics(c.rows, c.requested).nBestGuess, c.guess);
}

TEST(LayerStatistics, NothingToAverageGivesAMessageInsteadOfADivision)
{
    std::vector<LayerRow> none;
    const LayerStats s0 = LayerStatistics(none);
    // With no rows the weighted average stays 0 instead of dividing by a zero face count, and the
    // message says there are no rows.
    EXPECT_EQ(s0.fWeightedLayers, 0);
    EXPECT_EQ(nothingToAverageMessage(none, s0), kNoRowsMessage);

    std::vector<LayerRow> noFaces{LayerRow{"wall", 0, 3}};
    const LayerStats s1 = LayerStatistics(noFaces);
    // With rows but zero faces the average is also 0, and the message names the missing faces
    // instead.
    EXPECT_EQ(s1.fWeightedLayers, 0);
    EXPECT_EQ(nothingToAverageMessage(noFaces, s1), kNoFacesMessage);
}
