/*
 * These tests exercise a folder watcher that hands out CSV files once they have settled, archives
 * or removes them, and guards the folder with a lock. `settledCsv` is meant to be called once per
 * tick. A file is returned only after a tick in which it was seen unchanged, and then only if it
 * has been quiet for the quiet period and the open-file probe does not report it as open. After a
 * file has been handed out, `unchangedSinceSettled` checks that it has neither grown nor been
 * reopened before it is used. `QuietWatch` replaces the clock and the open probe so that a tick is
 * exactly one second.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "session/FolderWatch.h"
#include "support/TempDir.h"

using namespace korvane;
namespace fs = std::filesystem;

// With a zero quiet period, only change between ticks counts. The .CSV extension is matched
// whatever its case, and notes.txt is never offered.
TEST(FolderWatch, AFileIsReadyOnlyAfterOneTickWithoutChange)
{
    test::TempDir dir;
    session::FolderWatch watch(dir.path());
    watch.setQuietPeriod({});
    EXPECT_FALSE(watch.settledCsv());
    dir.write("b.csv", "Time (s),p\n");
    dir.write("a.CSV", "Time (s),p\n1,");
    dir.write("notes.txt", "x");
    EXPECT_FALSE(watch.settledCsv());          // first seen
    dir.write("a.CSV", "Time (s),p\n1,2\n");    // still growing: it does not hold up b.csv
    EXPECT_EQ(watch.settledCsv(), "b.csv");
    EXPECT_EQ(watch.settledCsv(), "a.CSV");     // unchanged since the last tick
    // Files are not removed when handed out. A file left in place settles again and is offered in
    // turn with the others.
    EXPECT_EQ(watch.settledCsv(), "b.csv");     // left in the folder, it settled anew
}

// A disengaged result means success. The source leaves the folder, and name clashes in the archive
// get "-2", "-3" before the extension.
TEST(FolderWatch, ArchiveKeepsEveryFileUnderAUniqueName)
{
    test::TempDir dir;
    session::FolderWatch watch(dir.path());
    fs::create_directory(watch.archiveFolder());
    for (const char *content : {"first", "second", "third"}) {
        dir.write("forces.csv", content);
        EXPECT_FALSE(watch.archive("forces.csv"));
        EXPECT_FALSE(fs::exists(dir.path() / "forces.csv"));
    }
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces.csv"), "first");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-2.csv"), "second");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-3.csv"), "third");
}

// Without the archive folder, the reason names OldCSVs and the file stays where it is.
TEST(FolderWatch, AFailedArchiveKeepsTheOriginalAndSaysWhy)
{
    test::TempDir dir;
    session::FolderWatch watch(dir.path());  // no archive folder
    dir.write("a.csv", "data");
    auto reason = watch.archive("a.csv");
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("OldCSVs"), std::string::npos);
    EXPECT_EQ(dir.read("a.csv"), "data");
    // `remove` reports in the same way: a missing file returns a reason, while an existing one is
    // removed with no reason.
    EXPECT_TRUE(watch.remove("missing.csv"));
    EXPECT_FALSE(watch.remove("a.csv"));
}

// Three files settle together but come out one per tick, in name order. Each is still unchanged
// immediately after it is handed out.
TEST(FolderWatch, ASettledBatchIsHandedOutOneFilePerTick)
{
    test::TempDir dir;
    session::FolderWatch watch(dir.path());
    watch.setQuietPeriod({});
    for (const char *name : {"a.csv", "b.csv", "c.csv"})
        dir.write(name, "Time (s),p\n");
    EXPECT_FALSE(watch.settledCsv()); // first seen
    for (const char *name : {"a.csv", "b.csv", "c.csv"}) {
        const auto ready = watch.settledCsv();
        ASSERT_EQ(ready, name);
        EXPECT_TRUE(watch.unchangedSinceSettled(name));
        fs::remove(dir.path() / name);
    }
    EXPECT_FALSE(watch.settledCsv());
}

// This runs only where taking a write lease on a read-only descriptor works. The lease is released
// at once, and if it could not be taken the test is skipped.
TEST(FolderWatch, AFileOpenInAnotherProgramOrChangedSinceItsReadIsLeftForLater)
{
    test::TempDir dir;
    const auto path = dir.write("forces.csv", "Time (s),PO\n1,2\n");
    {
        // The file system must be able to tell (leases); otherwise only size and time count.
        const int fd = ::open(path.c_str(), O_RDONLY);
        const bool leases = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::close(fd);
        if (!leases)
            GTEST_SKIP() << "no file leases on this file system";
    }
    session::FolderWatch watch(dir.path());
    watch.setQuietPeriod({});
    {
        // While the appending stream stays open, the file never settles, however many ticks pass.
        std::ofstream writer(path, std::ios::app); // a solver pausing between two lines
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(session::noOtherProcessHasOpen(path));
    }
    EXPECT_TRUE(session::noOtherProcessHasOpen(path));
    ASSERT_EQ(watch.settledCsv(), "forces.csv");
    EXPECT_TRUE(watch.unchangedSinceSettled("forces.csv"));
    {
        std::ofstream writer(path, std::ios::app);
        // Merely reopening the file after it settled is enough to fail the check.
        EXPECT_FALSE(watch.unchangedSinceSettled("forces.csv")); // open again
    }
    dir.write("forces.csv", "Time (s),PO\n1,2\n2,3\n");
    EXPECT_FALSE(watch.unchangedSinceSettled("forces.csv"));   // grew after the read
    // After it grew, the first tick records the new state and the next tick hands the file out
    // again.
    EXPECT_FALSE(watch.settledCsv());                          // settles again first
    EXPECT_EQ(watch.settledCsv(), "forces.csv");
}

// The hook returning false stops the copy before its rename, as if the process were killed there.
// `archive` then reports a reason, and no file under the archive name exists.
TEST(FolderWatch, ACopyCutOffByAKillNeverTakesTheArchiveName)
{
    test::TempDir dir;
    const std::string big(300000, 'x');
    dir.write("big.csv", big);
    {
        session::FolderWatch killed(dir.path());
        fs::create_directory(killed.archiveFolder());
        killed.setArchiveByCopy();
        killed.setBeforeArchiveRename([] { return false; });
        EXPECT_TRUE(killed.archive("big.csv"));
    }
    session::FolderWatch watch(dir.path());
    watch.setArchiveByCopy();
    EXPECT_FALSE(fs::exists(watch.archiveFolder() / "big.csv"));
    EXPECT_EQ(dir.read("big.csv"), big); // the original is still there
    // Archiving again succeeds and leaves only big.csv in the archive folder, with no partial copy
    // beside it.
    EXPECT_FALSE(watch.archive("big.csv"));
    std::vector<std::string> archived;
    for (const auto &entry : fs::directory_iterator(watch.archiveFolder()))
        archived.push_back(entry.path().filename().string());
    EXPECT_EQ(archived, std::vector<std::string>{"big.csv"});
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "big.csv"), big);
}

// `lock` returns a refusal only when another watch holds the folder, and a second call by the
// holder is accepted. The refusal names the folder, and after `unlock` the other watch can take
// the lock.
TEST(FolderWatch, OneMonitorPerFolder)
{
    test::TempDir dir;
    session::FolderWatch first(dir.path()), second(dir.path());
    EXPECT_FALSE(first.lock());
    EXPECT_FALSE(first.lock()); // held already
    const auto refusal = second.lock();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("Another Korvane is monitoring this folder"), std::string::npos);
    EXPECT_NE(refusal->find(dir.str()), std::string::npos);
    first.unlock();
    EXPECT_FALSE(second.lock());
}

namespace {

// A folder watch on a clock the test moves, with the open-file probe saying `state`.
struct QuietWatch {
    test::TempDir dir;
    session::FolderWatch watch{dir.path()};
    // The test moves the clock by hand; it starts at the epoch.
    session::FolderWatch::Clock::time_point now{};
    session::OpenState state = session::OpenState::Closed;

    // The clock and the probe read the fixture's members, so changing `now` or `state` takes
    // effect on the next tick.
    QuietWatch()
    {
        watch.setClock([this] { return now; });
        watch.setOpenProbe([this](const fs::path &) { return state; });
    }
    // One tick a second, as the window's timer does.
    std::optional<std::string> tick()
    {
        // Every call advances the clock by exactly one second before asking for a settled file.
        now += std::chrono::seconds(1);
        return watch.settledCsv();
    }
};

} // namespace

// Worked case: the file is first seen at tick 1, stays unchanged through ticks 2 to 5, and is
// handed out at tick 6. This happens the same way whether the probe says Closed or Unknown.
TEST(FolderWatch, AFileIsReadOnlyAfterItsQuietPeriodWhateverTheLeaseSays)
{
    using session::OpenState;
    for (const OpenState state : {OpenState::Closed, OpenState::Unknown}) {
        QuietWatch q;
        q.state = state;
        q.dir.write("run.csv", "Time (s),p\n1,2\n");
        EXPECT_FALSE(q.tick());   // first seen
        for (int s = 1; s < 5; ++s)
            EXPECT_FALSE(q.tick()) << s << " s quiet";
        EXPECT_EQ(q.tick(), "run.csv");
        EXPECT_TRUE(q.watch.unchangedSinceSettled("run.csv"));
    }
}

TEST(FolderWatch, AWriterThatClosesAndAppendsAfterAPauseKeepsItsFile)
{
    QuietWatch q;
    const std::string path = q.dir.write("run.csv", "Time (s),p\n1,2\n");
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(q.tick());   // closed, but not quiet long enough
    // The append resets the quiet period. The next tick sees the change, four more ticks pass, and
    // only then is the file handed out, with the appended row intact.
    std::ofstream(path, std::ios::app) << "2,3\n";
    for (int s = 0; s < 5; ++s)
        EXPECT_FALSE(q.tick()) << "the quiet period starts again at the append";
    EXPECT_EQ(q.tick(), "run.csv");
    EXPECT_EQ(q.dir.read("run.csv"), "Time (s),p\n1,2\n2,3\n");
}

TEST(FolderWatch, AFileSomeoneHasOpenIsNeitherReadNorDeleted)
{
    QuietWatch q;
    q.dir.write("run.csv", "Time (s),p\n1,2\n");
    // Open holds the file back regardless of how long it has been quiet.
    q.state = session::OpenState::Open;   // a writer pausing with the file open
    for (int s = 0; s < 20; ++s)
        EXPECT_FALSE(q.tick());
    q.state = session::OpenState::Closed;
    // It is handed out on the first tick after closing, because it was already quiet long enough.
    EXPECT_EQ(q.tick(), "run.csv");
    q.state = session::OpenState::Open;   // opened again while it was analysed
    // The check consults the probe again, so reopening during analysis is caught.
    EXPECT_FALSE(q.watch.unchangedSinceSettled("run.csv"));
}

TEST(FolderWatch, AFileHeldOpenWaitsAloneWhileTheOthersGoOn)
{
    QuietWatch q;
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv"})
        q.dir.write(name, "Time (s),p\n1,2\n");
    // a.csv and c.csv are held open. The files that are not held pass them by and come out in name
    // order.
    std::set<std::string> held{"a.csv", "c.csv"};   // first in name order, and one between
    q.watch.setOpenProbe([&](const fs::path &file) {
        return held.contains(file.filename().string()) ? session::OpenState::Open
                                                       : session::OpenState::Closed;
    });
    for (int s = 0; s < 5; ++s)
        EXPECT_FALSE(q.tick()) << s << " s quiet";
    std::vector<std::string> handed;
    for (int s = 0; s < 10; ++s)
        if (const auto name = q.tick()) {
            handed.push_back(*name);
            fs::remove(q.dir.path() / *name);
        }
    EXPECT_EQ(handed, (std::vector<std::string>{"b.csv", "d.csv"}));
    // c.csv has been quiet the whole time, so it is handed out on the very next tick. a.csv stays
    // held and nothing else comes out.
    held.erase("c.csv");   // its writer closes it: it is quiet already and goes at once
    EXPECT_EQ(q.tick(), "c.csv");
    EXPECT_FALSE(q.tick());
}

TEST(FolderWatch, TheLeaseOfAFileOfAnotherUserCannotTell)
{
    // /etc/passwd belongs to root: a lease is refused with EACCES to anyone else. As root
    // (which may take any lease), a child process asks as the user nobody.
    if (::geteuid() != 0) {
        // For a file the process does not own, the lease cannot be taken, so the state is Unknown
        // rather than Closed.
        EXPECT_EQ(session::openStateOf("/etc/passwd"), session::OpenState::Unknown);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(session::openStateOf("/etc/passwd") == session::OpenState::Unknown ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 3 from the child means it could not change user, so the test is skipped instead of
    // failing.
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Taking the lock deletes only hidden ".partial" copies in the archive folder. Other hidden files
// and archived CSVs stay. The lock file itself is created in that same folder.
TEST(FolderWatch, StalePartialCopiesAreRemovedWhenMonitoringStarts)
{
    test::TempDir dir;
    session::FolderWatch watch(dir.path());
    fs::create_directory(watch.archiveFolder());
    const fs::path old = watch.archiveFolder();
    for (const char *name : {".big.csv.partial", ".run-2.csv.partial", "kept.csv", ".hidden"})
        std::ofstream(old / name) << "x";
    ASSERT_FALSE(watch.lock());
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(old))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden", ".korvane-monitoring.lock", "kept.csv"}));
}
