/*
 * Runs `korvane-cli yplus` on a csv of wall faces copied into a temporary folder. It checks the
 * exact labels, the name and text of the report written beside the csv, and numbers and POIs in a
 * German locale. It checks that refused input prints the same text as the window message helpers
 * and writes nothing, that unreadable input and an unwritable report or picture exit with 2 and
 * give a reason, and that argument faults print the usage and exit with 1. runCli takes the
 * arguments and an optional locale. runCliIn also takes a working folder and, in the last test, a
 * shell prefix run before the command.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Locale.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"
#include "yplus/YPlusTexts.h"

namespace fs = std::filesystem;
using korvane::test::TempDir;
using korvane::test::CliResult;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::runCliIn;

namespace {

// The copy is named wall.csv inside the temporary folder, so the report written beside it lands
// there, and "wall" gives the report's name and first line.
std::string copyWall(const TempDir &dir)
{
    const fs::path to = dir.path() / "wall.csv";
    fs::copy_file(KORVANE_TEST_DATA "/yplus/wall.csv", to);
    return to.string();
}

// The window messages use CR LF, while the CLI prints LF and one final newline. For example
// "a\r\nb" becomes "a\nb\n".
std::string lfLines(std::string message)
{
    for (std::size_t p; (p = message.find("\r\n")) != std::string::npos;)
        message.replace(p, 2, "\n");
    return message + "\n";
}

} // namespace

TEST(YPlusCli, PrintsEveryLabelAndWritesTheReport)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    const CliResult r = runCli("yplus " + quoted(csv));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The report name uses the csv's stem and the area average to three decimals: 85.5824175824176
    // becomes 85.582.
    const std::string report = (dir.path() / "wall_yPlusAve_85.582.txt").string();
    // The band counts 2+1+1+2+1+2+1 make the 10 rows of band 7, and the area shares
    // 8.2+11+22+19.2+11+23.1+5.5 make its 100.0 %.
    EXPECT_EQ(r.out, "RowsT: 10\n"
                     "areaTotLab: 9.100\n"
                     "ypAveLab: 85.582\n"
                     "ypCellAveLab: 148.015\n"
                     "ypMaxLab: 1,234.500\n"
                     "ypMinLab: 0.05000\n"
                     "numClab(0): 2 (20.0%)\nperSlab(0): 8.2%\n"
                     "numClab(1): 1 (10.0%)\nperSlab(1): 11.0%\n"
                     "numClab(2): 1 (10.0%)\nperSlab(2): 22.0%\n"
                     "numClab(3): 2 (20.0%)\nperSlab(3): 19.2%\n"
                     "numClab(4): 1 (10.0%)\nperSlab(4): 11.0%\n"
                     "numClab(5): 2 (20.0%)\nperSlab(5): 23.1%\n"
                     "numClab(6): 1 (10.0%)\nperSlab(6): 5.5%\n"
                     "numClab(7): 10\nperSlab(7): 100.0%\n"
                     "report: " + report + "\n");
    EXPECT_EQ(r.err, "");
    // The report has the full-precision average, an unpadded total area (9.1 against the label's
    // 9.100) and CR LF line ends.
    EXPECT_EQ(korvane::test::readFile(report),
              "wall.csv\r\nCells = 10\r\nTotal Area = 9.1\r\n"
              "yPlus area Average = 85.5824175824176\r\nyPlus cell Average = 148.015\r\n");
}

TEST(YPlusCli, UsesTheUserLocaleForPoisLabelsAndReport)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    const CliResult r =
        runCli("yplus " + quoted(csv) + " --pois '0,01 1 5 11 30 300'", "de_DE.UTF-8");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string report = (dir.path() / "wall_yPlusAve_85,582.txt").string();
    EXPECT_NE(r.out.find("ypMaxLab: 1.234,500\n"), std::string::npos) << r.out;
    // With POI 1 at 0.01 the faces of 0.05 and 0.1 move up to band 1.
    EXPECT_NE(r.out.find("numClab(0): 0 (0,0%)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("numClab(1): 3 (30,0%)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("report: " + report + "\n"), std::string::npos) << r.out;
    EXPECT_NE(korvane::test::readFile(report).find("Total Area = 9,1\r\n"), std::string::npos);
}

TEST(YPlusCli, RefusedInputShowsTheWindowMessage)
{
    // Fixes '.' and ',' as the separators while the expected messages below are built in this
    // process, so they match the CLI's default-locale output.
    korvane::ScopedSeparators us(".", ",");
    using namespace korvane::yplus;
    struct Case {
        const char *what;
        std::string content;    // of wall.csv; empty: the file is not there
        std::string pois;
        std::string message;    // with CR LF, as the window shows it
    };
    const Case cases[] = {
        {"POI not a number", "yPlus,Area\n1,2\n", "0.1 1 x 20 30 300",
         poiNotANumberMessage(2, "x")},
        {"POI order", "yPlus,Area\n1,2\n", "0.01 1 0.5 11 30 300",
         *poiOrderMessage({0.01f, 1, 0.5f, 11, 30, 300})},
        {"wrong first line", "yplus,area\n1,2\n", "",
         "The first line of the file must be 'yPlus,Area' or 'yPlus [-],Area' and this files' "
         "first line is 'yplus,area'."},
        {"no data", "yPlus,Area\r\n\r\n", "", noDataLinesMessage("wall.csv")},
        {"zero area", "yPlus,Area\n1,0\n", "", zeroAreaMessage("wall.csv")},
        {"a line without a comma", "yPlus,Area\n1,2\n\nfoo\n3,4\n", "",
         badDataLineMessage("wall.csv", BadLine::NoComma, 4, "foo")},
    };
    for (const auto &c : cases) {
        TempDir dir;
        const std::string csv = dir.write("wall.csv", c.content);
        const CliResult r = runCli("yplus " + quoted(csv) +
                                   (c.pois.empty() ? "" : " --pois '" + c.pois + "'"));
        EXPECT_EQ(r.exitCode, 2) << c.what;
        EXPECT_EQ(r.err, lfLines(c.message)) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        // Nothing is written beside a refused file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << c.what;
    }
}

TEST(YPlusCli, FilesThatCannotBeReadOrWritten)
{
    TempDir dir;
    const std::string missing = (dir.path() / "absent.csv").string();
    CliResult r = runCli("yplus " + quoted(missing));
    EXPECT_EQ(r.exitCode, 2);
    // A missing file is refused with the system's reason and no usage, with exit 2.
    EXPECT_EQ(r.err, "Can not open the file '" + missing + "': No such file or directory\n");

    // A folder in the report's place: the labels are printed, then the reason.
    const std::string csv = copyWall(dir);
    const fs::path report = dir.path() / "wall_yPlusAve_85.582.txt";
    // A folder at the report's path makes the report write fail only after the labels are printed.
    fs::create_directory(report);
    r = runCli("yplus " + quoted(csv));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("ypAveLab: 85.582\n"), std::string::npos);
    EXPECT_EQ(r.out.find("report:"), std::string::npos);
    EXPECT_EQ(r.err.rfind("The report file '" + report.string() + "' could not be written: ", 0),
              0u)
        << r.err;
}

TEST(YPlusCli, UsageErrors)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    // The cases are: no arguments, an unknown command, no file, three POIs where the accepted
    // lists have six, --pois without a value, a second file, and an unknown option.
    const std::string cases[] = {
        "",
        "bogus",
        "yplus",
        "yplus " + quoted(csv) + " --pois '1 2 3'",
        "yplus " + quoted(csv) + " --pois",
        "yplus " + quoted(csv) + " other.csv",
        "yplus " + quoted(csv) + " --verbose",
    };
    for (const auto &args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
        EXPECT_NE(r.err.find("korvane-cli yplus FILE.csv"), std::string::npos) << args;
    }
    const CliResult help = runCli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
}

TEST(YPlusCli, PictureFaultsInTheArgumentsAreUsageErrors)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    const std::string png = (dir.path() / "wall.png").string();
    // Each fault must exit with 1, start stderr with its message, follow it with the usage, print
    // nothing to stdout and create no picture.
    const struct {
        std::string args, message;
    } cases[] = {
        {" --png", "--png needs the name of the picture file"},
        {" --png " + quoted(png) + " --size", "--size needs the picture's size"},
        {" --size 1600x600", "--size is the size of the picture; it needs --png"},
        {" --png " + quoted(png) + " --size 1600", "--size needs WIDTHxHEIGHT"},
        {" --png " + quoted(png) + " --size 0x600", "--size needs WIDTHxHEIGHT"},
        {" --png " + quoted(png) + " --size 799x600",
         "--size 799x600 is smaller than the smallest histogram picture, 800x298"},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli("yplus " + quoted(csv) + c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nusage:"), std::string::npos) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(fs::exists(png)) << c.args;
    }
}

TEST(YPlusCli, PictureAfterTheReportLine)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    const CliResult plain = runCli("yplus " + quoted(csv));
    // Run in dir with relative names, so the report and picture lines print the names as given.
    const CliResult r = runCliIn(dir.str(), "yplus wall.csv --png out.png --size 900x400");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, plain.out.substr(0, plain.out.find("report: ")) +
                         "report: wall_yPlusAve_85.582.txt\npicture: out.png\n");
    EXPECT_EQ(r.err, "");
    // Bytes 1 to 3 of every PNG file are "PNG", the format's signature.
    EXPECT_EQ(korvane::test::readFile(dir.path() / "out.png").substr(1, 3), "PNG");
}

TEST(YPlusCli, AnUnwritablePictureIsRefusedAndAnEarlierFileKept)
{
    TempDir dir;
    const std::string csv = copyWall(dir);
    const std::string earlier = dir.write("earlier.png", "the earlier picture");
    const std::string noFolder = (dir.path() / "no such folder" / "x.png").string();
    // A picture larger than the files this shell may write: the report fits, the picture not.
    const struct {
        std::string out, before;
    } cases[] = {{noFolder, ""}, {earlier, "ulimit -f 1; trap '' XFSZ; "}};
    // The first case fails because the folder does not exist. In the second, ulimit -f caps the
    // file size and trap '' XFSZ ignores SIGXFSZ, so the oversized write fails with an error
    // instead of killing the process.
    for (const auto &c : cases) {
        const CliResult r = runCliIn({}, "yplus " + quoted(csv) + " --png " + quoted(c.out), "C",
                                     c.before);
        EXPECT_EQ(r.exitCode, 2) << c.out;
        EXPECT_NE(r.out.find("\nreport: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("picture:"), std::string::npos) << r.out;
        const std::string start = "The picture '" + c.out + "' could not be written: ";
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_GT(r.err.size(), start.size() + 1) << "a reason is given";
        // The reason fits on one line: the only newline is the last character.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The failed write left the earlier file at that path unchanged.
    EXPECT_EQ(korvane::test::readFile(earlier), "the earlier picture");
    EXPECT_FALSE(fs::exists(noFolder));
}
