#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/FolderWatch.h"
#include "support/TempDir.h"

using namespace korvane;
namespace fs = std::filesystem;

TEST(FolderWatch, AFileIsReadyOnlyAfterOneTickWithoutChange)
{
    test::TempDir dir;
    monitor::FolderWatch watch(dir.path());
    EXPECT_FALSE(watch.settledCsv());
    dir.write("b.csv", "Time (s),p\n");
    dir.write("a.CSV", "Time (s),p\n1,");
    dir.write("notes.txt", "x");
    EXPECT_FALSE(watch.settledCsv());          // first seen
    dir.write("a.CSV", "Time (s),p\n1,2\n");    // still growing
    EXPECT_FALSE(watch.settledCsv());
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
        EXPECT_FALSE(watch.archive("forces.csv"));
        EXPECT_FALSE(fs::exists(dir.path() / "forces.csv"));
    }
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces.csv"), "first");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-2.csv"), "second");
    EXPECT_EQ(test::readFile(watch.archiveFolder() / "forces-3.csv"), "third");
}

TEST(FolderWatch, AFailedArchiveKeepsTheOriginalAndSaysWhy)
{
    test::TempDir dir;
    monitor::FolderWatch watch(dir.path());  // no archive folder
    dir.write("a.csv", "data");
    auto reason = watch.archive("a.csv");
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("OldCSVs"), std::string::npos);
    EXPECT_EQ(dir.read("a.csv"), "data");
    EXPECT_TRUE(watch.remove("missing.csv"));
    EXPECT_FALSE(watch.remove("a.csv"));
}
