/*
 * Tests the mesh-log layer analysis end to end through a scripted user. RunLayerAnalysis shows a
 * first text, asks the most-layers question with the guess as default, tells answers below the
 * guess are too small and asks again, then shows the final text and tells how the save went.
 * ScriptedUser records every show, ask and tell in order, so each test compares exact sequences.
 * Most cases run under both separator pairs in kLocales, with withSep turning expected "." texts
 * into the locale's. Each run saves into its own TempDir, and filesIn lists what was written.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "common/Locale.h"
#include "meshlog/MeshLogAnalysis.h"
#include "meshlog/MeshLogFixtures.h"
#include "support/TempDir.h"

using namespace korvane;
using namespace korvane::meshlog;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

// Answers the most-layers question from a queue and records everything shown and told.
class ScriptedUser : public MeshLogUser {
public:
    // Answers are handed out front first, one per ask call, in the order given.
    explicit ScriptedUser(std::deque<std::string> answers) : answers_(std::move(answers)) {}

    void show(const std::string &text) override { shown.push_back(text); }
    // Prompt and default are recorded before anything is answered, so a question beyond the script
    // is still counted in prompts.
    std::string ask(const std::string &prompt, const std::string &defaultText) override
    {
        prompts.push_back(prompt);
        defaults.push_back(defaultText);
        if (answers_.empty()) {
            ADD_FAILURE() << "asked once more than scripted";
            // A large answer lets the run finish instead of asking forever, while ADD_FAILURE
            // marks the test failed.
            return "1000"; // leaves the loop
        }
        std::string a = answers_.front();
        answers_.pop_front();
        return a;
    }
    void tell(const std::string &message) override { told.push_back(message); }

    // Each vector holds one entry per call, in call order.
    std::vector<std::string> shown, prompts, defaults, told;

private:
    std::deque<std::string> answers_;
};

struct Separators { const char *decimal, *thousands; };
// The period-decimal pair and its swap; ScopedSeparators applies one pair for a scope.
const Separators kLocales[] = {{".", ","}, {",", "."}};

// Only '.' is replaced, by the first character of decimal, so "2.84" becomes "2,84". Commas are
// left alone, so expected texts must not contain thousands separators.
std::string withSep(std::string text, const char *decimal)
{
    for (auto &c : text)
        if (c == '.')
            c = decimal[0];
    return text;
}

// Entries come in directory_iterator order, which is unspecified; the tests only compare against
// zero or one name.
std::vector<std::string> filesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

} // namespace

TEST(LayerAnalysis, FixtureThroughTheLoopShowsSavesAndTellsUnderBothSeparators)
{
    // Both fixtures, one with LF line ends and one with CR LF, are run under both separator pairs.
    for (const auto &sep : kLocales) {
        for (const char *name : {"parallel_lf.log", "parallel_crlf.log"}) {
            ScopedSeparators locale(sep.decimal, sep.thousands);
            TempDir dir;
            // A file with the save name already exists; afterwards only one file remains and it
            // holds the new final text, so the save overwrites it.
            dir.write("1791204v278.txt", "an older analysis of the same log");
            // 2 is below the guess 3, 2.5 reads as 2 (halves to even), 3.5 as 4.
            ScriptedUser user({"2", "2.5", "3.5"});
            const std::string log = meshLog(name);
            const LayerRunResult run = RunLayerAnalysis(log, dir.str(), user);
            const std::string what = std::string(name) + " / " + sep.decimal;

            // The excerpt comes from the LF fixture even in the CR LF run, so the shown text is
            // the same for either line ending.
            const std::string excerpt = excerptFrom(meshLog("parallel_lf.log"));
            const std::string first = "\r\n" + kParallelIdLine + "\r\n" +
                                      withSep("*** Weighted Average Layers per Face = 2.84",
                                              sep.decimal) +
                                      "\r\n\r\n" + excerpt;
            const std::string final =
                "\r\n" + kParallelIdLine + "\r\n" +
                withSep("*** Weighted Average Layers per Face = 2.84 out of 4 perfect layers "
                        "over 78830 faces\r\n*** Percent of perfect layering = 70.9%",
                        sep.decimal) +
                "\r\n\r\n" + excerpt;
            ASSERT_EQ(user.shown.size(), 2u) << what;
            EXPECT_EQ(user.shown[0], first) << what;
            EXPECT_EQ(user.shown[1], final) << what;

            EXPECT_EQ(user.prompts, std::vector<std::string>(3, kExpectPrompt)) << what;
            // The guess, 3, is offered as the default on every asking, including the repeats.
            EXPECT_EQ(user.defaults, std::vector<std::string>(3, "3")) << what;
            const std::vector<std::string> told{
                kExpectTooSmall, kExpectTooSmall,
                "Saved this Analysis and Mesh Log excerpt as 1791204v278.txt\r\n\r\nIn folder: " +
                    dir.str()};
            EXPECT_EQ(user.told, told) << what;

            EXPECT_EQ(run.report.nMostLayers, 4) << what;
            EXPECT_EQ(run.report.fPerfectPct, 70.9f) << what;
            EXPECT_TRUE(run.save.saved) << what;
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"1791204v278.txt"}) << what;
            // The saved file is the final text followed by one more CR LF.
            EXPECT_EQ(dir.read("1791204v278.txt"), final + "\r\n") << what;
        }
    }
}

TEST(LayerAnalysis, ReportFiguresUnderBothSeparators)
{
    struct Case {
        const char *rows; // CR LF separated rows of the table
        const char *answer;
        const char *average, *reported; // "." texts; shown with the locale's separator
    };
    const Case cases[] = {
        // 10500 face layers over 4000 faces; 87.5 percent of 3 layers.
        {"wall 1000 3 1e-3 90 \r\ninlet 3000 2.5 1e-3 80 \r\n", "3", "2.63",
         "2.63 out of 3 perfect layers over 4000 faces\r\n*** Percent of perfect layering = 87.5%"},
        {"wall 100 .95 1e-3 90 \r\n", "1", ".95",
         ".95 out of 1 perfect layers over 100 faces\r\n*** Percent of perfect layering = 95%"},
        {"wall 10 3 1e-3 90 \r\n", "3", "3.00",
         "3.00 out of 3 perfect layers over 10 faces\r\n*** Percent of perfect layering = 100%"},
        // No layers added anywhere: the guess is 1 and the percentage 0, nothing divides by 0.
        {"wall 10 0 0 0 \r\n", "", ".00",
         ".00 out of 1 perfect layers over 10 faces\r\n*** Percent of perfect layering = 0%"},
    };
    for (const auto &sep : kLocales) {
        ScopedSeparators locale(sep.decimal, sep.thousands);
        for (const auto &c : cases) {
            TempDir dir;
            // The rows follow the header lines, and the balancing and finalising lines come after
            // them, so each row's faces and layers are the only figures.
            const std::string log = std::string("patch    faces\r\n[m] [%]\r\n---\r\n") + c.rows +
                                    "Doing final balancing\r\ncells:50\r\nFinalising parallel run";
            // 0 is below any guess: the second answer is taken.
            ScriptedUser user({"0", c.answer[0] ? c.answer : "1"});
            const LayerRunResult run = RunLayerAnalysis(log, dir.str(), user);
            ASSERT_TRUE(run.analysis.ok()) << c.rows;
            ASSERT_EQ(user.shown.size(), 2u) << c.rows;
            const std::string avgLine = "*** Weighted Average Layers per Face = ";
            // The first text carries the average alone; the second also carries "out of", faces
            // and percentage. Both are followed by a blank line and then the table.
            EXPECT_NE(user.shown[0].find("\r\n" + avgLine + withSep(c.average, sep.decimal) +
                                         "\r\n\r\npatch    faces"),
                      std::string::npos)
                << c.rows << user.shown[0];
            EXPECT_NE(user.shown[1].find("\r\n" + avgLine + withSep(c.reported, sep.decimal) +
                                         "\r\n\r\npatch    faces"),
                      std::string::npos)
                << c.rows << user.shown[1];
            // The first thing told is the "0" answer being below the guess.
            EXPECT_EQ(user.told.front(), kExpectTooSmall);
        }
    }
}

TEST(LayerAnalysis, MostLayersAnswersReadWithThePointAndHalvesToEven)
{
    ScopedSeparators comma(",", ".");
    struct Case { const char *answer; int32_t most; };
    // The answer is read with a point whatever the locale, and halves go to even (2.5 to 2, 3.5 to
    // 4). Under the comma locale "3,5" reads as 3. Empty or non-numeric answers give 0, and 1e12
    // is clamped to the int32 maximum.
    const Case cases[] = {{"2", 2},     {"3.5", 4},   {"2.5", 2}, {"", 0},
                          {"abc", 0},   {" 4 ", 4},   {"-3", -3}, {"3,5", 3},
                          {"1e12", 2147483647}};
    for (const auto &c : cases)
        EXPECT_EQ(readMostLayers(c.answer), c.most) << c.answer;
}

TEST(LayerAnalysis, StopsWithAMessageAndWritesNothing)
{
    struct Case { const char *what; std::string log; std::string message; };
    const Case cases[] = {
        {"no row in the table",
         "patch    faces\r\n[m] [%]\r\n---\r\nLayers added in = 0.42 s.\r\n\r\nDoing final balancing\r\n"
         "cells:12\r\nFinalising parallel run\r\n",
         std::string(kNoRowsMessage)},
        {"rows without faces",
         "patch    faces\r\n[m] [%]\r\n---\r\nwall 0 3 0.1 90 \r\nDoing final balancing cells:12 "
         "Finalising parallel run",
         std::string(kNoFacesMessage)},
    };
    // Numbers no mesher writes are refused with their line, never turned into figures.
    const struct {
        // A row with an empty what is a valid control that must be analysed.
        const char *row, *what;
    } impossible[] = {
        {"wall 100 2.5 0.1 90", ""},
        {"wall -100 2.5 0.1 90", "a negative number of faces"},
        {"wall 100.5 2.5 0.1 90", "a number of faces that is not whole"},
        {"wall 1e17 2.5 0.1 90", "more than 2^53 faces"},
        {"wall 100 -2.5 0.1 90", "a negative number of layers"},
        {"wall 100 -3 2.5 0.1 90", "a negative number of layers"},
    };
    for (const auto &c : impossible) {
        // A valid inlet row comes first, so a refusal can come only from the row under test.
        const std::string log = std::string("patch    faces\r\n[m] [%]\r\n---\r\ninlet 50 1 0.1 90\r\n") +
                                c.row + "\r\nDoing final balancing cells:12 Finalising parallel run";
        const LayerAnalysis a = AnalyseLayerLog(log);
        if (*c.what == 0) {
            EXPECT_TRUE(a.ok()) << a.message;
            continue;
        }
        EXPECT_EQ(a.message, std::string("The layer table row '") + c.row + "' has " + c.what +
                                 ", which cannot be right, so nothing was analyzed and nothing was saved.");
    }
    for (const auto &c : cases) {
        TempDir dir;
        ScriptedUser user({});
        const LayerRunResult run = RunLayerAnalysis(c.log, dir.str(), user);
        EXPECT_EQ(run.analysis.message, c.message) << c.what;
        EXPECT_EQ(user.told, std::vector<std::string>{c.message}) << c.what;
        // Nothing is shown when the analysis stops, so the earlier text box content stays.
        EXPECT_TRUE(user.shown.empty()) << c.what; // the text box keeps its text
        EXPECT_TRUE(user.prompts.empty()) << c.what;
        EXPECT_TRUE(filesIn(dir.path()).empty()) << c.what;
    }
}

// Cancel (an empty answer) ends the analysis with nothing written; an answer that is no number is
// asked again.
TEST(LayerAnalysis, CancelOnTheMostLayersQuestionEndsTheAnalysis)
{
    ScopedSeparators us(".", ",");
    const std::string log = meshLog("parallel_lf.log");
    // The first script cancels at once. The second gives a non-number, which is told and asked
    // again, then a blank answer, which cancels; hence one fewer tell than prompts.
    for (const std::deque<std::string> &answers :
         {std::deque<std::string>{""}, std::deque<std::string>{"abc", "  "}}) {
        TempDir dir;
        ScriptedUser user(answers);
        const LayerRunResult run = RunLayerAnalysis(log, dir.str(), user);
        EXPECT_EQ(user.prompts.size(), answers.size());
        EXPECT_EQ(user.shown.size(), 1u);   // the first text stays
        EXPECT_EQ(user.told.size(), answers.size() - 1);
        EXPECT_FALSE(run.save.saved);
        EXPECT_TRUE(filesIn(dir.path()).empty());
    }
    // Unlike readMostLayers, mostLayersNumber gives no value for text that is not wholly a number
    // and for numbers beyond int32, rather than 0 or a clamped value.
    EXPECT_EQ(mostLayersNumber(" 4 "), 4);
    EXPECT_EQ(mostLayersNumber("3.5"), 4);
    EXPECT_EQ(mostLayersNumber("abc"), std::nullopt);
    EXPECT_EQ(mostLayersNumber("3x"), std::nullopt);
    EXPECT_EQ(mostLayersNumber("1e12"), std::nullopt);
}

TEST(LayerAnalysis, AFailedSaveTellsWhyAndStillShowsTheAnalysis)
{
    TempDir dir;
    // The folder is never created, so the save must fail with the system's reason in the message.
    const std::string missing = (dir.path() / "no such folder").string();
    ScriptedUser user({"3"});
    const LayerRunResult run = RunLayerAnalysis(meshLog("parallel_lf.log"), missing, user);
    EXPECT_FALSE(run.save.saved);
    ASSERT_EQ(user.shown.size(), 2u);
    // The final analysis is still shown even though the save failed.
    EXPECT_EQ(user.shown[1], run.report.finalText);
    ASSERT_EQ(user.told.size(), 1u);
    EXPECT_EQ(user.told[0], "Could not save this Analysis and Mesh Log excerpt as "
                            "1791204v278.txt: No such file or directory\r\n\r\nIn folder: " +
                                missing);
}
