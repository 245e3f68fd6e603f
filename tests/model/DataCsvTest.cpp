// The data as read as csv: names made safe for files, fields quoted where they must be, missing
// values empty and numbers that read back exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "model/DataCsv.h"

using namespace korvane::model;

// Each case pairs a set name with the file name it must give: slashes, colons and spaces turn into
// underscores, a leading dot is replaced so the name is not hidden, and a name of 300 characters
// is cut to 200 before the suffix; in the path case only the first dot changes, so no folder part
// is left.
TEST(DataCsv, FileNamesHoldNoFolderAndNoHiddenName)
{
    const struct {
        std::string set, file;
    } cases[] = {
        {"log.simpleFoam: residuals", "log.simpleFoam_residuals.csv"},
        {"log.chtMultiRegionFoam: bottomWater residuals", "log.chtMultiRegionFoam_bottomWater_residuals.csv"},
        {"forceCoeffs1/coefficient.dat", "forceCoeffs1_coefficient.dat.csv"},
        {"yPlus1/yPlus.dat walls", "yPlus1_yPlus.dat_walls.csv"},
        {"../../etc/passwd", "_._.._etc_passwd.csv"},
        {".hidden", "_hidden.csv"},
        {"", "_.csv"},
        {"Überdruck/p", "_berdruck_p.csv"},
        {std::string(300, 'a'), std::string(200, 'a') + ".csv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dataCsvFileName(c.set), c.file) << c.set;
}

TEST(DataCsv, MissingValuesAreEmptyAndNumbersReadBackExactly)
{
    ReadFile f;
    f.nCols = 3;
    f.nRows = 2;
    // Titles are indexed from 1, so four entries serve three columns; RawVal.at takes column
    // first, then row, both from 1.
    f.ColTitle.resize(4);
    f.ColTitle[1][0] = "Time";
    f.ColTitle[2][0] = "U,x";
    f.ColTitle[3][0] = "say \"p\"";
    f.RawVal.recreate(3, 2);
    const double third = 1.0 / 3;
    f.RawVal.at(1, 1) = 1e-7;
    f.RawVal.at(2, 1) = third;
    f.RawVal.at(3, 1) = std::numeric_limits<double>::quiet_NaN();
    f.RawVal.at(1, 2) = 2;
    f.RawVal.at(2, 2) = std::numeric_limits<double>::quiet_NaN();
    f.RawVal.at(3, 2) = -1e300;
    // The expected text quotes the title holding a comma, doubles each inner quote, leaves a NaN
    // field empty (here the last field of row 1 and the middle of row 2), and writes 1e-7 as
    // "1e-07" and -1e300 as "-1e+300".
    const std::string text = dataCsv(f);
    EXPECT_EQ(text, "Time,\"U,x\",\"say \"\"p\"\"\"\n1e-07,0.3333333333333333,\n2,,-1e+300\n");
    double back = 0;
    const std::string field = "0.3333333333333333";
    // Parsing the written field for one third gives back the same double, so 16 digits are enough
    // here.
    std::from_chars(field.data(), field.data() + field.size(), back);
    EXPECT_EQ(back, third);
}
