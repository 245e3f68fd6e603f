/*
 * Checks CutLayerTable, which takes a whole or pasted meshing log and returns a LayerTableCut. The
 * cut is either ok(), holding the cell count, the count of non-space characters, the mesh
 * identifier built from those two, the report line and the table text, or it holds the message for
 * the first piece it could not find. The cases use fixture logs read through meshLog, and variants
 * made by splicing text into them with replaced. The last test checks messageForLogSource, which
 * rewrites clipboard wording for a log that came from a file or from standard input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "meshlog/LayerTableCut.h"
#include "meshlog/MeshLogFixtures.h"

using namespace korvane::meshlog;
using korvane::test::meshLog;

namespace {

// Replaces only the first occurrence of from. A missing anchor fails the running test through
// EXPECT_NE and returns the text unchanged, so a fixture that loses its anchor shows up as a
// failure and not as a case that quietly tests nothing.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos)
        text.replace(p, from.size(), to);
    return text;
}

} // namespace

TEST(LayerTableCut, EachMissingPieceStopsWithItsMessageInOrder)
{
    using namespace korvane::test;
    const std::string log = meshLog("parallel_lf.log");
    const std::string requestOnly =
        "patch     faces    layers avg thickness[m]\n                          near-wall overall\n"
        "-----     -----    ------ --------- -------\nwolf_wall 20078    3      0.447     1.62\n\n"
        "Layer mesh : cells:160240\nFinished meshing without any errors\nEnd\n";
    // message is a reference to one of the namespace-scope kExpect constants, so it stays valid
    // through the loop.
    struct Case { const char *what; std::string text; const std::string &message; };
    // Each case holds the pieces that the earlier messages ask for. For example, the cut log keeps
    // its table but loses everything from 'Checking final mesh' on, so the run end is the first
    // thing missing.
    const Case cases[] = {
        {"empty clipboard", "", kExpectNoPatch},
        {"text of no meshing log", "hello\npatches    faces\n", kExpectNoPatch},
        // Only the table of requested layers: it is never taken for the result.
        {"request table only", requestOnly, kExpectNoAchievedTable},
        {"header without its units line", "patch    faces\n---\nwall 1 1 1 1\nEnd\n",
         kExpectNoAchievedTable},
        {"finished log without any layer table", "Layer mesh : cells:7\nFinished meshing in = 1 s.\nEnd\n",
         kExpectNoAchievedTable},
        {"log cut before its end",
         log.substr(0, log.find("Checking final mesh")) , kExpectNoRunEnd},
        {"End only before the table",
         replaced(log.substr(0, log.find("Checking final mesh")), "Shrinking and",
                  "End\nShrinking and"),
         kExpectNoRunEnd},
        {"dashed header with a trailing blank",
         replaced(log, "---       ---\n", "---       --- \n"), kExpectNoHeaderEnd},
        {"cells: only before the table", meshLog("cells_before_only_lf.log"), kExpectNoCells},
    };
    for (const auto &c : cases) {
        const LayerTableCut cut = CutLayerTable(c.text);
        EXPECT_FALSE(cut.ok()) << c.what;
        EXPECT_EQ(cut.message, c.message) << c.what;
        // Besides giving the message, a failed cut must leave meshId empty.
        EXPECT_TRUE(cut.meshId.empty()) << c.what;
    }
}

TEST(LayerTableCut, SameIdentifierAndCutForLfAndCrLfLogs)
{
    for (const char *name : {"parallel_lf.log", "parallel_crlf.log"}) {
        // The identifier is nCells, then 'v', then nChars: 1791204 and 278 give 1791204v278.
        const LayerTableCut cut = CutLayerTable(meshLog(name));
        ASSERT_TRUE(cut.ok()) << name << cut.message;
        EXPECT_EQ(cut.nCells, 1791204) << name; // the count after the table, not the initial one
        EXPECT_EQ(cut.nChars, 278) << name;
        EXPECT_EQ(cut.meshId, "1791204v278") << name;
        EXPECT_EQ(cut.meshReport, korvane::test::kParallelIdLine) << name;
        // clipText is compared with the LF fixture after excerptFrom, so both line-end styles must
        // give the same CR LF text from the 'patch    ' marker on.
        EXPECT_EQ(cut.clipText, korvane::test::excerptFrom(meshLog("parallel_lf.log"))) << name;
        // The table text starts at the first row below the header lines. It ends with the timing
        // line and a blank line, both with CR LF even for LF input.
        EXPECT_EQ(cut.layerTable.substr(0, 30), "hull                 57826    ") << name;
        EXPECT_EQ(cut.layerTable.substr(cut.layerTable.size() - 29),
                  "Layers added in = 88.1 s.\r\n\r\n")
            << name;
    }
    // A byte-order mark before a pasted text that starts with the table header is no part of it.
    EXPECT_EQ(CutLayerTable("\xEF\xBB\xBF" + meshLog("parallel_lf.log").substr(
                                                  meshLog("parallel_lf.log").find("patch    ")))
                  .meshId,
              "1791204v278");
    // A lone CR (old Mac clipboards) is a line end as well.
    std::string cr = meshLog("parallel_lf.log");
    // After every LF becomes CR, each line ends with a lone CR; the identifier must not change.
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    EXPECT_EQ(CutLayerTable(cr).meshId, "1791204v278");
}

// A 'Converting baffles' line after the rows ends the table text before it, while clipText still
// carries that line.
TEST(LayerTableCut, ConvertingBafflesEndsTheTableBeforeFinalBalancing)
{
    const LayerTableCut cut = CutLayerTable(meshLog("baffles_lf.log"));
    ASSERT_TRUE(cut.ok()) << cut.message;
    EXPECT_EQ(cut.meshId, "1791204v108");
    EXPECT_EQ(cut.layerTable.find("Converting"), std::string::npos);
    EXPECT_EQ(cut.layerTable.substr(cut.layerTable.size() - 12), "63.4    \r\n\r\n");
    EXPECT_NE(cut.clipText.find("Converting baffles"), std::string::npos);
}

TEST(LayerTableCut, EndMarkersBeforeTheTableAreSkipped)
{
    // An earlier balancing and baffle conversion, e.g. after the refinement phase.
    const std::string log = replaced(meshLog("parallel_lf.log"), "Shrinking and",
                                     "Converting baffles\nDoing final balancing\nShrinking and");
    // The markers spliced in before the table must not end it early, so the identifier is the same
    // as for the unchanged log.
    const LayerTableCut cut = CutLayerTable(log);
    ASSERT_TRUE(cut.ok()) << cut.message;
    EXPECT_EQ(cut.meshId, "1791204v278");
}

TEST(LayerTableCut, CellCountReading)
{
    struct Case { const char *cells; int32_t expected; };
    // The count is rounded to the nearest integer with halves to even (2.5 gives 2, 3.5 gives 4).
    // Text that is no number gives 0, and values past the int32_t range stop at 2147483647.
    const Case cases[] = {
        {"cells:1791204  faces:5", 1791204},
        {"cells: 1791204  faces:5", 1791204}, // blanks after the colon read the same
        {"cells:2.5 ", 2},                    // halves to even
        {"cells:3.5 ", 4},
        {"cells:none", 0},
        {"cells:99999999999 ", 2147483647},   // beyond 32 bits: stops at the limit
    };
    for (const auto &c : cases) {
        // A minimal log: a header, a units line with [m] and [%], dashes, one row, then the cells:
        // text and both end markers.
        const std::string log = "patch    faces\n[m] [%]\n---\nwall 1 1 1 1\n" + std::string(c.cells) +
                                "\nDoing final balancing\nFinalising parallel run\n";
        const LayerTableCut cut = CutLayerTable(log);
        ASSERT_TRUE(cut.ok()) << c.cells;
        EXPECT_EQ(cut.nCells, c.expected) << c.cells;
    }
}

TEST(LayerTableCut, CountsNonSpaceCharactersAmongTheFirst999)
{
    struct Case { const char *what; std::string rows; int32_t expected; };
    // Only the first 999 characters of the table count. Each 'ab ' takes three places, so 333 of
    // them fill the 999 and leave 666 counted. The short table counts 11 visible characters plus
    // CR and LF, which gives 13.
    const Case cases[] = {
        {"long rows without spaces", std::string(1200, 'x'), 999},
        {"spaces do not count but take places", [] {
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += "ab ";
             return s;
         }(), 666},
        {"line breaks count", std::string(10, 'x') + "\r\n" + std::string(2000, 'y'), 999},
        {"characters, not bytes", [] {
             std::string s;
             for (int i = 0; i < 1200; ++i)
                 s += "\xC3\xA9"; // e acute, two bytes
             return s;
         }(), 999},
        {"short table: the whole text", "wall 12 3 .1 50 \r\n", 13},
    };
    for (const auto &c : cases) {
        // The rows run straight into 'Doing final balancing' with no line break, so that marker
        // alone ends the counted table text.
        const std::string log = "patch    faces\r\n[m] [%]\r\n---\r\n" + c.rows +
                                "Doing final balancing cells:7 Finalising parallel run";
        const LayerTableCut cut = CutLayerTable(log);
        ASSERT_TRUE(cut.ok()) << c.what;
        EXPECT_EQ(cut.nChars, c.expected) << c.what;
        EXPECT_EQ(cut.meshId, "7v" + std::to_string(c.expected)) << c.what;
    }
}

// Told about a log read from a file or from standard input, no message speaks of a clipboard or
// asks for a paste; the designed texts stay as they are for the window's paste.
TEST(LayerTableCut, MessagesForALogFromAFileNameTheFile)
{
    // Each message constant, rewritten for a file, must drop clipboard and paste wording and name
    // its source. Searching for 'lipboard' catches both capitals.
    for (const std::string_view message : {kNoPatchMessage, kNoAchievedTableMessage,
                                           kNoRunEndMessage, kNoHeaderEndMessage, kNoCellsMessage}) {
        const std::string told = messageForLogSource(message, "the file 'run.log'");
        EXPECT_EQ(told.find("lipboard"), std::string::npos) << told;
        EXPECT_EQ(told.find("paste"), std::string::npos) << told;
        EXPECT_NE(told.find("the file 'run.log'"), std::string::npos) << told;
    }
    // The rewrite puts the source in place of 'the Windows Clipboard' and 'give a log' in place of
    // 'paste text'.
    EXPECT_EQ(messageForLogSource("Can not find 'cells:' in the Windows Clipboard, please paste "
                                  "text with 'cells:' in it",
                                  "the standard input"),
              "Can not find 'cells:' in the standard input, please give a log with 'cells:' in it");
    // A message without clipboard wording comes back unchanged.
    EXPECT_EQ(messageForLogSource("Nothing to say", "x"), "Nothing to say");
}
