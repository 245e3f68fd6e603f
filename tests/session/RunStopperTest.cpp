// Ending a followed run once it is stable, on a case the test writes itself tick by tick: the
// request, the evidence that the solver ended ("End" in its log, or a long quiet), no reaction,
// a run that ended on its own, and the cases that are refused.
#include <gtest/gtest.h>

#include <unistd.h>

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

// A minimal controlDict with stopAt endTime and runTimeModifiable on. Tests compare the file with
// it byte for byte to tell whether the stopper touched it.
const std::string kControlDict =
    "FoamFile\n{\n    version 2.0;\n    object controlDict;\n}\n\napplication simpleFoam;\n\n"
    "stopAt          endTime;\n\nendTime         5000;\n\nrunTimeModifiable true;\n";

// The data set, named relative to postProcessing, whose Cd and Cl the rule watches.
const std::string kCoeffs = "forceCoeffs/coefficient.dat";

// Each row holds its number as the time, Cd fixed at 0.5, and Cl that alternates by 1e-4. With cl
// 1.0, odd rows give 1.0001 and even rows 1.0, a spread far inside 1%, so the rule can hold.
std::string rows(int from, int to, double cl)
{
    std::string text;
    for (int r = from; r <= to; ++r)
        text += std::to_string(r) + "\t0.5\t" + std::to_string(cl + (r % 2) * 1e-4) + "\n";
    return text;
}

// The moving average is over 2 iterations, the window is 10 iterations, and there are five
// thresholds. The messages speak of "within 1% over 10 iterations", matching the window and the
// first threshold.
korvane::model::MonParmTexts boxes()
{
    korvane::model::MonParmTexts b;
    b.MAits = "2";
    b.PEits = "10";
    b.pct = {"1", "1.8", "3.2", "5.7", "10"};
    return b;
}

// A case in a temporary folder, made of a controlDict, a coefficient file, a follower of the case
// folder, and a stopper on Cd and Cl. Times given to tick are offsets from t0, so the tests drive
// the stopper's clock by hand while file times stay real.
struct RunningCase {
    TempDir dir;
    fs::path folder = dir.path() / "airFoil2D";
    fs::path data = folder / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    RunStopper stopper{folder, {{{kCoeffs, "Cd"}, {kCoeffs, "Cl"}}, 0}, boxes()};
    // t0 lies one second before construction, so files written during a test carry real times just
    // after t0 and line up with the offsets passed to tick.
    RunStopper::TimePoint t0 = RunStopper::Clock::now() - 1s;
    std::optional<CaseFollower> follower;   // once the case is there

    // The rule is set at iteration 29 (a tick before t0); a running case then writes row 30.
    explicit RunningCase(bool running = true, const std::string &before = rows(1, 29, 1.0))
    {
        writeText(controlDictPath(folder), kControlDict);
        // Dating controlDict a minute before t0 makes it old enough for the solver to notice an
        // edit at once. EditsAControlDictWrittenJustBeforeTheRunOnceTheSolverCanNoticeIt dates it
        // at t0 to show the wait that follows otherwise.
        fs::last_write_time(controlDictPath(folder), t0 - 1min);   // written before the run began
        fs::create_directories(folder / "0");
        writeText(data, "# Force coefficients\n# Time\tCd\tCl\n" + before);
        // The follower is built after the data file exists, so its first tick already sees rows 1
        // to 29.
        follower.emplace(folder);
        // The first tick, at t0 - 1s, sets the rule at iteration 29 and must request nothing. As
        // the test DoesNotEditARunThatHasEnded shows, the stopper then waits for a new row as
        // proof that the run is alive.
        EXPECT_EQ(tick(-1s).kind, RunStopper::Event::Kind::None);
        // Row 30, written after that first tick, is the growth that lets the next tick request the
        // stop. With running false no row follows, and the stopper keeps waiting.
        if (running)
            appendText(data, rows(30, 30, 1.0));
    }
    // Each tick advances the follower over the real files first, then hands its result and the
    // time t0 + after to the stopper.
    RunStopper::Event tick(std::chrono::seconds after) { return stopper.tick(*follower, follower->tick(), t0 + after); }
    // The solver's log as it is at the request, and as it ends.
    void log(const std::string &text, bool append = false) { writeText(folder / "log.simpleFoam", text, append); }
};

// Every event message below starts with this text. Iteration 30 is the row written after the rule
// was set.
const std::string kRequested = "Stop requested at iteration 30 (Cd, Cl within 1% over 10 iterations)";

} // namespace

TEST(RunStopper, RequestsTheStopThenSeesTheSolverWriteItsLastTime)
{
    RunningCase run;
    // At 0s the new row 30 and the minute-old controlDict let the stop be requested at once.
    const RunStopper::Event e = run.tick(0s);
    ASSERT_EQ(e.kind, RunStopper::Event::Kind::Requested) << e.message;
    EXPECT_EQ(e.message, kRequested + ": system/controlDict says stopAt writeNow "
                                      "(system/controlDict.korvane-orig keeps the original).");
    // Only the stopAt value changes, with its spacing and every other line kept. The untouched
    // original goes to the .korvane-orig backup.
    EXPECT_EQ(readFile(controlDictPath(run.folder)),
              "FoamFile\n{\n    version 2.0;\n    object controlDict;\n}\n\napplication simpleFoam;\n\n"
              "stopAt          writeNow;\n\nendTime         5000;\n\nrunTimeModifiable true;\n");
    EXPECT_EQ(readFile(controlDictBackupPath(run.folder)), kControlDict);
    EXPECT_EQ(run.stopper.phase(), RunStopper::Phase::Requested);

    // The solver ends its iteration and writes time 32. A new time folder and a few quiet seconds
    // are no evidence that it ended; half a minute without any growth is.
    appendText(run.data, rows(31, 32, 1.0));
    EXPECT_EQ(run.tick(1s).kind, RunStopper::Event::Kind::None);
    fs::create_directories(run.folder / "32");
    EXPECT_EQ(run.tick(2s).kind, RunStopper::Event::Kind::None);
    EXPECT_EQ(run.tick(4s).kind, RunStopper::Event::Kind::None);
    EXPECT_EQ(run.tick(30s).kind, RunStopper::Event::Kind::None);
    // The last growth came with the tick at 1s, so by 31s 30 seconds have passed without growth.
    // That quiet, not the time folder 32, is what ends the wait.
    const RunStopper::Event stopped = run.tick(31s);
    EXPECT_EQ(stopped.kind, RunStopper::Event::Kind::Stopped);
    EXPECT_EQ(stopped.message, kRequested + "; the solver stopped at iteration 32 and wrote time 32.\r\n"
                                            "Evidence: no data set and no log of the case grew for 30 seconds.");
    EXPECT_TRUE(run.stopper.finished());
    EXPECT_EQ(run.tick(35s).kind, RunStopper::Event::Kind::None);   // it acts once
}

TEST(RunStopper, TheLogsEndCountsAsAStop)
{
    // Both a bare End and End followed by the finalising line of a parallel run count. The message
    // quotes the log's last non-empty line.
    const std::vector<std::pair<std::string, std::string>> ends = {
        {"End\n\n", "End"}, {"End\n\nFinalising parallel run\n\n", "Finalising parallel run"}};
    for (const auto &[end, said] : ends) {
        RunningCase run;
        run.log("Time = 30\n\n");
        ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
        // The log shows the solver re-reading controlDict before End, so this is a stop, not an
        // ending on its own. It is at iteration 30 because no row followed.
        run.log("regIOobject::readIfModified() : \n    Re-reading object controlDict from file \"...\"\n"
                "Time = 31\n\nExecutionTime = 2 s\n\n" + end, true);
        const RunStopper::Event e = run.tick(1s);
        EXPECT_EQ(e.kind, RunStopper::Event::Kind::Stopped);
        EXPECT_EQ(e.message, kRequested + "; the solver stopped at iteration 30.\r\nEvidence: log.simpleFoam "
                                          "ends with \"" + said + "\".");
    }
}

TEST(RunStopper, TheEndReadFromASolverLogCountsWithLinesAfterIt)
{
    // A log named as job scripts name them (*.log) whose End is followed by closing lines: its
    // last lines do not say End, the events the follower read from it do.
    RunningCase run;
    const fs::path log = run.folder / "simpleFoam.log";
    writeText(log, "Time = 30\n\n");
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    // Several lines follow End, so the file's last lines do not contain it.
    appendText(log, "    Re-reading object controlDict from file \"...\"\nTime = 31\n\nExecutionTime = 2 s\n\n"
                    "End\n\nclosing report:\n    a 1\n    b 2\n    c 3\n    d 4\n");
    const RunStopper::Event e = run.tick(1s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Stopped) << e.message;
    // The evidence names a *.log file, so logs named this way count as well as log.* ones.
    EXPECT_EQ(e.message, kRequested + "; the solver stopped at iteration 30.\r\nEvidence: simpleFoam.log "
                                      "ends with \"End\".");
}

TEST(RunStopper, ARunThatEndsOnItsOwnAfterTheRequestGetsItsControlDictBack)
{
    RunningCase run;
    run.log("Time = 30\n\n");
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    const std::string edited = readFile(controlDictPath(run.folder));
    // It reached endTime without reading controlDict again.
    run.log("Time = 31\n\nEnd\n\n", true);
    const RunStopper::Event e = run.tick(1s);
    // Ended, not Stopped: the log has End but no re-read of controlDict, so the stopper restores
    // the original and the file compares equal to it again.
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Ended);
    EXPECT_EQ(e.message, kRequested + "; the run ended on its own before the solver read the request "
                                      "(log.simpleFoam ends with \"End\" and does not say that the solver "
                                      "read system/controlDict again). Korvane put the original stopAt back: "
                                      "system/controlDict is as it was before the request.");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);

    // A controlDict changed since Korvane wrote it stays as it is.
    RunningCase changed;
    changed.log("Time = 30\n\n");
    ASSERT_EQ(changed.tick(0s).kind, RunStopper::Event::Kind::Requested);
    // One added line makes the file differ from what the stopper wrote. The stopper must then
    // leave it as it is and tell the user to copy the backup back.
    const std::string mine = readFile(controlDictPath(changed.folder)) + "// note\n";
    writeText(controlDictPath(changed.folder), mine);
    changed.log("End\n", true);
    const RunStopper::Event kept = changed.tick(1s);
    EXPECT_EQ(kept.kind, RunStopper::Event::Kind::Ended);
    EXPECT_NE(kept.message.find("Korvane did not put the original stopAt back: system/controlDict was "
                                "changed since Korvane wrote it, so it stays as it is; copy "
                                "system/controlDict.korvane-orig back before the next run."),
              std::string::npos)
        << kept.message;
    EXPECT_EQ(readFile(controlDictPath(changed.folder)), mine);
    // edited held the writeNow version, which shows that the first case's restore undid a real
    // change.
    EXPECT_NE(edited, kControlDict);
}

TEST(RunStopper, ASolverThatIgnoresTheRequestIsNeverCalledStopped)
{
    // A row and a time folder every 4 s, before and after the request.
    RunningCase run;
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    RunStopper::Event e;
    int row = 31;
    // The loop stops at the first event that is not None. Rows and time folders every 4 seconds
    // never leave a quiet gap, so only the 60-second limit for a reaction can end it.
    for (int t = 4; t <= 64 && e.kind == RunStopper::Event::Kind::None; t += 4, ++row) {
        appendText(run.data, rows(row, row, 1.0));
        fs::create_directories(run.folder / std::to_string(row));
        e = run.tick(std::chrono::seconds(t));
    }
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::NoReaction) << e.message;
    EXPECT_NE(e.message.find("the solver did not react within 60 seconds"), std::string::npos) << e.message;
}

TEST(RunStopper, TheQuietThatCountsAsAnEndFollowsTheRunsPace)
{
    // A row every 10 s while the rule waits for the window to pass a jump (it holds at 36): only
    // 50 s without growth, five of those waits, tell that the solver ended.
    RunningCase run(false, rows(1, 24, 1.0) + rows(25, 29, 1.05));
    // Rows 10 seconds apart set the pace of the run, which the quiet limit follows.
    for (int r = 30; r < 36; ++r) {
        appendText(run.data, rows(r, r, 1.05));
        ASSERT_EQ(run.tick(std::chrono::seconds((r - 30) * 10)).kind, RunStopper::Event::Kind::None);
    }
    appendText(run.data, rows(36, 36, 1.05));
    // Row 36 arrives with the tick at 60s, and the request goes out then.
    ASSERT_EQ(run.tick(60s).kind, RunStopper::Event::Kind::Requested);
    // At 100s, 40 quiet seconds exceed the 30 of the first test but not five row intervals. At
    // 110s the 50 seconds are reached.
    EXPECT_EQ(run.tick(100s).kind, RunStopper::Event::Kind::None);
    const RunStopper::Event e = run.tick(110s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Stopped);
    EXPECT_NE(e.message.find("Evidence: no data set and no log of the case grew for 50 seconds."), std::string::npos)
        << e.message;
}

TEST(RunStopper, SaysWhenTheSolverDoesNotReact)
{
    RunningCase run;
    ASSERT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::Requested);
    appendText(run.data, rows(31, 40, 1.0));   // it goes on: no time folder, no end
    EXPECT_EQ(run.tick(30s).kind, RunStopper::Event::Kind::None);
    appendText(run.data, rows(41, 50, 1.0));
    EXPECT_EQ(run.tick(50s).kind, RunStopper::Event::Kind::None);
    // 61s is past the 60 seconds counted from the request at 0s. Rows kept coming until 50s, so
    // only 11 quiet seconds have passed and the quiet rule cannot apply.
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
    // While the rule fails, the status lists each quantity against 1%, with Cl outside it, and
    // controlDict stays untouched.
    EXPECT_EQ(run.stopper.statusText(), "Stops the run when Cd, Cl within 1% over 10 iterations:\r\n"
                                        "Cd: 0.% (within 1%)\r\nCl: 4.8% (not within 1%)");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);
    // With rows up to 36 the rule holds, and the request names iteration 36.
    appendText(run.data, rows(32, 36, 1.05));
    const RunStopper::Event e = run.tick(1s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Requested);
    EXPECT_NE(e.message.find("Stop requested at iteration 36 "), std::string::npos) << e.message;
}

TEST(RunStopper, EditsAControlDictWrittenJustBeforeTheRunOnceTheSolverCanNoticeIt)
{
    RunningCase run;
    // Dated at t0, controlDict would change within 10 seconds of its last write. The status says
    // the stop waits until the file is 12 seconds old.
    fs::last_write_time(controlDictPath(run.folder), run.t0);
    EXPECT_EQ(run.tick(0s).kind, RunStopper::Event::Kind::None);
    EXPECT_EQ(run.stopper.statusText(),
              "Cd, Cl within 1% over 10 iterations holds at iteration 30; the stop is requested once "
              "system/controlDict is 12 seconds old, as the solver notices only a change made more than "
              "10 seconds after its last.");
    EXPECT_EQ(readFile(controlDictPath(run.folder)), kControlDict);
    // At 11s the file is still too young. At 12s the request goes through, with no new row needed.
    EXPECT_EQ(run.tick(11s).kind, RunStopper::Event::Kind::None);   // no growth needed to go on
    const RunStopper::Event e = run.tick(12s);
    ASSERT_EQ(e.kind, RunStopper::Event::Kind::Requested) << e.message;
    EXPECT_NE(readFile(controlDictPath(run.folder)), kControlDict);
}

TEST(RunStopper, RefusesACaseThatIsNotBeingWritten)
{
    RunningCase run;
    // Backdating the data file two minutes makes it look unwritten for over a minute. The stopper
    // refuses although the rule holds, and no backup is made.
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
    // With runTimeModifiable false, checkCase reports the problem without any tick, and tick
    // refuses with the same message. The file stays as written.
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
    // Starting from the case folder, postProcessing, a data-set folder or the data file, the
    // follower resolves to the same case folder.
    for (const fs::path &p : {run.folder, pp, pp / "forceCoeffs", run.data})
        EXPECT_EQ(caseFolderOf(CaseFollower(p)), std::optional<fs::path>(run.folder)) << p;
    writeText(run.dir.path() / "loose" / "coefficient.dat", "# Time Cd\n1 1\n");
    // A data file outside any case folder yields no case.
    EXPECT_EQ(caseFolderOf(CaseFollower(run.dir.path() / "loose" / "coefficient.dat")), std::nullopt);
}

TEST(RunStopper, DoesNotEditARunThatHasEnded)
{
    // Its log ends with "End": refused when the rule holds, whatever the data sets did.
    RunningCase ended;
    // The log ends with End before any request, so the stop is refused.
    ended.log("Time = 30\n\nEnd\n\n");
    const RunStopper::Event e = ended.tick(0s);
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Refused);
    EXPECT_EQ(e.message, "Korvane did not stop the run: Cd, Cl within 1% over 10 iterations holds at iteration 30, "
                         "but log.simpleFoam ends with \"End\", so the run has ended.");
    EXPECT_EQ(readFile(controlDictPath(ended.folder)), kControlDict);

    // A mesher's log, older than the rows, says nothing of the run.
    RunningCase meshed;
    // A blockMesh log that says End is dated ten minutes before t0, older than the rows, and does
    // not block the request.
    writeText(meshed.folder / "log.blockMesh", "End\n");
    fs::last_write_time(meshed.folder / "log.blockMesh", meshed.t0 - 10min);
    EXPECT_EQ(meshed.tick(0s).kind, RunStopper::Event::Kind::Requested);

    // No row since the rule was set: it waits for one, and gives up after a minute.
    RunningCase still(false);
    EXPECT_EQ(still.tick(0s).kind, RunStopper::Event::Kind::None);
    EXPECT_TRUE(still.stopper.waitingForGrowth());
    EXPECT_EQ(still.stopper.statusText(),
              "Cd, Cl within 1% over 10 iterations holds at iteration 29; the stop is requested once the run "
              "writes a new row, as only a run that is seen running is stopped.");
    EXPECT_EQ(still.tick(50s).kind, RunStopper::Event::Kind::None);
    const RunStopper::Event gaveUp = still.tick(61s);
    EXPECT_EQ(gaveUp.kind, RunStopper::Event::Kind::Refused);
    EXPECT_NE(gaveUp.message.find("did not grow in the last minute"), std::string::npos) << gaveUp.message;
    EXPECT_EQ(readFile(controlDictPath(still.folder)), kControlDict);
    EXPECT_FALSE(fs::exists(controlDictBackupPath(still.folder)));
}

TEST(RunStopper, RefusesDataSetsThatAnotherCaseWrites)
{
    // A/postProcessing is a link to B/postProcessing: B's run writes what A seems to hold.
    TempDir dir;
    const fs::path a = dir.path() / "A", b = dir.path() / "B";
    writeText(controlDictPath(a), kControlDict);
    writeText(controlDictPath(b), kControlDict);
    // A's controlDict is a minute old, so the request is not held back by its age.
    fs::last_write_time(controlDictPath(a), RunStopper::Clock::now() - 1min);
    const fs::path data = b / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    writeText(data, "# Time\tCd\tCl\n" + rows(1, 29, 1.0));
    // The symlink makes A/postProcessing resolve into B. The message shows the canonical path of
    // the data, which lies outside A.
    fs::create_directory_symlink("../B/postProcessing", a / "postProcessing");
    CaseFollower follower(a);
    const auto folder = caseFolderOf(follower);
    ASSERT_EQ(folder, std::optional<fs::path>(a));
    RunStopper stopper(*folder, {{{kCoeffs, "Cd"}, {kCoeffs, "Cl"}}, 0}, boxes());
    const RunStopper::Event e = stopper.tick(follower, follower.tick(), RunStopper::Clock::now());
    EXPECT_EQ(e.kind, RunStopper::Event::Kind::Refused);
    EXPECT_EQ(e.message, "Korvane did not stop the run: the data set forceCoeffs/coefficient.dat does not come "
                         "from the case " + a.string() + " (" + fs::canonical(data).string() +
                         " is not inside the case folder), so the run that writes it is not this case's.");
    EXPECT_EQ(readFile(controlDictPath(a)), kControlDict);
}

TEST(RunStopper, AControlDictDatedInTheFutureCountsAsOldEnough)
{
    RunningCase run;
    // A file time an hour ahead would never reach 12 seconds old. The stopper takes it as old
    // enough and adds a note to the request.
    fs::last_write_time(controlDictPath(run.folder), run.t0 + 1h);
    const RunStopper::Event e = run.tick(0s);
    ASSERT_EQ(e.kind, RunStopper::Event::Kind::Requested) << run.stopper.statusText();
    EXPECT_NE(e.message.find("\r\nsystem/controlDict was dated in the future, so Korvane took it as old enough "
                             "for the solver to notice the change."),
              std::string::npos)
        << e.message;
}

TEST(RunStopper, RelativePathsNameTheirCase)
{
    RunningCase run;
    const fs::path before = fs::current_path();
    struct Case {
        fs::path cwd, given;
    };
    const fs::path fo = run.folder / "postProcessing" / "forceCoeffs";
    // Each pair of working folder and relative path must name the same case folder. The working
    // folder is restored afterwards because current_path applies to the whole process.
    for (const Case &c : {Case{run.folder / "postProcessing", "."}, Case{fo, "0/coefficient.dat"},
                          Case{fo / "0", "../.."}, Case{run.folder, "."}}) {
        fs::current_path(c.cwd);
        EXPECT_EQ(caseFolderOf(CaseFollower(c.given)), std::optional<fs::path>(run.folder)) << c.cwd << " " << c.given;
    }
    fs::current_path(before);
}
