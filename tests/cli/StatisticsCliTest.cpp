// `korvane-cli stability --stats`: the table of column statistics on stdout, the csv file of
// --stats-csv, the user's cut (--from) and scale (--scale), and the refusals of wrong values.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <thread>
#include <filesystem>
#include <numbers>
#include <random>
#include <sstream>

#include "foam/FoamFixtures.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::TempDir;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::writeText;

namespace {

// Cd: noise about 0.32; Cl: a zero-mean oscillation of period 37 with noise.
fs::path coefficients(const fs::path &dir)
{
    std::mt19937 random(3);
    std::normal_distribution<double> normal(0, 1);
    std::ostringstream text;
    text.precision(10);
    // Two comment lines come before the data rows, which is why the follow test below copies 2 +
    // 40 lines to get 40 data rows.
    text << "# Force coefficients\n# Time\tCd\tCl\n";
    // Time runs from 1 to 3000 and equals the row number. Cl's sine completes one cycle every 37
    // rows (t = 37 gives sin(2π) = 0), so 37 is the period the tests expect.
    for (int t = 1; t <= 3000; ++t)
        text << t << '\t' << 0.32 + 0.002 * normal(random) << '\t'
             << 0.05 * std::sin(2 * std::numbers::pi * t / 37) + 0.002 * normal(random) << '\n';
    const fs::path file = dir / "coefficient.dat";
    writeText(file, text.str());
    return file;
}

// Splits text at '\n'. A final newline adds no empty last line, because getline fails once nothing
// is left to read.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Splits at commas with no quoting, so "a,,b" gives "a", "", "b".
std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        out.push_back(field);
    // getline drops an empty field after a trailing comma ("a,b," gives only "a", "b"). It is
    // added back here, because Cd's row ends in two empty fields and the 12-field checks rely on
    // them.
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}

} // namespace

TEST(StatisticsCli, TableAndCsvOfEveryColumn)
{
    TempDir dir;
    const fs::path file = coefficients(dir.path());
    const fs::path csv = dir.path() / "stats.csv";
    // Only Cl gets a scale from the user. Cd keeps the default, which the checks below expect to
    // be its |mean|.
    const CliResult r = runCli("stability " + quoted(file.string()) + " --stats --stats-csv " +
                               quoted(csv.string()) + " --scale Cl=0.5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("statistics of "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("oscillating (period 37"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stable"), std::string::npos) << r.out;

    const std::vector<std::string> rows = lines(korvane::test::readFile(csv));
    // A header plus one row for each data column, Cd and Cl. The Time column gets no row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "dataset,column,state,cut_row,cut_time,mean,half_width,scale,n_eff,"
                       "drift_per_1000,period,frequency");
    const auto cd = fields(rows[1]), cl = fields(rows[2]);
    ASSERT_EQ(cd.size(), 12u) << rows[1];
    ASSERT_EQ(cl.size(), 12u) << rows[2];
    EXPECT_EQ(cd[1], "Cd");
    EXPECT_EQ(cd[2], "stable");
    EXPECT_NEAR(std::stod(cd[5]), 0.32, 0.001);
    // Exact equality, so the scale must be written with the same digits as the mean.
    EXPECT_EQ(std::stod(cd[7]), std::abs(std::stod(cd[5])));   // the scale is |mean|
    EXPECT_EQ(cd[10], "");                                      // no period
    EXPECT_EQ(cd[11], "");
    EXPECT_EQ(cl[1], "Cl");
    EXPECT_EQ(cl[2].rfind("oscillating (period 37", 0), 0u) << cl[2];
    EXPECT_EQ(cl[7], "0.5");
    EXPECT_NEAR(std::stod(cl[10]), 37, 0.05);
    // The product is 1 to 1e-12 only if frequency is written as the reciprocal of the period at
    // full precision.
    EXPECT_NEAR(std::stod(cl[11]) * std::stod(cl[10]), 1, 1e-12);
    // Full precision: the mean reads back as the digits written.
    EXPECT_GT(cd[5].size(), 8u) << cd[5];

    // The user's cut: the first row at or after iteration 1000.
    const CliResult from = runCli("stability " + quoted(file.string()) + " --stats-csv " +
                                  quoted(csv.string()) + " --from 1000");
    // This run writes over the same stats.csv, so row 1 below is Cd's row from the --from run.
    ASSERT_EQ(from.exitCode, 0) << from.err;
    const auto cut = fields(lines(korvane::test::readFile(csv))[1]);
    // cut_row and cut_time both read 1000 because each row's time equals its row number.
    EXPECT_EQ(cut[3], "1000");
    EXPECT_EQ(cut[4], "1000");
}

TEST(StatisticsCli, WrongValuesAreUsageErrors)
{
    TempDir dir;
    const fs::path file = coefficients(dir.path());
    // The cases are: a scale without '=', a zero scale, a scale without a column, a --from that is
    // not a number, --from and --scale without --stats or --stats-csv, and --stats-csv without a
    // file name.
    for (const char *args : {"--stats --scale Cl", "--stats --scale Cl=0", "--stats --scale =1",
                             "--stats --from x", "--from 10", "--scale Cl=1", "--stats-csv"}) {
        SCOPED_TRACE(args);
        const CliResult r = runCli("stability " + quoted(file.string()) + " " + args);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(StatisticsCli, AFollowPrintsTheTableOnceAndThenALinePerChangeOfState)
{
    TempDir dir;
    const fs::path full = coefficients(dir.path());
    const std::vector<std::string> all = lines(korvane::test::readFile(full));
    // The run has written 40 rows when it is first read (too short), all 3000 a moment later.
    std::string start;
    // 2 comment lines plus the first 40 data rows.
    for (std::size_t k = 0; k < 2 + 40; ++k)
        start += all[k] + '\n';
    const fs::path file = dir.path() / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    writeText(file, start);
    std::thread run([&] {
        // The delay lets the first read see only the 40 rows. The remaining 2958 rows are then
        // appended in one pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::ofstream out(file, std::ios::app);
        for (std::size_t k = 2 + 40; k < all.size(); ++k)
            out << all[k] << '\n';
    });
    const CliResult r = runCli("stability " + quoted(file.string()) + " --follow --stats --rounds 3");
    // The thread holds `all` and `file` by reference, so it is joined before they go out of scope.
    // --rounds 3 bounds how long runCli waits.
    run.join();
    std::size_t tables = 0;
    // Counts the occurrences of "\nstatistics of ". Each search starts at at + 1 so the same match
    // is not found twice. A table at the very start of the output, with no newline before it,
    // would not be counted.
    for (std::size_t at = 0; (at = r.out.find("\nstatistics of ", at + 1)) != std::string::npos;)
        ++tables;
    EXPECT_EQ(tables, 1u) << r.out;
    // Once all 3000 rows are present, each column prints one line for its change of state instead
    // of a second table.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nCd of [^\n]+ at 3000: too short -> stable \\(no significant drift")))
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nCl of [^\n]+ at 3000: too short -> oscillating \\(period 37")))
        << r.out;
}
