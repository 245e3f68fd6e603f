/*
 * Runs `korvane-cli stability` on monitored results CSV fixtures and checks the full results text
 * for each kind of file, locale handling, refused input, a memory-size refusal and the picture and
 * table options. Fixtures are copied into a TempDir so a test can confirm the input file is still
 * there after the run. withoutDate masks the file date, which changes with each copy. Status 0
 * means success, 1 a usage error and 2 refused input or a failed write, and refusals print nothing
 * on standard output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using korvane::test::TempDir;
using korvane::test::CliResult;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::runCliIn;
using korvane::test::readFile;

namespace {

// A fixture copied into a fresh folder, so that a test can see that it stays there.
std::string copyFixture(const TempDir &dir, const std::string &name)
{
    const fs::path to = dir.path() / name;
    // copy_file with default options throws if the target exists, so each name can be copied into
    // a given folder only once.
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / name, to);
    return to.string();
}

// The file's date depends on when the fixture was copied.
std::string withoutDate(const std::string &text)
{
    // `[^\n]*` cannot cross a line end, so only the date on the "From CSV file" line is replaced.
    return std::regex_replace(text, std::regex("dated: [^\n]* containing"), "dated: D containing");
}

} // namespace

TEST(StabilityCli, PrintsTheResultsTextOfEachKind)
{
    TempDir dir;
    // `err` empty means standard error must stay empty. Otherwise it only marks that a note of
    // left-out columns is expected.
    const struct {
        const char *file, *options, *text, *err;
    } cases[] = {
        {"resid.csv", "--ma 2 --window 2",
         "Sim Run ID = unknown\n"
         "From CSV file: 'resid' dated: D containing 12 iterations.\n"
         "Showing % stable values over 2 iterations using a moving average over 2 iterations.\n"
         "  Ux 10.00_0%at2i                                                               10.00_0%at3i    10.00_0%at12i     \n"
         "  p  2.000_50%at2i                                                              2.000_0%at4i    2.000_0%at12i     \n"
         "  k  1.128_3.3%at2i 1.070_8.8%at3i 1.021_4.8%at5i 1.012_2.7%at6i 1.006_1.5%at7i 1.004_0.81%at8i 1.000_0.075%at12i \n"
         "\n",
         ""},
        // Defaults 50 and 500 shortened to 5 and 5; columns 11 to 13 and 17 to 19 get no line but
        // the widest cells (column 12) still set the widths.
        {"force.csv", "",
         "Sim Run ID = unknown\n"
         "From CSV file: 'force' dated: D containing 10 iterations.\n"
         "You wanted % over 500 iterations, but there is only enough data to show % over 5 "
         "iterations using a moving average over 5 iterations.\n"
         "  PRESSURE_FORCE_X   78.71_11%at5i     79.53_4.0%at7i 79.83_2.6%at9i                       80.10_2.6%at10i  \n"
         "  PRESSURE_FORCE_Y   88.55_11%at5i     89.48_4.0%at7i 89.81_2.6%at9i                       90.11_2.6%at10i  \n"
         "  PRESSURE_FORCE_Z   98.38_11%at5i     99.42_4.0%at7i 99.79_2.6%at9i                       100.1_2.6%at10i  \n"
         "  VISCOUS_FORCE_X    137.7_11%at5i     139.2_4.0%at7i 139.7_2.6%at9i                       140.2_2.6%at10i  \n"
         "  VISCOUS_FORCE_Y    147.6_11%at5i     149.1_4.0%at7i 149.7_2.6%at9i                       150.2_2.6%at10i  \n"
         "  VISCOUS_FORCE_Z    157.4_11%at5i     159.1_4.0%at7i 159.7_2.6%at9i                       160.2_2.6%at10i  \n"
         "  TOTAL_FORCE_X      196.8_11%at5i     198.8_4.0%at7i 199.6_2.6%at9i                       200.3_2.6%at10i  \n"
         "\n",
         "FORCES"},
        // Lone CR line ends; only columns 2 and 3 of a coefficient file.
        {"coeff.csv", "--ma 3 --window 3",
         "Sim Run ID = unknown\n"
         "From CSV file: 'coeff' dated: D containing 8 iterations.\n"
         "Showing % stable values over 3 iterations using a moving average over 3 iterations.\n"
         "  FORCE_COEFFICIENT_CD 0.3146_3.3%at3i   0.3073_5.8%at4i   0.3036_5.0%at5i  0.3009_2.1%at7i 0.3005_1.1%at8i    0.3005_1.1%at8i \n"
         "  FORCE_COEFFICIENT_CL -0.095_16%at3i  -0.09875_7.6%at5i -0.09969_3.8%at7i -0.1002_1.9%at8i                   -0.1002_1.9%at8i \n"
         "\n",
         "COEFFS"},
    };
    for (const auto &c : cases) {
        const std::string csv = copyFixture(dir, c.file);
        const CliResult r = runCli("stability " + quoted(csv) + " " + c.options);
        EXPECT_EQ(r.exitCode, 0) << c.file << ": " << r.err;
        // The whole text is compared, so column widths, padding and the trailing spaces are part
        // of the check.
        EXPECT_EQ(withoutDate(r.out), c.text) << c.file;
        // The columns the kind leaves out are named on the error stream.
        if (std::string(c.err).empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_EQ(r.err.rfind("Columns left out of the table (a \"", 0), 0u) << r.err;
        EXPECT_TRUE(fs::exists(csv)) << c.file;   // never deleted nor archived
    }
}

TEST(StabilityCli, UsesTheUserLocale)
{
    TempDir dir;
    const std::string csv = copyFixture(dir, "resid.csv");
    // In a comma locale the five range boxes read 1, 1.8, 3.2, 5.7 and 10, which increase as
    // required.
    const CliResult r = runCli("stability " + quoted(csv) + " --ma 2 --window 2 --ranges '1 1,8 3,2 5,7 10'",
                               "de_DE.UTF-8");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  k  1,128_3,3%at2i 1,070_8,8%at3i"), std::string::npos) << r.out;
    // "." typed in a comma locale is no number (never a thousands separator that makes 1.8 18).
    const CliResult refused = runCli("stability " + quoted(csv) + " --ranges '1 1.8 3,2 5,7 10'",
                                     "de_DE.UTF-8");
    EXPECT_EQ(refused.exitCode, 2);
    // The message names which box holds the bad text, here the second of five.
    EXPECT_EQ(refused.err, "Please type a number into \"Next largest range to isolate (%)\" (range "
                           "box 2 of 5): \"1.8\" is not a number.\n");
}

TEST(StabilityCli, RefusedInput)
{
    TempDir dir;
    const std::string resid = copyFixture(dir, "resid.csv");
    const std::string wall = copyFixture(dir, "wall.csv");
    const struct {
        std::string args, err;
        int exitCode;
    } cases[] = {
        {quoted(wall),
         wall + ": not a monitored results file: its first line does not begin with \"Time (s),\" "
                "(the folder watch would move it to OldCSVs)\n",
         2},
        {quoted(copyFixture(dir, "short.csv")),
         "There are only 3 iterations of data in the file and we are looking for 500 iteration "
         "stable results so I skipped this file\n",
         2},
        {quoted(dir.write("empty.csv", "")) + " --window 40",
         dir.path().string() + "/empty.csv: There are only 0 iterations of data in the file and we are looking for 40 iteration "
         "stable results so I skipped this file\n",
         2},
        {quoted(resid) + " --ranges '1 2 2 8 16'",
         "Please make sure that percentages increase from top to bottom\n", 2},
        {quoted(resid) + " --ma 1",
         "2 is the minimum value for Moving Average iterations.... Please use a number >= 2 \n", 2},
        {quoted(resid) + " --window 20000",
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % "
         "calculations\".\n",
         2},
        {quoted(resid) + " --window 0",
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % "
         "calculations\".\n",
         2},
        {quoted(resid) + " --ma abc",
         "Please type a number into \"# of Iterations in moving average filter\": \"abc\" is not "
         "a number.\n",
         2},
        {quoted((dir.path() / "missing.csv").string()), "", 2},
        {"", "", 1},
        {quoted(resid) + " --ranges '1 2'", "", 1},
        {quoted(resid) + " --ma", "", 1},
        {quoted(resid) + " --bogus", "", 1},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli("stability " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        // An empty expected text, used for the missing file and the usage errors, only requires
        // that something reach standard error.
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err) << c.args;
        } else {
            EXPECT_FALSE(r.err.empty()) << c.args;
        }
    }
    // A refused file is left in place; the message only says the folder watch would move it.
    EXPECT_TRUE(fs::exists(wall));
}

// Fields x rows beyond any machine's memory: refused by name, size and need, before anything is
// allocated, and the program ends normally.
TEST(StabilityCli, AFileTooWideToAnalyseIsRefusedWithItsSize)
{
    TempDir dir;
    // The header has 200002 fields ("Time (s)", "PO" and 200000 more). The 200000 line ends that
    // follow count as 200000 rows, so the size comes to 200002 × 200000 = 40000400000 fields.
    std::string text = "Time (s),PO";
    for (int c = 0; c < 200000; ++c)
        text += ",a";
    text += "\n" + std::string(200000, '\n');
    const std::string csv = dir.write("wide.csv", text);
    const CliResult r = runCli("stability " + quoted(csv));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("The file '" + csv + "' is too large to analyse: it has 200002 fields by 200000 rows, "
                                "and its analysis would need ",
                          0),
              0u)
        << r.err;
    // Only the start and a fixed phrase are matched, since the memory figure depends on the
    // machine.
    EXPECT_NE(r.err.find(" MB of memory (more than the "), std::string::npos) << r.err;
}

TEST(StabilityCli, PictureAndTableArgumentsAndFailures)
{
    TempDir dir;
    // The fixture is used in place because only the outputs written elsewhere are checked.
    const std::string csv = (fs::path(KORVANE_TEST_DATA) / "monitor" / "resid.csv").string();
    const std::string base = "stability " + quoted(csv) + " --ma 2 --window 2 ";
    const struct {
        const char *args;
        const char *message;
    } usage[] = {
        {"--png", "--png needs a file name"},
        {"--png x.png --size 100", "--size needs WxH in pixels from 16 to 20000 (40 million in all), for example 1600x900; got '100'"},
        {"--png x.png --size 10x900", "--size needs WxH in pixels from 16 to 20000 (40 million in all), for example 1600x900; got '10x900'"},
        {"--png x.png --size 20000x20000", "--size needs WxH in pixels from 16 to 20000 (40 million in all), for example 1600x900; got '20000x20000'"},
        {"--log", "--size, --column and --log draw a picture: they need --png OUT.png"},
        {"--csv t.csv --column p", "--size, --column and --log draw a picture: they need --png OUT.png"},
    };
    for (const auto &c : usage) {
        const CliResult r = runCli(base + c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        // Only stderr up to its first newline is compared, so usage text after the message is
        // ignored.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.args;
    }

    // A picture and a table that cannot be written: status 2, a message naming the file, and
    // a file already there stays as it was.
    const fs::path kept = dir.path() / "kept.png";
    { std::ofstream(kept) << "an earlier picture"; }
    const std::string missing = (dir.path() / "no such folder" / "t.csv").string();
    // Three problems at once: a table in a missing folder, an unknown --column, and a picture over
    // an existing file. Both errors must be reported, and kept.png must stay as it was.
    const CliResult r = runCli(base + "--csv " + quoted(missing) + " --column nope --png " + quoted(kept.string()));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("the table could not be written to '" + missing + "': "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no column 'nope' to plot; the columns are 'Ux', 'p', 'k'"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(kept), "an earlier picture");
    // The results still go to standard output.
    EXPECT_NE(r.out.find("  Ux "), std::string::npos);

    // Written: the picture at the asked size, and the table.
    const CliResult ok = runCli(base + "--png " + quoted((dir.path() / "p.png").string()) +
                                " --size 320x200 --csv " + quoted((dir.path() / "t.csv").string()));
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // A written table begins with the header "title,L iteration,L ".
    EXPECT_EQ(readFile(dir.path() / "t.csv").substr(0, 20), "title,L iteration,L ");
    const std::string png = readFile(dir.path() / "p.png");
    ASSERT_GT(png.size(), 24u);
    // Bytes 1 to 3 of the PNG signature are the letters "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The size in the header: width and height big-endian at bytes 16 and 20.
    const auto be = [&png](std::size_t at) {
        // Each byte is cast to unsigned char before shifting so bytes from 0x80 up do not
        // sign-extend. For example, bytes 00 00 01 40 give 320.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be(16), 320);
    EXPECT_EQ(be(20), 200);
}
