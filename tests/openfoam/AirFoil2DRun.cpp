// simpleFoam on the airFoil2D tutorial, followed while it runs: by a case follower (every data
// set), by the monitoring session (the data set shown) and by korvane-cli stability --follow.
// The solver runs once for the whole suite; each test checks one side of what was seen.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include "session/CaseFollower.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"
#include "openfoam/OpenFoamCase.h"
#include "openfoam/SolverInfoCompare.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane;
using namespace korvane::test;

namespace {

using Rows = std::vector<std::vector<double>>;

// What was read of a data set at one tick.
struct Snapshot {
    Rows rows;
    bool solverRunning = false;
};

const std::string kResiduals = "solverInfo1/solverInfo.dat";
const std::string kCoefficients = "forceCoeffs1/coefficient.dat";

// Short enough for the iterations of the run (the default 500 are more than it has), read once
// as the window reads its boxes.
model::MonParmValues parameters()
{
    model::MonParmTexts boxes = model::defaultMonParmTexts();
    boxes.MAits = "5";
    boxes.PEits = "20";
    return *model::checkMonParms(boxes).values;
}

// The results as the program shows them, without the date of the newest file.
std::string resultsText(const model::DataSet &d)
{
    std::string text = std::regex_replace(d.sResultsHeader, std::regex("dated: [^\r\n]* containing"),
                                          "dated: D containing");
    for (const auto &cells : d.CellText)
        for (const std::string &cell : cells)
            text += "|" + cell;
    return text;
}

std::string withoutDates(const std::string &text)
{
    return std::regex_replace(text, std::regex("dated: [^\n]* containing"), "dated: D containing");
}

// The blocks korvane-cli printed, each from its "Sim Run ID" line to the next, by data set.
std::map<std::string, std::vector<std::string>> cliBlocks(const std::string &out)
{
    std::map<std::string, std::vector<std::string>> blocks;
    const std::regex name("From OpenFOAM file: '([^']*)'");
    std::size_t start = out.find("Sim Run ID");
    while (start != std::string::npos) {
        const std::size_t next = out.find("Sim Run ID", start + 1);
        const std::string block = out.substr(start, next == std::string::npos ? std::string::npos : next - start);
        std::smatch m;
        if (std::regex_search(block, m, name))
            blocks[m[1]].push_back(withoutDates(block));
        start = next;
    }
    return blocks;
}

int iterationsOf(const std::string &block)
{
    std::smatch m;
    const std::regex containing("containing ([0-9]+) iterations");
    return std::regex_search(block, m, containing) ? std::stoi(m[1]) : -1;
}

bool isPrefix(const Rows &part, const Rows &whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The iterations the solver log says it ran to convergence.
int convergedIterations(const fs::path &caseDir)
{
    std::smatch m;
    const std::string log = readText(caseDir / "log.simpleFoam");
    const std::regex converged("SIMPLE solution converged in ([0-9]+) iterations");
    return std::regex_search(log, m, converged) ? std::stoi(m[1]) : -1;
}

} // namespace

class AirFoil2DRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        caseDir_ = dir_->path() / "airFoil2D";
        makeCase("incompressible/simpleFoam/airFoil2D", caseDir_, {"--prepare-only"});

        // Both followers start before postProcessing exists, as a user would start them.
        const fs::path cliOut = dir_->path() / "follow.out";
        auto cli = startCli({"stability", caseDir_.string(), "--follow", "--ma", "5", "--window", "20"}, cliOut);
        session::CaseFollower follower(caseDir_);
        session::MonitoringSession session(dir_->str());
        const model::MonParmValues boxes = parameters();
        ASSERT_EQ(session.followCase(caseDir_.string()).kind, session::TickOutcome::Kind::Nothing);

        auto solver = startSolver(caseDir_);
        ASSERT_TRUE(solver->started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        for (bool last = false; !last;) {
            // The tick after the solver ended reads what it wrote last.
            last = !solver->running() || std::chrono::steady_clock::now() > deadline;
            for (const std::string &name : follower.tick())
                seen_[name].push_back({rowsOf(follower.readFile(name)), !last});
            // The session shows the first data set long enough; the residuals are chosen as
            // soon as they are, as a user would choose them.
            bool analysed = session.caseTick(boxes).kind == session::TickOutcome::Kind::Analysed;
            if (session.chosenDataSet() != kResiduals) {
                for (const auto &entry : session.caseEntries())
                    if (entry.name == kResiduals && entry.analysable)
                        analysed = session.chooseDataSet(kResiduals, boxes).kind ==
                                   session::TickOutcome::Kind::Analysed;
            }
            if (analysed && session.chosenDataSet() == kResiduals)
                shown_.push_back({rowsOf(session.data()), !last});
            if (!last)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        solverExit_ = solver->wait(std::chrono::seconds(1));
        shownLast_ = resultsText(session.data());

        // korvane-cli looks once a second: it is stopped once its last print of the residuals
        // shows every row (or after a minute, and the test says what it printed).
        const int rows = static_cast<int>(seen_[kResiduals].empty() ? 0 : seen_[kResiduals].back().rows.size());
        for (int i = 0; i < 600; ++i) {
            const auto blocks = cliBlocks(readText(cliOut));
            const auto it = blocks.find(kResiduals);
            if (it != blocks.end() && iterationsOf(it->second.back()) == rows)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // One more round, for data sets printed in the same round after the residuals.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        cli->signal(SIGTERM);
        cli->wait(std::chrono::seconds(10));
        cliOut_ = readText(cliOut);
    }

    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
        seen_.clear();
        shown_.clear();
    }

    void SetUp() override
    {
        ASSERT_EQ(solverExit_, 0) << readText(caseDir_.parent_path() / "airFoil2D.solver.log");
    }

    static model::ReadFile freshRead(const std::string &name)
    {
        session::CaseFollower fresh(caseDir_);
        fresh.tick();
        return fresh.readFile(name);
    }

    static inline TempDir *dir_ = nullptr;
    static inline fs::path caseDir_;
    static inline std::map<std::string, std::vector<Snapshot>> seen_;
    static inline std::vector<Snapshot> shown_;
    static inline std::string shownLast_, cliOut_;
    static inline int solverExit_ = -1;
};

TEST_F(AirFoil2DRun, TheFollowerSawEveryRowInOrderWhileTheSolverRan)
{
    session::CaseFollower fresh(caseDir_);
    fresh.tick();
    const std::vector<std::string> names = fresh.dataSetNames();
    EXPECT_EQ(names, std::vector<std::string>({"areaAverageYPlus/surfaceFieldValue.dat", kCoefficients,
                                               "log.simpleFoam: continuity", "log.simpleFoam: residuals",
                                               "log.simpleFoam: run time", kResiduals,
                                               "yPlus1/yPlus.dat walls"}));
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const Rows final = rowsOf(fresh.readFile(name));
        const std::vector<Snapshot> &seen = seen_[name];
        ASSERT_FALSE(seen.empty());
        // Each tick saw the rows written so far, whole and unchanged, and more than before.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_TRUE(isPrefix(seen[i].rows, final)) << "tick " << i << " of " << seen.size();
            if (i > 0) {
                EXPECT_GT(seen[i].rows.size(), seen[i - 1].rows.size()) << "tick " << i;
            }
        }
        EXPECT_EQ(seen.back().rows, final);
    }

    // The residuals and coefficients are written every iteration: they grew tick by tick while
    // the solver ran, and hold one row per iteration of the run.
    const int iterations = convergedIterations(caseDir_);
    EXPECT_EQ(iterations, 313);
    for (const std::string &name : {kResiduals, kCoefficients}) {
        SCOPED_TRACE(name);
        const std::vector<Snapshot> &seen = seen_[name];
        const auto whileRunning = std::count_if(seen.begin(), seen.end(),
                                                [](const Snapshot &s) { return s.solverRunning; });
        EXPECT_GE(whileRunning, 3);
        std::vector<double> times;
        for (int i = 1; i <= iterations; ++i)
            times.push_back(i);
        EXPECT_EQ(column(freshRead(name), 1), times);
    }
    // The coefficients file holds numbers only: the data set is the file, value for value.
    EXPECT_EQ(rowsOf(freshRead(kCoefficients)),
              numericRows(caseDir_ / "postProcessing" / "forceCoeffs1" / "0" / "coefficient.dat"));
}

TEST_F(AirFoil2DRun, TheSessionShowedTheResidualsGrowingAndEndsAsAFreshAnalysis)
{
    ASSERT_FALSE(shown_.empty());
    const auto whileRunning = std::count_if(shown_.begin(), shown_.end(),
                                            [](const Snapshot &s) { return s.solverRunning; });
    EXPECT_GE(whileRunning, 3);
    const Rows final = rowsOf(freshRead(kResiduals));
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        EXPECT_TRUE(isPrefix(shown_[i].rows, final)) << "analysis " << i;
        if (i > 0) {
            EXPECT_GT(shown_[i].rows.size(), shown_[i - 1].rows.size()) << "analysis " << i;
        }
    }
    EXPECT_EQ(shown_.back().rows, final);

    session::MonitoringSession fresh(dir_->str());
    ASSERT_EQ(fresh.analyseReadFile(freshRead(kResiduals), parameters()).kind,
              session::TickOutcome::Kind::Analysed);
    EXPECT_EQ(shownLast_, resultsText(fresh.data()));
}

TEST_F(AirFoil2DRun, TheCommandLineFollowPrintedTheGrowingDataSetsAndEndsAsAFreshRun)
{
    const auto followed = cliBlocks(cliOut_);
    const CliResult once = runCli("stability " + quoted(caseDir_.string()) + " --ma 5 --window 20");
    ASSERT_EQ(once.exitCode, 0) << once.err;
    const auto finished = cliBlocks(once.out);
    ASSERT_EQ(finished.size(), 7u) << once.out;
    for (const auto &[name, blocks] : finished) {
        SCOPED_TRACE(name);
        ASSERT_EQ(blocks.size(), 1u);
        const auto it = followed.find(name);
        ASSERT_NE(it, followed.end()) << cliOut_;
        EXPECT_EQ(it->second.back(), blocks.front());
    }
    // The residuals were printed again and again as they grew.
    const std::vector<std::string> &residuals = followed.at(kResiduals);
    ASSERT_GE(residuals.size(), 3u) << cliOut_;
    for (std::size_t i = 1; i < residuals.size(); ++i)
        EXPECT_GT(iterationsOf(residuals[i]), iterationsOf(residuals[i - 1]));
}

TEST_F(AirFoil2DRun, OpenFoamWroteItsOwnSummariesOfYPlus)
{
    const int iterations = convergedIterations(caseDir_);
    const fs::path pp = caseDir_ / "postProcessing";
    // yPlus: time, patch, min, max, average per wall patch at each write.
    const std::string yPlus = readText(pp / "yPlus1" / "0" / "yPlus.dat");
    EXPECT_NE(yPlus.find("# Time"), std::string::npos);
    const Rows rows = numericRows(pp / "yPlus1" / "0" / "yPlus.dat");
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.back().size(), 4u);
    EXPECT_EQ(rows.back()[0], iterations);
    EXPECT_LT(rows.back()[1], rows.back()[3]);
    EXPECT_LT(rows.back()[3], rows.back()[2]);
    EXPECT_NE(yPlus.rfind(std::to_string(iterations) + " ", std::string::npos), std::string::npos);
    EXPECT_TRUE(fs::exists(caseDir_ / std::to_string(iterations) / "yPlus"));   // the field itself

    // surfaceFieldValue: the patch's faces and area in the header, then the area average.
    const std::string area = readText(pp / "areaAverageYPlus" / "0" / "surfaceFieldValue.dat");
    EXPECT_NE(area.find("# Region type : patch walls\n"), std::string::npos) << area;
    EXPECT_NE(area.find("# Faces       : 78\n"), std::string::npos) << area;
    EXPECT_NE(area.find("# Area        : 3.639130e+00\n"), std::string::npos) << area;
    const Rows averages = numericRows(pp / "areaAverageYPlus" / "0" / "surfaceFieldValue.dat");
    ASSERT_FALSE(averages.empty());
    EXPECT_EQ(averages.back()[0], iterations);
    EXPECT_GT(averages.back()[1], rows.back()[1]);
    EXPECT_LT(averages.back()[1], rows.back()[2]);
}

// The log and solverInfo.dat of the run say the same of every step: the first solve's residuals
// and iterations under the same names, to the digits written.
TEST_F(AirFoil2DRun, TheLogsResidualsAreThoseOfSolverInfo)
{
    const SolverInfoAgreement a = compareWithSolverInfo(caseDir_, "log.simpleFoam: residuals",
                                                        caseDir_ / "postProcessing" / "solverInfo1" / "0" / "solverInfo.dat");
    EXPECT_TRUE(a.logOnly.empty() && a.infoOnly.empty()) << a.logOnly.size() << " times only in the log, "
                                                         << a.infoOnly.size() << " only in solverInfo.dat";
    EXPECT_GT(a.rows, 300u);
    EXPECT_EQ(a.columns, (std::set<std::string>{"Ux_initial", "Ux_final", "Ux_iters", "Uy_initial", "Uy_final",
                                                "Uy_iters", "p_initial", "p_final", "p_iters"}));
    EXPECT_GE(a.values, a.rows * 9 * 9 / 10);
    EXPECT_TRUE(a.differences.empty()) << a.differences.size() << " differ, the first: " << a.differences.front();
}
