// Ending a followed run once it is stable, on a case the test writes itself tick by tick: the
// request, the solver stopping (a new time folder, or "End" in its log), no reaction, and the
// cases that are refused.
#include <gtest/gtest.h>

#include "session/CaseFollower.h"
#include "foam/ControlDictEdit.h"
#include "foam/FoamFixtures.h"
#include "session/RunStopper.h"

using namespace korvane::foam;
using namespace korvane::session;
using korvane::test::TempDir;
using korvane::test::appendText;
using korvane::test::readFile;
using korvane::test::writeText;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kControlDict =
    "FoamFile\n{\n    version 2.0;\n    object controlDict;\n}\n\napplication simpleFoam;\n\n"
    "stopAt          endTime;\n\nendTime         5000;\n\nrunTimeModifiable true;\n";

const std::string kCoeffs = "forceCoeffs/coefficient.dat";

std::string rows(int from, int to, double cl)
{
    std::string text;
    for (int r = from; r <= to; ++r)
        text += std::to_string(r) + "\t0.5\t" + std::to_string(cl + (r % 2) * 1e-4) + "\n";
    return text;
}

korvane::model::MonParmTexts boxes()
{
    korvane::model::MonParmTexts b;
    b.MAits = "2";
    b.PEits = "10";
    b.pct = {"1", "1.8", "3.2", "5.7", "10"};
    return b;
}

struct RunningCase {
    TempDir dir;
    fs::path folder = dir.path() / "airFoil2D";
    fs::path data = folder / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    RunStopper stopper{folder, {{{kCoeffs, "Cd"}, {kCoeffs, "Cl"}}, 0}, boxes()};
    RunStopper::TimePoint t0 = RunStopper::Clock::now() - 1s;
    std::optional<CaseFollower> follower;   // once the case is there

    RunningCase()
    {
        writeText(controlDictPath(folder), kControlDict);
        fs::last_write_time(controlDictPath(folder), t0 - 1min);   // written before the run began
        fs::create_directories(folder / "0");
        writeText(data, "# Force coefficients\n# Time\tCd\tCl\n" + rows(1, 30, 1.0));
        follower.emplace(folder);
    }
    RunStopper::Event tick(std::chrono::seconds after) { return stopper.tick(*follower, follower->tick(), t0 + after); }
};

const std::string kRequested = "Stop requested at iteration 30 (Cd, Cl within 1% over 10 iterations)";

} // namespace

TEST(RunStopper, RequestsTheStopThenSeesTheSolverWriteItsLastTime)
{
    RunningCase run;
    const RunStopper::Event e = run.tick(0s);
    ASSERT_EQ(e.kind, RunStopper::Event::Kind::Requested) << e.message;
    EXPECT_EQ(e.message, kRequested + ": system/controlDict says stopAt writeNow "
                                      "(system/controlDict.korvane-orig keeps the original).");
    EXPECT_EQ(readFile(controlDictPath(run.folder)),
              "FoamFile\n{\n    version 2.0;\n    object controlDict;\n}\n\napplication simpleFoam;\n\n"
              "stopAt          writeNow;\n\nendTime         5000;\n\nrunTimeModifiable true;\n");
    EXPECT_EQ(readFile(controlDictBackupPath(run.folder)), kControlDict);
    EXPECT_EQ(run.stopper.phase(), RunStopper::Phase::Requested);

    // The solver ends its iteration, then writes time 32; the stop counts once the data sets
    // have kept still for a moment beside the new folder.
    appendText(run.data, rows(31, 32, 1.0));
    EXPECT_EQ(run.tick(1s).kind, RunStopper::Event::Kind::None);
    fs::create_directories(run.folder / "32");
    EXPECT_EQ(run.tick(2s).kind, RunStopper::Event::Kind::None);
    const RunStopper::Event stopped = run.tick(4s);
    EXPECT_EQ(stopped.kind, RunStopper::Event::Kind::Stopped);
    EXPECT_EQ(stopped.message, kRequested + "; the solver stopped at iteration 32 and wrote time 32.");
    EXPECT_TRUE(run.stopper.finished());
    EXPECT_EQ(run.tick(5s).kind, RunStopper::Event::Kind::None);   // it acts once
}

TEST(RunStopper, TheLogsEndCountsAsAStop)
{
    RunningCase run;
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    writeText(run.folder / "log.simpleFoam", "Time = 31\n\nExecutionTime = 2 s\n\nEnd\n\n");
    const RunStopper::Event e = run.tick(1s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Stopped);
    EXPECT_EQ(e.message, kRequested + "; the solver stopped at iteration 30.");
}

TEST(RunStopper, SaysWhenTheSolverDoesNotReact)
{
    RunningCase run;
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    appendText(run.data, rows(31, 40, 1.0));   // it goes on: no time folder, no end
    EXPECT_EQ(run.tick(30s).kind, RunStopper::Event::Kind::None);
    const RunStopper::Event e = run.tick(61s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::NoReaction);
    EXPECT_EQ(e.message, kRequested + "; the solver did not react within 60 seconds: it does not read "
                                      "system/controlDict again (runTimeModifiable off), or another "
                                      "process or computer writes these files. "
                                      "system/controlDict.korvane-orig keeps the original controlDict.");
}

TEST(RunStopper, WaitsWhileTheRuleDoesNotHold)
{
    RunningCase run;
    // Cl jumps by 5 % at iteration 25: outside 1 % until the window has passed the jump.
    writeText(run.data, "# Time\tCd\tCl\n" + rows(1, 24, 1.0) + rows(25, 31, 1.05));
    EXPECT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::None);
    EXPECT_EQ(run.stopper.statusText(), "Stops the run when Cd, Cl within 1% over 10 iterations:\r\n"
                                        "Cd: 0.% (within 1%)\r\nCl: 4.8% (not within 1%)");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);
    appendText(run.data, rows(32, 36, 1.05));
    const RunStopper::Event e = run.tick(1s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Requested);
    EXPECT_NE(e.message.find("Stop requested at iteration 36 "), std::string::npos) << e.message;
}

TEST(RunStopper, EditsAControlDictWrittenJustBeforeTheRunOnceTheSolverCanNoticeIt)
{
    RunningCase run;
    fs::last_write_time(controlDictPath(run.folder), run.t0);
    EXPECT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::None);
    EXPECT_EQ(run.stopper.statusText(),
              "Cd, Cl within 1% over 10 iterations holds at iteration 30; the stop is requested once "
              "system/controlDict is 12 seconds old, as the solver notices only a change made more than "
              "10 seconds after its last.");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);
    EXPECT_EQ(run.tick(11s).kind, RunStopper::Event::Kind::None);   // no growth needed to go on
    const RunStopper::Event e = run.tick(12s);
    ASSERT_EQ(e.kind, RunStopper::Event::Kind::Requested) << e.message;
    EXPECT_NE(readFile(controlDictPath(run.folder)), kControlDict);
}

TEST(RunStopper, RefusesACaseThatIsNotBeingWritten)
{
    RunningCase run;
    fs::last_write_time(run.data, run.t0 - 2min);
    const RunStopper::Event e = run.tick(0s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Refused);
    EXPECT_EQ(e.message, "Korvane did not stop the run: Cd, Cl within 1% over 10 iterations holds at "
                         "iteration 30, but the data sets did not grow in the last minute, so the "
                         "case is not being written (the solver has ended, or it runs elsewhere).");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);
    EXPECT_FALSE(fs::exists(controlDictBackupPath(run.folder)));
}

TEST(RunStopper, RefusesAControlDictItCannotEdit)
{
    RunningCase run;
    const std::string off = "runTimeModifiable false;\nstopAt endTime;\n";
    writeText(controlDictPath(run.folder), off);
    EXPECT_EQ(RunStopper::checkCase(run.folder).value_or(""),
              "Korvane cannot stop this run: runTimeModifiable is not on in system/controlDict, so "
              "the solver does not read the file again while it runs; set \"runTimeModifiable "
              "true;\" before the next run.");
    const RunStopper::Event e = run.tick(0s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Refused);
    EXPECT_EQ(e.message, *RunStopper::checkCase(run.folder));
    EXPECT_EQ(readFile(controlDictPath(run.folder)), off);
}

TEST(RunStopper, TheCaseOfAFollowedPath)
{
    RunningCase run;
    const fs::path pp = run.folder / "postProcessing";
    for (const fs::path &p : {run.folder, pp, pp / "forceCoeffs", run.data})
        EXPECT_EQ(caseFolderOf(CaseFollower(p)), std::optional<fs::path>(run.folder)) << p;
    writeText(run.dir.path() / "loose" / "coefficient.dat", "# Time Cd\n1 1\n");
    EXPECT_EQ(caseFolderOf(CaseFollower(run.dir.path() / "loose" / "coefficient.dat")), std::nullopt);
}
