/*
 * Checks readMonitoredFile, which reads a CSV file into a DataSet: the column values, the line and
 * row counts, the file and base names, the kind taken from the header, and the file date. A
 * refused file (unrecognised, empty, missing, a folder or too large for the memory limit) returns
 * a status and a reason and leaves the DataSet holding the file read before. The helpers rewrite
 * one text with each kind of line end and copy a column out of RawVal, including its element
 * before the first row, which is 0 in every case here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/Locale.h"
#include "csv/MonitoredFile.h"
#include "support/TempDir.h"

using namespace korvane;
using namespace korvane::csv;
using namespace korvane::model;
using korvane::test::TempDir;
using Status = MonitoredFileRead::Status;

namespace {

// Puts the given end in place of each '\n', so the same content can be tried with LF, CRLF and CR.
std::string withLineEnds(const std::string &lfText, const std::string &end)
{
    std::string out;
    for (char c : lfText)
        out += c == '\n' ? end : std::string(1, c);
    return out;
}

std::vector<double> column(const DataSet &d, int32_t c)
{
    // The column starts before row 1, so the vector has nRows + 1 values: 6 for 5 rows.
    const auto values = d.RawVal.column(c);
    return {values.begin(), values.end()};
}

} // namespace

TEST(MonitoredFile, ReadsTheSameWhateverTheLineEnds)
{
    ScopedSeparators comma(",", ".");   // the file's "." is read as the decimal point anyway
    const std::string lf = "Time (s),Ux,p\n0.1,1.5,-2\n0.2,1.25\n0.3,x,1e3\n\n0.5,,7.5\n";
    TempDir dir;
    for (const char *end : {"\n", "\r\n", "\r"}) {
        for (bool lastEnd : {true, false}) {
            std::string text = withLineEnds(lf, end);
            // Drops the last line end, to check that a final line without one is still read.
            if (!lastEnd)
                text.resize(text.size() - std::string(end).size());
            const std::string path = dir.write("forces.csv", text);
            DataSet d;
            const MonitoredFileRead r = readMonitoredFile(d, path);
            ASSERT_EQ(r.status, Status::Read);
            // lines counts the header and the empty line (6), while rows are the 5 lines after the
            // header, the empty one taking the values of the row before.
            EXPECT_EQ(r.lines, 6);
            EXPECT_EQ(d.nRows, 5);
            EXPECT_EQ(d.nRowsRead, 5);
            EXPECT_EQ(d.nCols, 3);
            // The kind comes from the header: "resid" here, and "coeff" for the force-coefficient
            // header below.
            EXPECT_EQ(d.sCSVkind, "resid");
            EXPECT_EQ(d.sCSVfile, "forces.csv");
            EXPECT_EQ(d.sCSVbase, "forces");
            // Short lines, empty fields and fields that are no number are missing values: they
            // carry the value of the row before (the empty line too), never a 0 that drags the
            // trend.
            EXPECT_EQ(column(d, 1), (std::vector<double>{0, 0.1, 0.2, 0.3, 0.3, 0.5}));
            EXPECT_EQ(column(d, 2), (std::vector<double>{0, 1.5, 1.25, 1.25, 1.25, 1.25}));
            EXPECT_EQ(column(d, 3), (std::vector<double>{0, -2, -2, 1000, 1000, 7.5}));
        }
    }
    // A column without a number in its first rows starts at its first number; one without any
    // number at all is 0.
    const std::string path = dir.write("late.csv", "Time (s),a,b\n1,x,\n2,,\n3,5,\n4,6,N/A\n");
    DataSet d;
    ASSERT_EQ(readMonitoredFile(d, path).status, Status::Read);
    EXPECT_EQ(column(d, 2), (std::vector<double>{0, 5, 5, 5, 6}));
    EXPECT_EQ(column(d, 3), (std::vector<double>{0, 0, 0, 0, 0}));
}

TEST(MonitoredFile, HeaderOnlyGivesNoRows)
{
    TempDir dir;
    DataSet d;
    ASSERT_EQ(readMonitoredFile(d, dir.write("h.csv", "Time (s),FORCE_COEFFICIENT_CD,CL\r\n")).status,
              Status::Read);
    EXPECT_EQ(d.sCSVkind, "coeff");
    EXPECT_EQ(d.nRows, 0);
    EXPECT_EQ(d.RawVal.rows(), 0);
    EXPECT_EQ(d.RawVal.cols(), 3);
}

TEST(MonitoredFile, RefusedFilesLeaveTheDataSetAlone)
{
    TempDir dir;
    DataSet d;
    // A good file is read first, so each refusal can be seen to leave its values in place.
    ASSERT_EQ(readMonitoredFile(d, dir.write("good.csv", "Time (s),Ux\n1,2\n2,3\n")).status,
              Status::Read);
    const struct {
        const char *name, *content;
        Status status;
    } cases[] = {
        {"wall.csv", "yPlus,Area\n1,2\n", Status::NotRecognised},
        {"iter.csv", "Iteration,Ux\n1,2\n", Status::NotRecognised},
        {"blank.csv", "\r\n1,2\r\n", Status::NotRecognised},
        {"empty.csv", "", Status::Empty},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readMonitoredFile(d, dir.write(c.name, c.content)).status, c.status) << c.name;
        EXPECT_EQ(d.sCSVfile, "good.csv");
        EXPECT_EQ(d.nRows, 2);
        EXPECT_EQ(d.nCols, 2);
        EXPECT_EQ(column(d, 2), (std::vector<double>{0, 2, 3}));
    }
    const MonitoredFileRead missing = readMonitoredFile(d, (dir.path() / "gone.csv").string());
    EXPECT_EQ(missing.status, Status::CannotOpen);
    EXPECT_FALSE(missing.reason.empty());
    EXPECT_EQ(readMonitoredFile(d, dir.str()).status, Status::CannotOpen);   // a folder
    EXPECT_EQ(d.sCSVfile, "good.csv");

    // Over the memory limit: 3 fields x 2 rows take (3 + 1) x (2 + 1) x 50 bytes.
    EXPECT_EQ(analysisMemory(3, 2), 600u);
    // With a limit of 599 bytes the 600 bytes needed are refused, while a limit of 600 reads the
    // same file, so the limit itself is allowed; the message shows both figures as 1 MB.
    const auto wide = readMonitoredFile(d, dir.write("wide.csv", "Time (s),a,b\n1,2,3\n4,5,6\n"), 599);
    EXPECT_EQ(wide.status, Status::TooLarge);
    EXPECT_EQ(wide.reason, "it has 3 fields by 2 rows, and its analysis would need 1 MB of memory "
                           "(more than the 1 MB Korvane allows itself, half of this machine's "
                           "memory)");
    EXPECT_EQ(d.sCSVfile, "good.csv");
    EXPECT_EQ(readMonitoredFile(d, dir.str() + "/wide.csv", 600).status, Status::Read);
}

TEST(MonitoredFile, DateIsTheFileModificationTime)
{
    TempDir dir;
    const std::string a = dir.write("a.csv", "Time (s),Ux\n1,2\n");
    const std::string b = dir.write("b.csv", "Time (s),Ux\n1,2\n");
    const auto when = std::filesystem::last_write_time(a);
    // b is dated ten minutes before a; dCSVdate counts days, so the difference is 10 / 1440 within
    // one second.
    std::filesystem::last_write_time(b, when - std::chrono::minutes(10));
    DataSet da, db;
    readMonitoredFile(da, a);
    readMonitoredFile(db, b);
    EXPECT_GT(da.dCSVdate, 40000);   // after 2009
    EXPECT_NEAR(da.dCSVdate - db.dCSVdate, 10.0 / 1440, 1.0 / 86400);
}
