// Inputs no results file is: a header without end, a pipe where a case is expected, a followed
// file replaced by a pipe. Each is refused or skipped at once, with bounded memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session/CaseFollower.h"
#include "csv/MonitoredFile.h"
#include "session/MonitoringSession.h"
#include "support/TempDir.h"

using namespace korvane;
using namespace korvane::csv;
using namespace korvane::model;
using namespace korvane::session;
namespace fs = std::filesystem;

TEST(UnusualInput, AHeaderWithoutEndIsRefusedAndALongDataLineIsCut)
{
    test::TempDir dir;
    // A results header that never ends: refused after its first megabyte.
    const std::string endless = dir.write("endless.csv", "Time (s),p" + std::string(3 << 20, ' '));
    DataSet d;
    MonitoredFileRead read = readMonitoredFile(d, endless);
    EXPECT_EQ(read.status, MonitoredFileRead::Status::TooLarge);
    EXPECT_EQ(read.reason, "its first line is longer than 1 MB, which no header of a results file is");
    // Of another kind: not recognised, however long.
    read = readMonitoredFile(d, dir.write("other.csv", std::string(3 << 20, 'x')));
    EXPECT_EQ(read.status, MonitoredFileRead::Status::NotRecognised);

    // A data line of megabytes: its fields are read, the rest of it is dropped, and the next
    // lines are rows as usual.
    const std::string wide = dir.write(
        "wide.csv", "Time (s),p\n1,2" + std::string(3 << 20, ',') + "\n2,3\n3,4\n");
    read = readMonitoredFile(d, wide);
    ASSERT_EQ(read.status, MonitoredFileRead::Status::Read) << read.reason;
    EXPECT_EQ(d.nRows, 3);
    EXPECT_EQ(d.RawVal.at(2, 1), 2);
    EXPECT_EQ(d.RawVal.at(2, 3), 4);
}

TEST(UnusualInput, APipeIsNoCaseToFollowAndAFollowedFileReplacedByOneIsSkipped)
{
    test::TempDir dir;
    const fs::path fifo = dir.path() / "coefficient.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    MonitoringSession session(dir.path());
    const TickOutcome o = session.followCase(fifo.string());
    EXPECT_EQ(o.kind, TickOutcome::Kind::Refused);
    EXPECT_EQ(o.message, "The OpenFOAM case '" + fifo.string() +
                             "' cannot be followed: it is a named pipe (FIFO), not a regular file.");

    // A data file of a followed folder turns into a pipe and back.
    const fs::path data = dir.path() / "forces" / "0" / "force.dat";
    fs::create_directories(data.parent_path());
    const std::string rows = "# Time Fx\n1 2\n2 3\n";
    const auto writeData = [&] { std::ofstream(data, std::ios::binary) << rows; };
    writeData();
    session::CaseFollower follower(dir.path() / "forces");
    EXPECT_EQ(follower.tick(), std::vector<std::string>{"forces/force.dat"});
    fs::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    follower.tick();   // returns: the pipe is not opened for a read that would wait
    EXPECT_EQ(follower.readFile("forces/force.dat").nRows, 0);
    fs::remove(data);
    writeData();
    follower.tick();
    EXPECT_EQ(follower.readFile("forces/force.dat").nRows, 2);
}
