// Reading one function-object file: tokens, the header, column names, missing values, text
// columns, patches, and the incremental reading of a growing, shrinking or rewritten file.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>

#include "foam/DataFileReader.h"
#include "foam/FoamTokens.h"
#include "foam/FoamFixtures.h"

using namespace korvane::foam;
using korvane::test::TempDir;
using korvane::test::appendText;
using korvane::test::writeText;
using testing::ElementsAre;

namespace {

// A column of a series by name, missing values as NaN (compared with NanSensitiveDoubleEq).
std::vector<double> columnOf(const DataFileReader &r, const std::string &name, std::size_t series = 0)
{
    // The names come from one list shared by every series, so the name's position there indexes
    // the columns of any series. A name that is not there, or a series number past the end, gives
    // an empty vector. The "nut" check relies on that empty result.
    const auto &names = r.columnNames();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end() || series >= r.series().size())
        return {};
    return r.series()[series].columns[static_cast<std::size_t>(at - names.begin())];
}

// Each call rewrites the file and reads it with a single update, which is enough only because the
// whole text is already on disk. Calls that pass the same name, such as "other", overwrite the
// earlier text.
DataFileReader readOnce(const TempDir &dir, const std::string &name, const std::string &text)
{
    writeText(dir.path() / name, text);
    DataFileReader r(dir.path() / name);
    r.update();
    return r;
}

const double NaN = kMissing;

} // namespace

// Blanks and tabs split the line, but not inside parentheses, so a nested group like ((a b c) (d e
// f)) stays one token. An unclosed parenthesis runs to the end of the line. One out vector is
// reused across cases, so the exact comparisons require splitTokens to replace its contents rather
// than append to them.
TEST(FoamTokens, SplitsAtBlanksOutsideParentheses)
{
    const struct {
        const char *line;
        std::vector<std::string_view> tokens;
    } cases[] = {
        {"# Time        forces(pressure viscous)\tmoments(pressure viscous)",
         {"#", "Time", "forces(pressure viscous)", "moments(pressure viscous)"}},
        {"5 \t((-9.8e+01 -5.3e+02 0) (1 2 3)) (0.1 0.2 0.3)  N/A",
         {"5", "((-9.8e+01 -5.3e+02 0) (1 2 3))", "(0.1 0.2 0.3)", "N/A"}},
        {"  \t ", {}},
        {"1 (unclosed 2", {"1", "(unclosed 2"}},
    };
    std::vector<std::string_view> out;
    for (const auto &c : cases) {
        splitTokens(c.line, out);
        EXPECT_EQ(out, c.tokens) << c.line;
    }
}

// The vectors and components fields give the shape of a parenthesised token, with its values
// flattened in order. For example, "((1 2 3) (4 5 6))" is 2 vectors of 3 components and six
// values. Groups of unequal length, a non-number inside, or an empty group all make a Missing
// value. A bare word is Text, as is a number with a comma, trailing letters, nan or inf.
TEST(FoamTokens, ReadsNumbersVectorsAndTheRest)
{
    using Kind = TokenShape::Kind;
    const struct {
        const char *token;
        Kind kind;
        int vectors, components;
        std::vector<double> values;
    } cases[] = {
        {"-1.79769e+307", Kind::Number, 0, 0, {-1.79769e+307}},
        {"1e-05", Kind::Number, 0, 0, {1e-05}},
        {"0.5", Kind::Number, 0, 0, {0.5}},
        {"(0.1 -2 3e2)", Kind::Vectors, 1, 3, {0.1, -2, 300}},
        {"((1 2 3) (4 5 6))", Kind::Vectors, 2, 3, {1, 2, 3, 4, 5, 6}},
        {"N/A", Kind::Missing, 0, 0, {}},
        {"(1 x 3)", Kind::Missing, 0, 0, {}},          // malformed vectors are missing values
        {"((1 2 3) (4 5))", Kind::Missing, 0, 0, {}},
        {"()", Kind::Missing, 0, 0, {}},
        {"GAMG", Kind::Text, 0, 0, {}},
        {"true", Kind::Text, 0, 0, {}},
        {"1,5", Kind::Text, 0, 0, {}},                 // never the locale's comma
        {"12abc", Kind::Text, 0, 0, {}},
        {"nan", Kind::Text, 0, 0, {}},
        {"-inf", Kind::Text, 0, 0, {}},
    };
    // A fresh values vector for each token means the comparison sees only what this token added.
    for (const auto &c : cases) {
        std::vector<double> values;
        const TokenShape shape = readToken(c.token, values);
        EXPECT_EQ(shape.kind, c.kind) << c.token;
        EXPECT_EQ(shape.vectors, c.vectors) << c.token;
        EXPECT_EQ(shape.components, c.components) << c.token;
        EXPECT_EQ(values, c.values) << c.token;
    }
}

// A trailing _N of digits just before the extension marks a continuation: the base drops it and
// the index is N. The index is -1 when the part after the underscore is not digits ("p_rgh"), when
// there is no such part, or when nothing comes before the underscore ("_0.dat").
TEST(FoamContinuation, NameBeforeTheExtension)
{
    EXPECT_EQ(continuationOf("force_0.dat").base, "force.dat");
    EXPECT_EQ(continuationOf("force_0.dat").index, 0);
    EXPECT_EQ(continuationOf("solverInfo_12.dat").index, 12);
    EXPECT_EQ(continuationOf("p_1").base, "p");
    EXPECT_EQ(continuationOf("p_rgh").index, -1);
    EXPECT_EQ(continuationOf("coefficient.dat").index, -1);
    EXPECT_EQ(continuationOf("_0.dat").index, -1);
}

// Only the last "# Time" comment before the first data row names the columns, and Time itself is
// not among them. CRLF endings and blank lines are accepted. A "# Time" line after the data has
// started is just a comment.
TEST(FoamDataFile, HeaderIsTheLastTimeCommentBeforeTheData)
{
    TempDir dir;
    const DataFileReader r = readOnce(dir, "a.dat",
                                      "# Time  wrong\r\n"
                                      "# Force\r\n"
                                      "# Time  \tCd\tCl\r\n"
                                      "\r\n"
                                      "1\t0.5\t2\r\n"
                                      "# Time  X Y\r\n"   // a comment after the data changes nothing
                                      "2\t0.25\t3\r\n");
    ASSERT_TRUE(r.isDataFile());
    EXPECT_THAT(r.columnNames(), ElementsAre("Cd", "Cl"));
    EXPECT_THAT(r.series()[0].times, ElementsAre(1, 2));
    EXPECT_THAT(columnOf(r, "Cl"), ElementsAre(2, 3));

    // No header before the first data line: graphs, reports, executables are no data files.
    for (const char *text : {"0 1 2\n# Time a b\n1 2 3\n", "# Probe 0 (1 2 3)\n0 1\n", "\x7f" "ELF\x01\x02\n"})
        EXPECT_FALSE(readOnce(dir, "other", text).isDataFile()) << text;
}

// A header name with a parenthesised list of parts becomes one column per part and component, for
// example forces + pressure + x. A name whose value turns out to be a vector keeps its whole text
// and adds _x, _y and _z. A scalar column such as areaAverage(p) keeps its name as written.
TEST(FoamDataFile, VectorColumnNames)
{
    TempDir dir;
    const DataFileReader forces = readOnce(dir, "forces.dat",
        "# Time        forces(pressure viscous)\tmoments(pressure viscous)\n"
        "0 ((1 2 3) (4 5 6)) ((7 8 9) (10 11 12))\n");
    EXPECT_THAT(forces.columnNames(),
                ElementsAre("forces_pressure_x", "forces_pressure_y", "forces_pressure_z",
                            "forces_viscous_x", "forces_viscous_y", "forces_viscous_z",
                            "moments_pressure_x", "moments_pressure_y", "moments_pressure_z",
                            "moments_viscous_x", "moments_viscous_y", "moments_viscous_z"));
    EXPECT_THAT(columnOf(forces, "moments_viscous_y"), ElementsAre(11));

    const DataFileReader average = readOnce(dir, "surfaceFieldValue.dat",
        "# Time        \tareaAverage(p)\tareaAverage(U)\n"
        "0             \t1.5\t(10 0 0)\n");
    EXPECT_THAT(average.columnNames(),
                ElementsAre("areaAverage(p)", "areaAverage(U)_x", "areaAverage(U)_y", "areaAverage(U)_z"));
}

TEST(FoamDataFile, ProbesAreNamedByFieldAndNumberAndOutsideTheMeshIsMissing)
{
    TempDir dir;
    // Columns are named by the file name plus the probe number, with component suffixes for
    // vectors. The -1.79769e+307 and -1e300 rows mark probes outside the mesh and become NaN.
    const DataFileReader u = readOnce(dir, "U",
        "# Probe 0 (0.23 1.01 0.9375)\n"
        "# Probe 1 (14 15 1)\n"
        "# Time        0             1\n"
        "30            (1 2 3) (-1.79769e+307 -1.79769e+307 -1.79769e+307)\n"
        "60            (4 5 6) (-1e300 -1e300 -1e300)\n");
    EXPECT_TRUE(u.isProbes());
    EXPECT_THAT(u.columnNames(), ElementsAre("U0_x", "U0_y", "U0_z", "U1_x", "U1_y", "U1_z"));
    EXPECT_THAT(columnOf(u, "U0_z"), ElementsAre(3, 6));
    EXPECT_THAT(columnOf(u, "U1_x"), ElementsAre(testing::IsNan(), testing::IsNan()));

    // A continuation file of probes keeps the field's name; -1e300 only means outside the mesh
    // in a probes file.
    const DataFileReader p = readOnce(dir, "p_0", "# Probe 0 (0 0 0)\n# Time 0\n5 -2e300\n6 1\n");
    // The continuation suffix is dropped from the field name, so p_0 gives "p0" and not "p_00".
    EXPECT_THAT(p.columnNames(), ElementsAre("p0"));
    EXPECT_THAT(p.series()[0].times, ElementsAre(6));   // the row without a value is skipped
    // Outside a probes file, -2e300 is an ordinary value and is kept.
    const DataFileReader plain = readOnce(dir, "min.dat", "# Time min(p)\n5 -2e300\n");
    EXPECT_THAT(columnOf(plain, "min(p)"), ElementsAre(-2e300));
}

TEST(FoamDataFile, OlderProbesLayouts)
{
    TempDir dir;
    // openfoam.org 7 and older: the names on a "# Probe" line, then "# Time" alone.
    const DataFileReader v7 = readOnce(dir, "p",
        "# Probe 0 (2 -0.5 0)\n"
        "# Probe 1 (2 0.5 0)  # Not Found\n"
        "#       Probe             0             1\n"
        "#        Time\n"
        "        0.005      -11.8389       20.8613\n"
        "         0.01        1.2193      -0.32182\n");
    EXPECT_THAT(v7.columnNames(), ElementsAre("p0", "p1"));
    EXPECT_THAT(columnOf(v7, "p1"), ElementsAre(20.8613, -0.32182));

    // OpenFOAM 2.x: the places as "# x", "# y", "# z" lines and a vector as three plain numbers.
    const DataFileReader u2 = readOnce(dir, "U",
        "#            x          0.1          0.2\n"
        "#            y            0            0\n"
        "#            z            0            0\n"
        "#         Time\n"
        "0.1  1 2 3  4 5 6\n"
        "0.2  7 8 9  -1e300 -1e300 -1e300\n");
    EXPECT_THAT(u2.columnNames(), ElementsAre("U0_x", "U0_y", "U0_z", "U1_x", "U1_y", "U1_z"));
    EXPECT_THAT(columnOf(u2, "U0_z"), ElementsAre(3, 9));
    EXPECT_THAT(columnOf(u2, "U1_x"), ElementsAre(4, testing::IsNan()));

    // Plain-number vectors under today's header, a short row; one number per probe stays a scalar.
    const DataFileReader u = readOnce(dir, "U_0",
        "# Probe 0 (0 0 0)\n# Probe 1 (1 0 0)\n# Time 0 1\n5 1 2 3 4 5 6\n6 7 8 9 10\n");
    EXPECT_THAT(u.columnNames(), ElementsAre("U0_x", "U0_y", "U0_z", "U1_x", "U1_y", "U1_z"));
    EXPECT_THAT(columnOf(u, "U1_x"), ElementsAre(4, testing::IsNan()));
    EXPECT_THAT(columnOf(u, "U0_z"), ElementsAre(3, 9));
    // Three probes and three numbers per row give one number per probe, so T stays a scalar.
    const DataFileReader t = readOnce(dir, "T",
        "# Probe 0 (0 0 0)\n# Probe 1 (1 0 0)\n# Probe 2 (2 0 0)\n#  Time\n1 300 301 302\n");
    EXPECT_THAT(t.columnNames(), ElementsAre("T0", "T1", "T2"));
    // Three numbers of one probe that is no probes file stay three columns.
    const DataFileReader plain = readOnce(dir, "v.dat", "# Time a\n1 2 3 4\n");
    EXPECT_THAT(plain.columnNames(), ElementsAre("a"));
}

TEST(FoamDataFile, MissingValuesShortRowsAndSkippedRows)
{
    TempDir dir;
    // A row whose values are all missing is skipped outright, so the times are only 1 and 3. A row
    // that ends early leaves its later columns missing. A column that never receives a value is
    // not created.
    const DataFileReader r = readOnce(dir, "residuals.dat",
        "# Residuals\n"
        "# Time        \tk             \tnut           \tp\n"
        "0             \tN/A\tN/A\n"            // ends early, all missing: skipped
        "1             \t1.0\tN/A\t0.5\n"
        "2             \tN/A\tN/A\n"            // all missing: skipped
        "3             \t0.25\tN/A\n");         // p missing (the row ends)
    EXPECT_THAT(r.series()[0].times, ElementsAre(1, 3));
    EXPECT_THAT(columnOf(r, "k"), ElementsAre(1.0, 0.25));
    EXPECT_THAT(columnOf(r, "p"), ElementsAre(0.5, testing::IsNan()));
    EXPECT_TRUE(columnOf(r, "nut").empty());    // no column until a value came
}

TEST(FoamDataFile, TextColumnsAreLeftOutAndSolverInfoKeepsInitialResiduals)
{
    TempDir dir;
    // Words such as solver names and true/false are left out as text columns. In solverInfo.dat
    // the numeric _final and _iters columns are dropped too, so only the _initial columns stay.
    const DataFileReader info = readOnce(dir, "solverInfo.dat",
        "# Solver information\n"
        "# Time  \tU_solver\tUx_initial\tUx_final\tUx_iters\tU_converged\tp_solver\tp_initial\tp_converged\n"
        "1\tsmoothSolver\t1.0\t0.06\t4\tfalse\tGAMG\t1.0\ttrue\n"
        "2\tsmoothSolver\t0.007\t0.0003\t2\tfalse\tGAMG\t0.5\ttrue\n");
    EXPECT_THAT(info.columnNames(), ElementsAre("Ux_initial", "p_initial"));
    EXPECT_THAT(columnOf(info, "Ux_initial"), ElementsAre(1.0, 0.007));

    const DataFileReader mixed = readOnce(dir, "mixed.dat",
        "# Time solver value flag\n1 GAMG 2.5 true\n2 PCG 3.5 false\n");
    EXPECT_THAT(mixed.columnNames(), ElementsAre("value"));
}

TEST(FoamDataFile, APatchColumnGivesOneSeriesPerPatch)
{
    TempDir dir;
    // The patch column splits rows into one series per patch, in the order each patch is first
    // seen. The series share one list of column names, and "patch" itself is not a column.
    const DataFileReader r = readOnce(dir, "wallShearStress.dat",
        "# Wall shear stress\n"
        "# Time        \tpatch         \tmin           \tmax\n"
        "2000\tlowerWall\t(-2.1 2e-05 0)\t(-0.35 0.13 0)\n"
        "2000\tupperWall\t(-0.9 -0.003 0)\t(-0.008 0.002 0)\n"
        "2100\tlowerWall\t(-2.2 2e-05 0)\t(-0.36 0.13 0)\n");
    ASSERT_EQ(r.series().size(), 2u);
    EXPECT_EQ(r.series()[0].patch, "lowerWall");
    EXPECT_EQ(r.series()[1].patch, "upperWall");
    EXPECT_THAT(r.columnNames(), ElementsAre("min_x", "min_y", "min_z", "max_x", "max_y", "max_z"));
    EXPECT_THAT(r.series()[0].times, ElementsAre(2000, 2100));
    EXPECT_THAT(columnOf(r, "min_x", 0), ElementsAre(-2.1, -2.2));
    EXPECT_THAT(columnOf(r, "min_x", 1), ElementsAre(-0.9));
}

TEST(FoamDataFile, AGrowingFileIsReadLineByLineWaitingForHalfWrittenLines)
{
    TempDir dir;
    const auto file = dir.path() / "coefficient.dat";
    // The header line has no line end yet, so it is not read, and the file is not taken for a data
    // file.
    writeText(file, "# Force coefficients\n# Time");
    DataFileReader r(file);
    using Update = DataFileReader::Update;
    r.update();
    EXPECT_FALSE(r.isDataFile());
    // The header is now whole but the row is not, so no row is added. The reader reports Unchanged
    // and has no columns, since a column appears only with its first value.
    appendText(file, " Cd Cl\n1 0.5");                 // the header is complete, the row is not
    EXPECT_EQ(r.update(), Update::Unchanged);
    EXPECT_THAT(r.columnNames(), ElementsAre());
    appendText(file, " 2\n");
    EXPECT_EQ(r.update(), Update::Grew);
    EXPECT_THAT(columnOf(r, "Cl"), ElementsAre(2));
    // Each complete CRLF row counts as growth, and the row count matches i after every update.
    for (int i = 2; i <= 50; ++i) {
        appendText(file, std::to_string(i) + " 0.5 " + std::to_string(i) + "\r\n");
        EXPECT_EQ(r.update(), Update::Grew);
        EXPECT_EQ(r.series()[0].times.size(), static_cast<std::size_t>(i));
    }
    // Without new bytes the reader reports Unchanged.
    EXPECT_EQ(r.update(), Update::Unchanged);
    EXPECT_EQ(columnOf(r, "Cl").back(), 50);
}

TEST(FoamDataFile, AFileThatShrinksOrIsReplacedIsReadAgain)
{
    TempDir dir;
    const auto file = dir.path() / "residuals.dat";
    using Update = DataFileReader::Update;
    writeText(file, "# Time p\n1 0.5\n2 0.25\n3 0.125\n");
    DataFileReader r(file);
    r.update();
    // A rise in the generation after a re-read tells callers that the rows they held were dropped.
    const uint64_t generation = r.generation();

    writeText(file, "# Time p\n1 0.9\n");                          // shorter
    EXPECT_EQ(r.update(), Update::ReadAgain);
    EXPECT_THAT(columnOf(r, "p"), ElementsAre(0.9));
    EXPECT_GT(r.generation(), generation);

    // This file is longer than the one before, yet it is still re-read from the start rather than
    // treated as having grown.
    writeText(file, "# Time p\n1 0.8\n2 0.7\n3 0.6\n");           // rewritten in place, longer
    EXPECT_EQ(r.update(), Update::ReadAgain);
    EXPECT_THAT(columnOf(r, "p"), ElementsAre(0.8, 0.7, 0.6));

    // After the rename the same path holds another file, so its new columns and rows replace the
    // old ones.
    writeText(dir.path() / "new", "# Time p k\n7 1 2\n");          // replaced by another file
    std::filesystem::rename(dir.path() / "new", file);
    EXPECT_EQ(r.update(), Update::ReadAgain);
    EXPECT_THAT(r.series()[0].times, ElementsAre(7));

    // A removed file reports Gone and is no longer a data file.
    std::filesystem::remove(file);
    EXPECT_EQ(r.update(), Update::Gone);
    EXPECT_FALSE(r.isDataFile());
}
