// The monitoring engine without any window: ticks of the folder watch over a temporary folder,
// APPLY on the held data, and one file of the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Locale.h"
#include "session/MonitoringSession.h"
#include "support/TempDir.h"

using namespace korvane;
using namespace korvane::model;
using namespace korvane::session;
namespace fs = std::filesystem;
using Kind = TickOutcome::Kind;

namespace {

MonParmValues boxes(const char *ma, const char *pe)
{
    MonParmValues v;
    v.MAits = static_cast<int16_t>(std::stoi(ma));
    v.PEits = static_cast<int16_t>(std::stoi(pe));
    v.minWhileMon = 0;
    return v;
}

struct Folder {
    test::TempDir dir;
    MonitoringSession session{dir.path()};
    Folder()
    {
        fs::create_directory(dir.path() / "OldCSVs");
        session.watch().setQuietPeriod({});   // a file settles on its second tick
    }
    void drop(const std::string &fixture, const std::string &as = {})
    {
        fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / fixture,
                      dir.path() / (as.empty() ? fixture : as));
    }
    // Ticks until something happens (a file settles on its second tick).
    TickOutcome tick(const MonParmValues &parms)
    {
        TickOutcome o = session.tick(parms);
        return o.kind == Kind::Nothing ? session.tick(parms) : o;
    }
    bool archived(const std::string &name) const { return fs::exists(dir.path() / "OldCSVs" / name); }
    bool inFolder(const std::string &name) const { return fs::exists(dir.path() / name); }
};

} // namespace

TEST(MonitoringSession, ATickAnalysesTheSettledFileAndRefusedFilesLeaveTheHeldDataAlone)
{
    ScopedSeparators us(".", ",");
    Folder f;
    EXPECT_EQ(f.session.tick(boxes("2", "2")).kind, Kind::Nothing);

    f.drop("resid.csv");
    EXPECT_EQ(f.session.tick(boxes("2", "2")).kind, Kind::Nothing); // first seen: not settled
    const TickOutcome analysed = f.session.tick(boxes("2", "2"));
    EXPECT_EQ(analysed.kind, Kind::Analysed);
    EXPECT_TRUE(analysed.newFile);
    EXPECT_EQ(analysed.message, "");
    EXPECT_FALSE(f.inFolder("resid.csv")); // consumed
    const DataSet &d = f.session.data();
    EXPECT_EQ(d.sCSVfile, "resid.csv");
    EXPECT_NE(d.sResultsHeader.find("containing 12 iterations"), std::string::npos);
    EXPECT_FALSE(d.CellText[2][0].empty());
    const std::string header = d.sResultsHeader;

    struct Case { const char *fixture; std::string message; };
    const Case refused[] = {
        {"short.csv", "There are only 3 iterations of data in the file and we are looking for 500 "
                      "iteration stable results so I skipped this file"},
        {"wall.csv", ""}, // of no monitored kind: archived without a word
    };
    for (const auto &c : refused) {
        f.drop(c.fixture);
        const TickOutcome o = f.tick(boxes("50", "500"));
        EXPECT_EQ(o.kind, Kind::Archived) << c.fixture;
        EXPECT_EQ(o.message, c.message) << c.fixture;
        EXPECT_TRUE(f.archived(c.fixture)) << c.fixture;
        EXPECT_FALSE(f.inFolder(c.fixture)) << c.fixture;
        EXPECT_EQ(d.sCSVfile, "resid.csv") << c.fixture;
        EXPECT_EQ(d.sResultsHeader, header) << c.fixture;
    }
}

TEST(MonitoringSession, ApplyReanalysesTheHeldDataOrRefusesWithoutTouchingIt)
{
    ScopedSeparators us(".", ",");
    Folder f;
    f.drop("short.csv"); // 3 iterations: enough for windows of 2, not for 500
    ASSERT_EQ(f.tick(boxes("2", "2")).kind, Kind::Analysed);
    const std::string header = f.session.data().sResultsHeader;

    const TickOutcome tooLong = f.session.apply(boxes("50", "500"));
    EXPECT_EQ(tooLong.kind, Kind::Refused);
    EXPECT_NE(tooLong.message.find("we are looking for 500"), std::string::npos);
    EXPECT_EQ(f.session.data().sResultsHeader, header);

    const TickOutcome applied = f.session.apply(boxes("1", "1"));
    EXPECT_EQ(applied.kind, Kind::Analysed);
    EXPECT_FALSE(applied.newFile);
    EXPECT_EQ(f.session.data().nPEits, 1);
    EXPECT_NE(f.session.data().sResultsHeader, header);
}

TEST(MonitoringSession, AFileThatCannotBeArchivedStopsMonitoringAndStaysWhereItIs)
{
    Folder f;
    fs::remove_all(f.dir.path() / "OldCSVs");
    f.drop("short.csv");
    const TickOutcome o = f.tick(boxes("50", "500"));
    EXPECT_EQ(o.kind, Kind::Stopped);
    // Both are said: why the file was refused and why it is still there.
    EXPECT_EQ(o.message.rfind("There are only 3 iterations", 0), 0u) << o.message;
    EXPECT_NE(o.message.find("could not be moved into the folder OldCSVs"), std::string::npos);
    EXPECT_TRUE(f.inFolder("short.csv"));
}

// A solver that keeps the first file of the folder open (really open, told by a lease) holds
// only that file: the files after it are read one a tick.
TEST(MonitoringSession, AFileKeptOpenByItsWriterDoesNotHoldUpTheOthers)
{
    ScopedSeparators us(".", ",");
    Folder f;
    const fs::path held = f.dir.path() / "a-running.csv";
    std::ofstream writer(held, std::ios::binary);
    writer << test::readFile(fs::path(KORVANE_TEST_DATA) / "monitor" / "resid.csv") << std::flush;
    if (openStateOf(held) != OpenState::Open)
        GTEST_SKIP() << "no file leases on this file system";
    f.drop("resid.csv", "b.csv");
    f.drop("resid.csv", "c.csv");
    std::vector<std::string> analysed;
    for (int t = 0; t < 4; ++t) {
        const TickOutcome o = f.session.tick(boxes("2", "2"));
        if (o.kind == Kind::Analysed)
            analysed.push_back(o.file);
    }
    EXPECT_EQ(analysed, (std::vector<std::string>{"b.csv", "c.csv"}));
    EXPECT_TRUE(f.inFolder("a-running.csv"));
    writer.close();
    EXPECT_EQ(f.session.tick(boxes("2", "2")).kind, Kind::Analysed);   // quiet all along
    EXPECT_FALSE(f.inFolder("a-running.csv"));
}

TEST(MonitoringSession, OneFileOfTheCommandLineIsNeverMoved)
{
    Folder f;
    const std::string wall = (fs::path(KORVANE_TEST_DATA) / "monitor" / "wall.csv").string();
    const TickOutcome o = f.session.analyseFile(wall, boxes("2", "2"));
    EXPECT_EQ(o.kind, Kind::Refused);
    EXPECT_EQ(o.message, notMonitoredKindMessage(wall));
    EXPECT_TRUE(fs::exists(wall));
    const TickOutcome missing = f.session.analyseFile("/no/such.csv", boxes("2", "2"));
    EXPECT_EQ(missing.kind, Kind::Refused);
    EXPECT_EQ(missing.message.rfind("cannot read /no/such.csv: ", 0), 0u);
}

// A followed case: a coefficient file grows row by row, a probes file stays too short.
TEST(MonitoringSessionCase, FollowsACaseChoosesRefreshesAndNamesShortDataSets)
{
    ScopedSeparators us(".", ",");
    test::TempDir dir;
    const fs::path fo = dir.path() / "postProcessing" / "forceCoeffs" / "0";
    const fs::path probes = dir.path() / "postProcessing" / "probes" / "0";
    fs::create_directories(fo);
    fs::create_directories(probes);
    const auto append = [](const fs::path &file, const std::string &text) {
        std::ofstream(file, std::ios::app | std::ios::binary) << text;
    };
    const fs::path coeffs = fo / "coefficient.dat";
    append(coeffs, "# Force coefficients\n# Time\tCd\tCl\n");
    const auto rows = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += std::to_string(i) + "\t" + std::to_string(1.0 + 1.0 / i) + "\t0.5\n";
        return text;
    };
    append(coeffs, rows(1, 30));
    append(probes / "p", "# Probe 0 (0 0 0)\n#  Probe 0\n# Time 0\n1 5\n2 6\n3 7\n");

    MonitoringSession session(dir.path());
    EXPECT_EQ(session.followCase((dir.path() / "nothing").string()).kind, Kind::Refused);
    ASSERT_EQ(session.followCase(dir.str()).kind, Kind::Nothing);
    const MonParmValues parms = boxes("5", "10");
    bool entriesChanged = false;
    TickOutcome o = session.caseTick(parms, generalDateText, &entriesChanged);
    EXPECT_TRUE(entriesChanged);
    ASSERT_EQ(o.kind, Kind::Analysed) << o.message;
    EXPECT_TRUE(o.newFile);
    EXPECT_EQ(session.chosenDataSet(), "forceCoeffs/coefficient.dat");
    EXPECT_EQ(session.data().nRows, 30);
    ASSERT_EQ(session.caseEntries().size(), 2u);
    EXPECT_EQ(session.caseEntries()[0].text, "forceCoeffs/coefficient.dat");
    EXPECT_EQ(session.caseEntries()[1].text, "probes/p: 3 iterations so far");

    // Nothing new: nothing to show.
    EXPECT_EQ(session.caseTick(parms, generalDateText, &entriesChanged).kind, Kind::Nothing);
    EXPECT_FALSE(entriesChanged);

    // The file grows, with a half-written last line that waits for its line end.
    append(coeffs, rows(31, 40) + "41\t1.0");
    o = session.caseTick(parms);
    ASSERT_EQ(o.kind, Kind::Analysed);
    EXPECT_FALSE(o.newFile);
    EXPECT_EQ(session.data().nRows, 40);
    append(coeffs, "2\t0.5\n");
    EXPECT_EQ(session.caseTick(parms).kind, Kind::Analysed);
    EXPECT_EQ(session.data().nRows, 41);

    // A data set too short to analyse is refused without touching the shown one.
    o = session.chooseDataSet("probes/p", parms);
    EXPECT_EQ(o.kind, Kind::Refused);
    EXPECT_EQ(session.chosenDataSet(), "forceCoeffs/coefficient.dat");
    EXPECT_EQ(session.data().nRows, 41);
    // Longer, it becomes analysable and its entry says only its name.
    for (int i = 4; i <= 20; ++i)
        append(probes / "p", std::to_string(i) + " " + std::to_string(i) + "\n");
    session.caseTick(parms, generalDateText, &entriesChanged);
    EXPECT_TRUE(entriesChanged);
    EXPECT_EQ(session.caseEntries()[1].text, "probes/p");
    o = session.chooseDataSet("probes/p", parms);
    ASSERT_EQ(o.kind, Kind::Analysed) << o.message;
    EXPECT_EQ(session.data().sCSVfile, "probes/p");
    EXPECT_EQ(session.data().nRows, 20);
    EXPECT_TRUE(fs::exists(coeffs)); // the case is never changed
}
