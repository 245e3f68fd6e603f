/*
 * Each test drives monitor::FolderWatch over a temporary folder, calling settledCsv once per
 * simulated tick. A csv file is handed out only after a tick in which it did not change, at most
 * one file per call, and a file taken that way can be rechecked with unchangedSinceSettled before
 * it is archived. archive moves a file into archiveFolder, numbering repeated names, and returns a
 * reason only on failure. lock lets one watcher hold a folder at a time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "monitor/FolderWatch.h"
#include "support/TempDir.h"

using namespace korvane;
namespace fs = std::filesystem;

TEST(FolderWatch, AFileIsReadyOnlyAfterOneTickWithoutChange)
{
    test::TempDir dir;
    monitor::FolderWatch watch(dir.path());
    // An empty folder yields nothing.
    EXPECT_FALSE(watch.settledCsv());
    dir.write("b.csv", "Time (s),p\n");
    dir.write("a.CSV", "Time (s),p\n1,");
    dir.write("notes.txt", "x");
    // The first call only records what it sees; no file can be ready on the tick it appears.
    EXPECT_FALSE(watch.settledCsv());          // first seen
    dir.write("a.CSV", "Time (s),p\n1,2\n");    // still growing
    // Rewriting a.CSV between calls keeps it from settling.
    EXPECT_FALSE(watch.settledCsv());
    // The upper-case extension still counts as csv, and notes.txt is never handed out.
    EXPECT_EQ(watch.settledCsv(), "a.CSV");     // unchanged since the last tick
    EXPECT_FALSE(watch.settledCsv());           // a new round of settling for the next read
}

TEST(FolderWatch, ArchiveKeepsEveryFileUnderAUniqueName)
{
    test::TempDir dir;
    monitor::FolderWatch watch(dir.path());
    fs::create_directory(watch.archiveFolder());
    for (const char *content : {"first", "second", "third"}) {
        dir.write("forces.csv", content);
        // An empty result means success, and the file has left the watched folder.
        EXPECT_FALSE(watch.archive("forces.csv"));
        EXPECT_FALSE(fs::exists(dir.path() / "forces.csv"));
    }
    // The first copy keeps its name; later copies get -2, -3 before the extension, so nothing is
    // overwritten.
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces.csv"), "first");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-2.csv"), "second");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-3.csv"), "third");
}

TEST(FolderWatch, AFailedArchiveKeepsTheOriginalAndSaysWhy)
{
    test::TempDir dir;
    // archiveFolder is not created here, so the move must fail.
    monitor::FolderWatch watch(dir.path());  // no archive folder
    dir.write("a.csv", "data");
    auto reason = watch.archive("a.csv");
    ASSERT_TRUE(reason);
    // The reason names the archive folder, and the original file stays untouched.
    EXPECT_NE(reason->find("OldCSVs"), std::string::npos);
    EXPECT_EQ(dir.read("a.csv"), "data");
    // remove returns a reason for a file that is not there and nothing when the delete succeeds.
    EXPECT_TRUE(watch.remove("missing.csv"));
    EXPECT_FALSE(watch.remove("a.csv"));
}

TEST(FolderWatch, ASettledBatchIsHandedOutOneFilePerTick)
{
    test::TempDir dir;
    monitor::FolderWatch watch(dir.path());
    for (const char *name : {"a.csv", "b.csv", "c.csv"})
        dir.write(name, "Time (s),p\n");
    // All three are first seen on this tick, so none is ready yet.
    EXPECT_FALSE(watch.settledCsv()); // first seen
    for (const char *name : {"a.csv", "b.csv", "c.csv"}) {
        const auto ready = watch.settledCsv();
        // Files come out in name order, one per call; each is deleted before the next call so it
        // is not offered again.
        ASSERT_EQ(ready, name);
        EXPECT_TRUE(watch.unchangedSinceSettled(name));
        fs::remove(dir.path() / name);
    }
    EXPECT_FALSE(watch.settledCsv());
}

TEST(FolderWatch, AFileOpenInAnotherProgramOrChangedSinceItsReadIsLeftForLater)
{
    test::TempDir dir;
    const auto path = dir.write("forces.csv", "Time (s),PO\n1,2\n");
    {
        // The file system must be able to tell (leases); otherwise only size and time count.
        const int fd = ::open(path.c_str(), O_RDONLY);
        // A write lease is granted only when no other descriptor has the file open; it is released
        // at once so that it does not disturb the watch.
        const bool leases = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::close(fd);
        if (!leases)
            GTEST_SKIP() << "no file leases on this file system";
    }
    monitor::FolderWatch watch(dir.path());
    {
        // While this writer holds the file open, it never settles, however many ticks pass.
        std::ofstream writer(path, std::ios::app); // a solver pausing between two lines
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(watch.settledCsv());
        EXPECT_FALSE(monitor::noOtherProcessHasOpen(path));
    }
    EXPECT_TRUE(monitor::noOtherProcessHasOpen(path));
    ASSERT_EQ(watch.settledCsv(), "forces.csv");
    EXPECT_TRUE(watch.unchangedSinceSettled("forces.csv"));
    {
        std::ofstream writer(path, std::ios::app);
        // Any open writer makes the recheck fail, even when size and time are unchanged.
        EXPECT_FALSE(watch.unchangedSinceSettled("forces.csv")); // open again
    }
    // Growing after the read also fails the recheck; the file then needs one quiet tick before it
    // is offered again.
    dir.write("forces.csv", "Time (s),PO\n1,2\n2,3\n");
    EXPECT_FALSE(watch.unchangedSinceSettled("forces.csv"));   // grew after the read
    EXPECT_FALSE(watch.settledCsv());                          // settles again first
    EXPECT_EQ(watch.settledCsv(), "forces.csv");
}

TEST(FolderWatch, ACopyCutOffByAKillNeverTakesTheArchiveName)
{
    test::TempDir dir;
    const std::string big(300000, 'x');
    dir.write("big.csv", big);
    {
        monitor::FolderWatch killed(dir.path());
        fs::create_directory(killed.archiveFolder());
        // The hook returning false stops archive before its final rename, as a kill during the
        // copy would, and archive reports a failure.
        killed.setBeforeArchiveRename([] { return false; });
        EXPECT_TRUE(killed.archive("big.csv"));
    }
    monitor::FolderWatch watch(dir.path());
    // The partial copy never appears under the archive name, so a later archive can still take the
    // plain name without -2.
    EXPECT_FALSE(fs::exists(watch.archiveFolder() / "big.csv"));
    EXPECT_EQ(dir.read("big.csv"), big); // the original is still there
    EXPECT_FALSE(watch.archive("big.csv"));
    std::vector<std::string> archived;
    for (const auto &entry : fs::directory_iterator(watch.archiveFolder()))
        archived.push_back(entry.path().filename().string());
    // Exactly one entry remains, so no partial copy is left behind beside the real one.
    EXPECT_EQ(archived, std::vector<std::string>{"big.csv"});
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "big.csv"), big);
}

TEST(FolderWatch, OneMonitorPerFolder)
{
    test::TempDir dir;
    monitor::FolderWatch first(dir.path()), second(dir.path());
    // An empty result means the lock is held; asking again from the same watcher also succeeds.
    EXPECT_FALSE(first.lock());
    EXPECT_FALSE(first.lock()); // held already
    // A second watcher of the same folder is refused with a message naming the folder, until the
    // first unlocks.
    const auto refusal = second.lock();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("Another Korvane is monitoring this folder"), std::string::npos);
    EXPECT_NE(refusal->find(dir.str()), std::string::npos);
    first.unlock();
    EXPECT_FALSE(second.lock());
}
