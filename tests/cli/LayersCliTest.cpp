/*
 * Runs `korvane-cli layers` on meshing log fixtures and checks the printed text, the saved excerpt
 * file and every refusal. finalText builds the expected text with CRLF line ends, and lfLines
 * turns it into what standard output shows. The saved file therefore keeps CRLF while the terminal
 * gets LF. Each case runs in a fresh working folder, and isEmptyDir proves that refusals and
 * `--out` leave it untouched. Exit status 1 means a usage error and 2 a refused log or a failed
 * save.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "meshlog/LayerTableCut.h"
#include "meshlog/MeshLogFixtures.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane::test;

namespace {

std::string lfLines(std::string text)
{
    // Replaces each CRLF pair with LF and leaves a lone CR as it is. Each search restarts from the
    // beginning, which is correct because the replacement cannot form a new pair.
    for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;)
        text.replace(p, 2, "\n");
    return text;
}

// KORVANE_TEST_DATA is joined with "/meshlog/" at compile time. The path is quoted for the shell.
std::string fixture(const char *name) { return quoted(KORVANE_TEST_DATA "/meshlog/" + std::string(name)); }

std::string finalText(const char *average, const char *most, const char *percent)
{
    // average, most and percent are passed as text, so the locale's forms such as "2,84" can be
    // checked. The excerpt always comes from the LF copy of the log, so the CRLF and LF fixtures
    // must yield the same excerpt.
    return "\r\n" + kParallelIdLine + "\r\n*** Weighted Average Layers per Face = " + average +
           " out of " + most + " perfect layers over 78830 faces\r\n" +
           "*** Percent of perfect layering = " + percent + "%\r\n\r\n" +
           excerptFrom(meshLog("parallel_lf.log"));
}

bool isEmptyDir(const fs::path &dir) { return fs::is_empty(dir); }

} // namespace

TEST(LayersCli, TakesTheBestGuessPrintsTheTextAndSavesIntoTheCurrentFolder)
{
    struct Case { const char *locale, *average, *percent; };
    // de_DE.UTF-8 writes a comma as the decimal separator, so the same result must read "2,84" and
    // "94,6".
    for (const Case c : {Case{"C", "2.84", "94.6"}, Case{"de_DE.UTF-8", "2,84", "94,6"}}) {
        TempDir cwd;
        const CliResult r = runCliIn(cwd.str(), "layers " + fixture("parallel_crlf.log"), c.locale);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string text = finalText(c.average, "3", c.percent);
        EXPECT_EQ(r.out, lfLines(text)) << c.locale;
        // The saved file ends with one more CRLF than the printed text.
        EXPECT_EQ(cwd.read("1791204v278.txt"), text + "\r\n") << c.locale;
    }
}

TEST(LayersCli, ReadsStandardInputAndAnswersWithMost)
{
    TempDir cwd, out;
    // "--most 3.5" shows as 4 out of 4, lowering the percent to 70.9. The comment below says 2.5
    // reads as 2, which is consistent with rounding half to even.
    const CliResult r = runCliIn(cwd.str(), "layers - --most 3.5 --out " + quoted(out.str()) +
                                              " < " + fixture("parallel_lf.log"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string text = finalText("2.84", "4", "70.9");
    EXPECT_EQ(r.out, lfLines(text));
    EXPECT_EQ(out.read("1791204v278.txt"), text + "\r\n");
    // With --out, nothing is written into the working folder.
    EXPECT_TRUE(isEmptyDir(cwd.path()));
}

TEST(LayersCli, RefusalsGoToStandardErrorWithExitCode2AndWriteNothing)
{
    struct Case { const char *args; std::string err; };
    const Case cases[] = {
        {"--most 2.5", kExpectTooSmall}, // 2.5 reads as 2, below the guess 3
        {"--most 2", kExpectTooSmall},
    };
    for (const auto &c : cases) {
        TempDir cwd;
        const CliResult r =
            runCliIn(cwd.str(), "layers " + fixture("parallel_lf.log") + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err, c.err + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_TRUE(isEmptyDir(cwd.path())) << c.args;
    }
    TempDir logs;
    struct Marker { const char *file; std::string err; };
    const Marker markers[] = {
        {"cells_before_only_lf.log", kExpectNoCells},
        {"org7-ser-nolayers.log", kExpectNoAchievedTable}, // a whole log without layers
    };
    // The log without layers is stored compressed. It is unpacked into a temporary folder, and the
    // lookup below prefers that copy over the test data folder.
    logs.write("org7-ser-nolayers.log", realLog("org7-ser-nolayers.log.gz"));
    for (const auto &m : markers) {
        TempDir cwd;
        const std::string path = fs::exists(logs.path() / m.file)
                                     ? (logs.path() / m.file).string()
                                     : KORVANE_TEST_DATA "/meshlog/" + std::string(m.file);
        const CliResult r = runCliIn(cwd.str(), "layers " + quoted(path) + " --most 9");
        EXPECT_EQ(r.exitCode, 2) << m.file;
        // The message speaks of the file given, not of a clipboard.
        EXPECT_EQ(r.err, lfLines(korvane::meshlog::messageForLogSource(
                                     m.err, "the file '" + path + "'")) +
                             "\n")
            << m.file;
        EXPECT_EQ(r.err.find("lipboard"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << m.file;
        EXPECT_TRUE(isEmptyDir(cwd.path())) << m.file;
    }
}

TEST(LayersCli, AFolderThatCannotBeWrittenIsReportedAfterTheText)
{
    TempDir cwd;
    const std::string missing = (cwd.path() / "missing").string();
    const CliResult r = runCliIn(cwd.str(), "layers " + fixture("parallel_lf.log") + " --out " +
                                              quoted(missing));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, lfLines(finalText("2.84", "3", "94.6")));
    // The excerpt is still printed, and the save failure follows on standard error with status 2.
    EXPECT_EQ(r.err, "Could not save this Analysis and Mesh Log excerpt as 1791204v278.txt: No "
                     "such file or directory\n\nIn folder: " + missing + "\n");
}

TEST(LayersCli, UsageErrorsExitWith1)
{
    TempDir cwd;
    const std::string log = fixture("parallel_lf.log");
    // Usage errors covered: no log, --most or --out without a value, an unknown option, and two
    // logs.
    for (const std::string &args : std::vector<std::string>{
             "layers", "layers --most", "layers " + log + " --out", "layers " + log + " --verbose",
             "layers " + log + " " + fixture("baffles_lf.log")}) {
        const CliResult r = runCliIn(cwd.str(), args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("korvane-cli layers LOGFILE|- [--most N] [--out DIR]"),
                  std::string::npos)
            << args;
        EXPECT_EQ(r.out, "") << args;
    }
    EXPECT_TRUE(isEmptyDir(cwd.path()));
}
