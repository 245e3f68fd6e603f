// The layer analysis on whole snappyHexMesh logs of several releases, serial and parallel, and
// on small logs made for each rule of finding the table of achieved layers.
#include <gtest/gtest.h>

#include "meshlog/MeshLogAnalysis.h"
#include "meshlog/MeshLogFixtures.h"

using namespace korvane::meshlog;
using namespace korvane::test;

namespace {

struct Expected {
    std::string meshId;
    std::size_t rows;
    std::string figures; // the average and percent lines of the report, best guess confirmed
};

std::string figuresOf(const LayerAnalysis &a)
{
    const LayerReport r = FinishLayerReport(a.cut, a.stats, a.stats.nBestGuess);
    return r.meshReport.substr(r.meshReport.find("\r\n") + 2);
}

void expectAnalysis(const std::string &what, const std::string &log, const Expected &e)
{
    const LayerAnalysis a = AnalyseLayerLog(log);
    ASSERT_TRUE(a.ok()) << what << ": " << a.message;
    EXPECT_EQ(a.cut.meshId, e.meshId) << what;
    EXPECT_EQ(a.rows.size(), e.rows) << what;
    EXPECT_EQ(figuresOf(a), e.figures) << what;
    EXPECT_EQ(a.cut.clipText.substr(0, 5), "patch") << what;
}

std::string figures(const char *average, int most, long long faces, const char *percent)
{
    return "*** Weighted Average Layers per Face = " + std::string(average) + " out of " +
           std::to_string(most) + " perfect layers over " + std::to_string(faces) +
           " faces\r\n*** Percent of perfect layering = " + percent + "%\r\n\r\n";
}

} // namespace

TEST(RealLogs, AchievedTableOfEveryRelease)
{
    struct Case { const char *file; Expected e; };
    const Case cases[] = {
        // The achieved table comes after an earlier "Doing final balancing" (4.1 and 8 on).
        {"org41-par-motorbike.log.gz", {"352297v537", 68, figures(".56", 1, 49394, "56.2")}},
        {"org9-par-motorbike.log.gz", {"352499v519", 68, figures(".56", 1, 49403, "56.2")}},
        {"org12-par-wolf.log.gz", {"160240v28", 1, figures("2.96", 3, 20078, "98.7")}},
        {"orgdev-par-propeller.log.gz", {"800441v62", 2, figures("3.56", 5, 49562, "71.2")}},
        // Not one layer added: the request table asked for 4.
        {"org8-par-zero.log.gz", {"128727v35", 2, figures(".00", 4, 25361, "0")}},
        // Serial: no "Finalising parallel run".
        {"org10-ser-compressor.log.gz", {"23415v93", 3, figures("1.15", 3, 2553, "38.3")}},
        // OpenCFD: six fields, target 22 layers of which about one was reached; the table is
        // followed by "Doing final balancing", so it is cut there.
        {"esi2512-par-flaps.log.gz", {"2181074v76", 2, figures("1.09", 22, 226858, "4.9")}},
        {"esi2512-ser-motorbike.log.gz", {"353578v495", 68, figures(".56", 1, 49441, "56.4")}},
    };
    for (const auto &c : cases)
        expectAnalysis(c.file, realLog(c.file), c.e);

    for (const char *file : {"org7-ser-nolayers.log.gz", "org13-par-nolayers.log.gz"}) {
        const LayerAnalysis a = AnalyseLayerLog(realLog(file));
        EXPECT_EQ(a.message, kExpectNoAchievedTable) << file;
    }
}

TEST(RealLogs, PastedEndsAndSmallLogsOfEachRule)
{
    const std::string achieved5 = "patch faces    layers   overall thickness\n"
                                  "                        [m]       [%]\n"
                                  "----- -----    ------   ---       ---\n";
    const std::string request = "patch faces    layers avg thickness[m]\n"
                                "                      near-wall overall\n"
                                "----- -----    ------ --------- -------\n"
                                "wing  400      4      0.001     0.004\n\n";
    struct Case { const char *what; std::string log; Expected e; };
    const Case cases[] = {
        {"six-field rows",
         "patch faces    layers        overall thickness\n"
         "               target   mesh     [m]       [%]\n"
         "----- -----    -----    ----     ---       ---\n"
         "wing  100      5        2.5      0.001     50\n"
         "tail  300      3        3        0.001     100\n\n"
         "Layer mesh : cells:99  faces:5\nFinished meshing without any errors\nEnd\n",
         {"99v39", 2, figures("2.88", 5, 400, "57.5")}},
        {"zero layers after a request table, serial end",
         request + achieved5 + "wing  400      0        0         0\n\nLayer mesh : cells:12\nEnd\n",
         {"12v12", 1, figures(".00", 4, 400, "0")}},
        {"table after the last of two final balancings",
         "Doing final balancing\n" + request + "Doing final balancing\n---\n" + achieved5 +
             "wing  400      3        0.003     75\n\nLayer mesh : cells:50\n"
             "Finalising parallel run\n",
         {"50v17", 1, figures("3.00", 4, 400, "75")}},
        // The cell count of the final mesh, not of the one reported before the table.
        {"mesh with layers before the table",
         "Mesh with layers : cells:7\n" + achieved5 + "wing  400 3 0.003 75\n" +
             "Mesh with layers : cells:8\nEnd\n",
         {"8v17", 1, figures("3.00", 3, 400, "100")}},
        // The seed serial fixture: the table ends with its rows (there is no end marker).
        {"serial end of a log", meshLog("serial_crlf.log"),
         {"1791204v106", 4, figures("2.84", 3, 78830, "94.6")}},
        {"faces past 2^31",
         achieved5 + "wing  2000000000 3 0.003 75\ntail  1000000000 2 0.003 75\n\nLayer mesh : cells:5\nEnd\n",
         {"5v48", 2, figures("2.67", 3, 3000000000LL, "88.9")}},
    };
    for (const auto &c : cases)
        expectAnalysis(c.what, c.log, c.e);
}
