#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "foam/FoamDataSet.h"
#include "foam/FoamFixtures.h"
#include "session/CaseFollower.h"
#include "session/MonitoringSession.h"

namespace fs = std::filesystem;
using namespace korvane::session;
using korvane::model::ReadFile;
using korvane::test::TempDir;
using korvane::test::appendText;
using korvane::test::writeText;
using testing::ElementsAre;
using testing::IsEmpty;

// A file of patches with its header and no rows yet is a data set without values, and is
// followed until its rows name the patches.
TEST(DataSetLayout, AFileOfPatchesWithoutRowsYetIsFollowed)
{
    TempDir dir;
    const fs::path file = dir.path() / "postProcessing" / "yPlus" / "0" / "yPlus.dat";
    writeText(file, "# y+ ()\n# Time        \tpatch\tmin\tmax\taverage\n");
    CaseFollower follower(dir.path());
    follower.tick();
    ASSERT_THAT(follower.dataSetNames(), ElementsAre("yPlus/yPlus.dat"));
    MonitoringSession session(dir.str());
    const auto o = session.analyseReadFile(follower.readFile("yPlus/yPlus.dat"), korvane::model::MonParmValues{});
    EXPECT_EQ(o.kind, TickOutcome::Kind::Refused);
    EXPECT_EQ(o.message, "no values");

    appendText(file, "1\twalls\t0.5\t9\t3\n1\tinlet\t0.1\t2\t1\n2\twalls\t0.6\t8\t3\n");
    EXPECT_THAT(follower.tick(), ElementsAre("yPlus/yPlus.dat inlet", "yPlus/yPlus.dat walls"));
    EXPECT_THAT(follower.dataSetNames(), ElementsAre("yPlus/yPlus.dat inlet", "yPlus/yPlus.dat walls"));
    EXPECT_EQ(follower.readFile("yPlus/yPlus.dat walls").nRows, 2);
    EXPECT_TRUE(follower.isPartOfFile("yPlus/yPlus.dat walls"));

    // A restart that has only written its header adds no data set beside the patches.
    writeText(dir.path() / "postProcessing" / "yPlus" / "5" / "yPlus.dat", "# Time\tpatch\tmin\tmax\taverage\n");
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(), ElementsAre("yPlus/yPlus.dat inlet", "yPlus/yPlus.dat walls"));
}

// A fieldMinMax file writes one row per field and time: one data set per field, its rows the
// times.
TEST(DataSetLayout, AFieldMinMaxFileGivesADataSetPerField)
{
    TempDir dir;
    std::string text = "# Field minima and maxima\n"
                       "# Time\tfield\tmin\tlocation(min)\tprocessor\tmax\tlocation(max)\tprocessor\n";
    for (int t = 1; t <= 3; ++t) {
        const std::string time = std::to_string(t);
        text += time + "\tmag(U)\t0\t(0 0 0)\t0\t" + time + "\t(1 2 3)\t1\n";
        text += time + "\tp\t-" + time + "\t(0 1 0)\t0\t5\t(1 1 1)\t0\n";
    }
    writeText(dir.path() / "postProcessing" / "minMax" / "0" / "fieldMinMax.dat", text);
    CaseFollower follower(dir.path());
    follower.tick();
    ASSERT_THAT(follower.dataSetNames(),
                ElementsAre("minMax/fieldMinMax.dat mag(U)", "minMax/fieldMinMax.dat p"));
    const ReadFile p = follower.readFile("minMax/fieldMinMax.dat p");
    EXPECT_EQ(p.nRows, 3);
    EXPECT_EQ(p.ColTitle[2][0], "min");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(p.RawVal.at(2, r), -r) << r;
    EXPECT_EQ(follower.readFile("minMax/fieldMinMax.dat mag(U)").nRows, 3);
}

// Region folders inside region folders are searched, from the case or from the region folder
// itself; a folder deeper than any layout is named, not passed over in silence.
TEST(DataSetLayout, DataSetsAtAnyDepthBelowPostProcessing)
{
    TempDir dir;
    const fs::path pp = dir.path() / "postProcessing";
    writeText(pp / "box_xmax" / "box_xmin" / "fo" / "0" / "surfaceFieldValue.dat", "# Time areaAverage(p)\n1 2\n2 3\n");
    writeText(pp / "forces" / "0" / "force.dat", "# Time Fx\n1 2\n");
    const std::string nested = "box_xmax/box_xmin/fo/surfaceFieldValue.dat";
    {
        CaseFollower follower(dir.path());
        follower.tick();
        EXPECT_THAT(follower.dataSetNames(), ElementsAre(nested, "forces/force.dat"));
        EXPECT_THAT(follower.takeNotes(), IsEmpty());
    }
    for (const fs::path &given : {pp / "box_xmax", pp / "box_xmax" / "box_xmin"}) {
        CaseFollower follower(given);
        follower.tick();
        EXPECT_THAT(follower.dataSetNames(), ElementsAre(nested)) << given;
        EXPECT_EQ(follower.readFile(nested).nRows, 2);
    }

    fs::path deep = pp;
    for (int k = 1; k <= 9; ++k)
        deep /= "d" + std::to_string(k);
    writeText(deep / "fo" / "0" / "x.dat", "# Time a\n1 2\n");
    CaseFollower follower(dir.path());
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(), ElementsAre(nested, "forces/force.dat"));
    const auto notes = follower.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], (pp / "d1/d2/d3/d4/d5/d6/d7/d8/d9").string() +
                            ": more than 8 folders below postProcessing; not searched");
    follower.tick();
    EXPECT_THAT(follower.takeNotes(), IsEmpty());   // said once
}
