/*
 * Builds small cases on disk with SlabCase inside a TempDir and reads their wall faces through
 * CaseWallFaces::read. Each result is checked against a csv of the same faces, or against the text
 * of the FoamReadError it throws. Most tests write a good case, then alter, remove or add one file
 * or folder. They then compare the WallFaces fields (patches, time, processors, ys, areas) or
 * match a message fragment captured by messageOf. The last tests cover the naming helpers of
 * computeCaseYPlus and YPlusFieldReader on its own. Each test owns its TempDir, so no files pass
 * from one test to the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foam/CaseWallFaces.h"
#include "foam/CaseYPlus.h"
#include "foam/FoamInput.h"
#include "foam/YPlusFieldReader.h"
#include "support/SlabCase.h"
#include "support/TempDir.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

namespace fs = std::filesystem;
using namespace korvane::foam;
using korvane::test::SlabCase;
using korvane::test::TempDir;
using korvane::yplus::PoiSet;

namespace {

// One set used by both the case path and the csv path, so the band counts and band areas of the
// two can be compared element for element.
const PoiSet kPois{0.1f, 1, 8, 20, 30, 300};

// Returns the text of the FoamReadError that read throws for these arguments, so tests can match
// fragments with contains. Any other exception type is not caught and fails the test. An empty
// patch list gives the wall-typed patches, as the first test shows.
std::string messageOf(const std::string &caseDir, const std::string &time = "",
                      const std::vector<std::string> &patches = {})
{
    try {
        CaseWallFaces::read(caseDir, time, patches);
    } catch (const FoamReadError &e) {
        return e.what();
    }
    // This marker holds none of the fragments the tests look for, so a read that unexpectedly
    // succeeds fails the contains check and shows the marker in the failure text.
    return "(no error)";
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

} // namespace

// Every form of the files gives the faces of the csv that ParaView would export, and the same
// figures to the last bit.
TEST(CaseWallFaces, EveryFileFormGivesTheFiguresOfTheSameFacesInACsv)
{
    // Eight combinations: ascii or binary, faceList or faceCompactList, plain or gzip. Each gets
    // its own TempDir, so one form's files never feed another form's read.
    for (const bool binary : {false, true})
        for (const bool compact : {false, true})
            for (const bool gzip : {false, true}) {
                // A label added to every expectation so that a failure names its form, e.g.
                // "binary faceCompactList gz".
                const std::string what = std::string(binary ? "binary" : "ascii") +
                                         (compact ? " faceCompactList" : " faceList") + (gzip ? " gz" : "");
                TempDir dir;
                SlabCase slab;
                slab.binary = binary;
                slab.compact = compact;
                slab.gzip = gzip;
                slab.write(dir.path() / "slab");
                // "latest" picks the time folder read here; SlabCase writes its field at time 100,
                // as the expectation on time below shows.
                const WallFaces faces = CaseWallFaces::read((dir.path() / "slab").string(), "latest", {});
                EXPECT_EQ(faces.caseName, "slab") << what;
                EXPECT_EQ(faces.time, "100") << what;
                EXPECT_EQ(faces.patches, (std::vector<std::string>{"bottom", "sides"})) << what;
                // 12 faces on bottom plus 14 on sides; top, whose type is patch, is not a wall and
                // is left out.
                ASSERT_EQ(faces.ys.size(), std::size_t(12 + 14)) << what;

                // The same statistics are computed from raw arrays read out of the mesh, and from
                // the csv that SlabCase::csv writes. Every figure is compared with EXPECT_EQ and
                // no tolerance, so the y and area values read from the mesh files must equal those
                // in the csv exactly.
                const auto fromCase =
                    korvane::yplus::computeYPlusFaces(faces.ys.data(), faces.areas.data(), faces.ys.size(), kPois);
                const auto fromCsv = korvane::yplus::computeYPlus(dir.write("slab.csv", slab.csv()), kPois);
                ASSERT_EQ(fromCase.outcome, korvane::yplus::YPlusRun::Outcome::Ok) << what;
                ASSERT_EQ(fromCsv.outcome, korvane::yplus::YPlusRun::Outcome::Ok) << what;
                EXPECT_EQ(fromCase.stats.n, fromCsv.stats.n) << what;
                EXPECT_EQ(fromCase.stats.sumA, fromCsv.stats.sumA) << what;
                EXPECT_EQ(fromCase.stats.sumYA, fromCsv.stats.sumYA) << what;
                EXPECT_EQ(fromCase.stats.BandCount, fromCsv.stats.BandCount) << what;
                EXPECT_EQ(fromCase.stats.BandArea, fromCsv.stats.BandArea) << what;
                EXPECT_EQ(fromCase.stats.minY, fromCsv.stats.minY) << what;
                EXPECT_EQ(fromCase.stats.maxY, fromCsv.stats.maxY) << what;
            }
}

TEST(CaseWallFaces, PatchesByNameOrGroupAndTheirOrder)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path());
    const std::string c = dir.str();
    EXPECT_EQ(CaseWallFaces::read(c, "", {"top"}).ys.size(), 12u);   // a plain patch, named
    EXPECT_EQ(CaseWallFaces::read(c, "", {"sides"}).ys.size(), 14u);
    // "wall" is matched as a group: it yields the two wall-typed patches, while top, of type
    // patch, is left out.
    EXPECT_EQ(CaseWallFaces::read(c, "", {"wall"}).patches, (std::vector<std::string>{"bottom", "sides"}));
    // The mesh's order, whatever the order named.
    EXPECT_EQ(CaseWallFaces::read(c, "", {"sides", "bottom"}).patches,
              (std::vector<std::string>{"bottom", "sides"}));
    // An unknown name is refused with a message that lists every patch with its type, in mesh
    // order.
    const std::string unknown = messageOf(c, "", {"wing"});
    EXPECT_TRUE(contains(unknown, "has no patch or group 'wing'")) << unknown;
    EXPECT_TRUE(contains(unknown, "bottom (wall), top (patch), sides (wall)")) << unknown;
}

TEST(CaseWallFaces, TimesLatestAndChosen)
{
    TempDir dir;
    SlabCase slab;
    // Four time folders, each with yPlus equal to its time plus one, so the first value read tells
    // which folder was used: time 100 gives 101, and time 50 gives 51.
    for (const std::string t : {"0", "50", "100", "1e-05"}) {
        slab.time = t;
        slab.yPlus = [t](const std::string &, int64_t) { return std::stod(t) + 1; };
        slab.write(dir.path());
    }
    fs::create_directories(dir.path() / "200");   // a time without yPlus
    // A folder whose name is not a number is not a time and must not appear in the list.
    fs::create_directories(dir.path() / "notATime" );
    // The times are sorted by numeric value, not by name, so 1e-05 falls between 0 and 50. 200 is
    // left out because it has no yPlus.
    EXPECT_EQ(CaseWallFaces::yPlusTimes(dir.str()), (std::vector<std::string>{"0", "1e-05", "50", "100"}));
    EXPECT_EQ(CaseWallFaces::read(dir.str(), "latest", {}).ys.front(), 101);
    EXPECT_EQ(CaseWallFaces::read(dir.str(), "50", {}).ys.front(), 51);
    // A chosen time that exists but lacks yPlus is an error, not a fall back to another time.
    EXPECT_TRUE(contains(messageOf(dir.str(), "200"), "has no yPlus field at time 200"));
    EXPECT_TRUE(contains(messageOf(dir.str(), "abc"), "is not a number"));
}

TEST(CaseWallFaces, NoYPlusFieldSaysHowToWriteOne)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path() / "pitzDaily");
    fs::remove(dir.path() / "pitzDaily" / "100" / "yPlus");
    // The whole message is checked. The case is named by its folder, and the two sentences are
    // joined by \r\n. With no controlDict, the suggested command uses simpleFoam.
    EXPECT_EQ(messageOf((dir.path() / "pitzDaily").string()),
              "The case 'pitzDaily' has no yPlus field in any time folder.\r\n"
              "To write one, run `simpleFoam -postProcess -func yPlus -latestTime` in the case, or add "
              "the yPlus function object with writeControl writeTime.");
    // The solver the case names.
    fs::create_directories(dir.path() / "pitzDaily" / "system");
    // A controlDict naming pimpleFoam as its application changes the suggested command, so the
    // solver is taken from the case itself.
    std::ofstream(dir.path() / "pitzDaily" / "system" / "controlDict")
        << "FoamFile { format ascii; class dictionary; }\napplication     pimpleFoam;\nendTime 1;\n";
    EXPECT_TRUE(contains(messageOf((dir.path() / "pitzDaily").string()), "run `pimpleFoam -postProcess"));
}

TEST(CaseWallFaces, DecomposedCasesSumEveryProcessor)
{
    TempDir dir;
    SlabCase a, b;
    b.nx = 2;
    // processor1 is narrower (nx 2, which gives 16 faces) and its values start at 1000, so its
    // first face stands out in the joined list.
    b.yPlus = [](const std::string &, int64_t i) { return 1000.0 + static_cast<double>(i); };
    a.write(dir.path() / "processor0");
    b.write(dir.path() / "processor1");
    a.write(dir.path() / "processor10");   // numbered, not sorted by name
    fs::create_directories(dir.path() / "constant");
    const WallFaces faces = CaseWallFaces::read(dir.str(), "", {});
    // processors counts the processor folders that were read; 0 later means the undecomposed case
    // was used instead.
    EXPECT_EQ(faces.processors, 3);
    // 26 faces each from processor0 and processor10, and 16 from processor1, joined in numeric
    // folder order.
    ASSERT_EQ(faces.ys.size(), 26u + 16u + 26u);
    EXPECT_EQ(faces.ys[26], 1000.0);   // processor1 follows processor0
    EXPECT_EQ(faces.patches, (std::vector<std::string>{"bottom", "sides"}));

    // The case's own field, when it has one, is read instead.
    SlabCase whole;
    whole.yPlus = [](const std::string &, int64_t) { return 5.0; };
    whole.write(dir.path());
    // Once the top level has its own mesh and yPlus, processors drops to 0 and the processor
    // folders are not read.
    EXPECT_EQ(CaseWallFaces::read(dir.str(), "", {}).processors, 0);
}

TEST(CaseWallFaces, CollatedCasesAndFoldersWithoutAMeshAreRefused)
{
    TempDir dir;
    // A processorsN folder marks the collated form, which is refused with that folder named in the
    // message.
    fs::create_directories(dir.path() / "processors4" / "constant");
    EXPECT_TRUE(contains(messageOf(dir.str()), "collated form (processors4)"));
    fs::create_directories(dir.path() / "empty");
    EXPECT_TRUE(contains(messageOf((dir.path() / "empty").string()), "holds no OpenFOAM mesh"));
    // isCase agrees with read: a folder with no mesh is not a case.
    EXPECT_FALSE(CaseWallFaces::isCase((dir.path() / "empty").string()));
}

TEST(CaseWallFaces, MovingMeshPointsComeFromTheTimeFolder)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path());
    // A copy of the same case with dx doubled, written to another folder, only to supply a points
    // file for time 100.
    SlabCase moved = slab;
    moved.dx = 1.0;   // the points at time 100 are twice as far apart in x
    moved.write(dir.path() / "tmp");
    fs::create_directories(dir.path() / "100" / "polyMesh");
    // Points in 100/polyMesh take the place of constant/polyMesh for that time. Faces and boundary
    // still come from constant, since only points is copied.
    fs::copy_file(dir.path() / "tmp" / "constant" / "polyMesh" / "points", dir.path() / "100" / "polyMesh" / "points");
    const WallFaces faces = CaseWallFaces::read(dir.str(), "", {"bottom"});
    // 1.0 * 0.25 is the area of a bottom face with the moved spacing; the points in constant would
    // give half of that.
    EXPECT_EQ(faces.areas.front(), 1.0 * 0.25);
}

TEST(CaseWallFaces, DamagedFilesNameTheFile)
{
    struct Case {
        std::string what, file, text;
    };
    // Each entry overwrites one file of a good case with damaged text. Whatever else the error
    // says, it must name that file.
    const std::vector<Case> cases = {
        {"boundary beyond the faces", "constant/polyMesh/boundary",
         "1(bottom { type wall; nFaces 5; startFace 1000; })"},
        {"patch without startFace", "constant/polyMesh/boundary", "1(bottom { type wall; nFaces 5; })"},
        {"patch ending beyond the largest face label", "constant/polyMesh/boundary",
         "1(bottom { type wall; nFaces 9223372036854775807; startFace 1; })"},
        {"faces using points beyond the points", "constant/polyMesh/points", "2((0 0 0) (1 0 0))"},
        {"faces cut short", "constant/polyMesh/faces", "100(4(0 1 2 3)"},
        {"too few values", "100/yPlus",
         "boundaryField { bottom { type calculated; value nonuniform List<scalar> 2(1 2); } "
         "sides { value uniform 1; } }"},
        {"a patch without values", "100/yPlus", "boundaryField { bottom { type calculated; } sides { value uniform 1; } }"},
        {"vectors, not scalars", "100/yPlus",
         "boundaryField { bottom { value nonuniform List<vector> 1((1 2 3)); } }"},
        {"no boundaryField", "100/yPlus", "internalField uniform 0;"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        SlabCase slab;
        slab.write(dir.path());
        // trunc drops the file's old contents, so only the damaged text remains.
        std::ofstream(dir.path() / c.file, std::ios::trunc) << c.text;
        const std::string message = messageOf(dir.str());
        // Only the base name is required (e.g. boundary or yPlus), so the message may give the
        // path in any form.
        EXPECT_TRUE(contains(message, fs::path(c.file).filename().string())) << c.what << ": " << message;
    }
}

TEST(CaseYPlus, NamesReportAndMessages)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path() / "slab");
    const CaseYPlusRun r = computeCaseYPlus((dir.path() / "slab").string(), "", {}, kPois);
    // An empty message means the run succeeded and r.faces is filled.
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(caseSourceName(r.faces), "slab time 100 (bottom sides)");
    // The report name joins the case, the time and the given average text with underscores.
    EXPECT_EQ(caseReportFileName(r.faces, "34.5"), "slab_100_yPlusAve_34.5.txt");
    EXPECT_EQ(casePictureFileName(r.faces), "slab_100-yplus.png");
    // The report folder is the canonical parent of the case folder, with or without a trailing
    // slash.
    EXPECT_EQ(caseReportFolder((dir.path() / "slab").string()), fs::weakly_canonical(dir.path()).string());
    EXPECT_EQ(caseReportFolder((dir.path() / "slab").string() + "/"), fs::weakly_canonical(dir.path()).string());

    // Faces of no area.
    SlabCase flat;
    // dz 0 gives the side faces no area. computeCaseYPlus reports this in message rather than
    // throwing.
    flat.dz = 0;
    flat.write(dir.path() / "flat");
    const CaseYPlusRun zero = computeCaseYPlus((dir.path() / "flat").string(), "", {"sides"}, kPois);
    EXPECT_TRUE(contains(zero.message, "add up to an area of 0")) << zero.message;
}

TEST(YPlusFieldReader, UniformNonuniformAndEmptyValues)
{
    TempDir dir;
    const std::string path = dir.write("yPlus", "FoamFile { format ascii; class volScalarField; }\n"
                                                "internalField nonuniform List<scalar> 3(1 2 3);\n"
                                                "boundaryField\n{\n"
                                                "    a { type calculated; value uniform 2.5; }\n"
                                                "    b { type calculated; value nonuniform 0(); }\n"
                                                "    c { type calculated; value nonuniform List<scalar> 2(7 8); }\n"
                                                "    \"(d|e)\" { type empty; }\n}\n");
    // Sizes are passed per patch, and the result follows the order of this list (c, a, b), not the
    // file's order. A uniform value is repeated to its patch size (2.5 three times), and
    // nonuniform 0() gives an empty list. Patches not asked for, like the quoted pattern entry,
    // are ignored.
    const auto values = YPlusFieldReader::read(path, {{"c", 2}, {"a", 3}, {"b", 0}});
    EXPECT_EQ(values, (std::vector<std::vector<double>>{{7, 8}, {2.5, 2.5, 2.5}, {}}));
}

TEST(CaseWallFaces, APipeInPlaceOfAMeshFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path());
    const fs::path points = dir.path() / "constant" / "polyMesh" / "points";
    fs::remove(points);
    // A FIFO in place of points would block an open for reading until a writer appeared. The read
    // must see it is not a regular file and fail at once.
    ASSERT_EQ(mkfifo(points.c_str(), 0600), 0);
    const std::string message = messageOf(dir.str());
    EXPECT_TRUE(contains(message, "points': it is not a regular file")) << message;
}
