// Korvane's y+ of a case against OpenFOAM's own figures, on a case the real solver has just run
// (airFoil2D, written binary so that the field holds the solver's values to the last bit):
// face count and area from the surfaceFieldValue header, min, max and face average from
// yPlus.dat, area average from areaAverage(yPlus). Then the same case decomposed, compressed and
// converted to ascii. Needs Debian's OpenFOAM and scripts/openfoam-case.sh; skipped without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../foam/YPlusOracles.h"
#include "foam/CaseWallFaces.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using korvane::foam::CaseWallFaces;

namespace {

std::string quoted(const std::string &s) { return "'" + s + "'"; }

fs::path caseScript()
{
    if (const char *s = std::getenv("KORVANE_OPENFOAM_CASE_SCRIPT"))
        return s;
    return fs::path(KORVANE_SOURCE_DIR) / "scripts" / "openfoam-case.sh";
}

class YPlusOpenFoamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(caseScript()) || !fs::exists("/usr/share/openfoam/etc/bashrc")) {
            skip_ = "OpenFOAM or scripts/openfoam-case.sh is not installed";
            return;
        }
        dir_ = new korvane::test::TempDir;
        const fs::path c = dir_->path() / "airFoil2D";
        const std::string script = "bash " + quoted(caseScript().string());
        ok_ = run(script + " --prepare-only incompressible/simpleFoam/airFoil2D " + quoted(c.string())) &&
              run("sed -i 's/^writeFormat .*/writeFormat binary;/' " + quoted((c / "system" / "controlDict").string())) &&
              run(script + " --run " + quoted(c.string()));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        if (!skip_.empty())
            GTEST_SKIP() << skip_;
        ASSERT_TRUE(ok_) << "the solver run failed; see the logs in the case";
    }

    static bool run(const std::string &command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }
    static fs::path casePath() { return dir_->path() / "airFoil2D"; }

    // A copy of the run case, with `steps` (OpenFOAM utilities) run in it.
    static fs::path variant(const std::string &name, const std::vector<std::string> &steps)
    {
        const fs::path to = dir_->path() / name / "airFoil2D";
        fs::create_directories(to.parent_path());
        fs::copy(casePath(), to, fs::copy_options::recursive);
        for (const auto &step : steps)
            EXPECT_TRUE(run("bash " + quoted(caseScript().string()) + " --run " + quoted(to.string()) + " " + step))
                << step;
        return to;
    }

    static korvane::test::YPlusOracle oracle(const std::string &time)
    {
        const fs::path pp = casePath() / "postProcessing";
        return korvane::test::readYPlusOracle(pp / "yPlus1" / "0" / "yPlus.dat",
                                              pp / "areaAverageYPlus" / "0" / "surfaceFieldValue.dat", time, "walls");
    }

    static void setControl(const fs::path &c, const std::string &key, const std::string &value)
    {
        run("sed -i 's/^" + key + " .*/" + key + " " + value + ";/' " + quoted((c / "system" / "controlDict").string()));
    }

    static inline korvane::test::TempDir *dir_ = nullptr;
    static inline bool ok_ = false;
    static inline std::string skip_;
};

} // namespace

TEST_F(YPlusOpenFoamTest, BinaryCaseAsTheSolverWroteIt)
{
    const auto faces = CaseWallFaces::read(casePath().string(), "latest", {});
    EXPECT_EQ(faces.patches, std::vector<std::string>{"walls"});
    korvane::test::expectOracle(faces, oracle(faces.time), true, "binary");
    // Every written time, not only the last.
    for (const auto &time : CaseWallFaces::yPlusTimes(casePath().string()))
        korvane::test::expectOracle(CaseWallFaces::read(casePath().string(), time, {}), oracle(time), true,
                                    "binary at " + time);
}

TEST_F(YPlusOpenFoamTest, DecomposedCompressedAndAscii)
{
    const std::string latest = *CaseWallFaces::latestYPlusTime(casePath().string());
    const auto expected = oracle(latest);

    std::ofstream(casePath() / "system" / "decomposeParDict")
        << "FoamFile { version 2.0; format ascii; class dictionary; object decomposeParDict; }\n"
           "numberOfSubdomains 3;\nmethod simple;\ncoeffs { n (3 1 1); }\n";
    const fs::path decomposed = variant("decomposed", {"decomposePar -time " + latest});
    // Only the processors' field: the case's own would be read first.
    fs::remove_all(decomposed / latest);
    const auto d = CaseWallFaces::read(decomposed.string(), "latest", {});
    EXPECT_EQ(d.processors, 3);
    korvane::test::expectOracle(d, expected, true, "decomposed");

    const fs::path compressed = dir_->path() / "compressed" / "airFoil2D";
    {
        const fs::path c = variant("compressed", {});
        // OpenFOAM compresses ascii files only: the compressed case is ascii.
        setControl(c, "writeFormat", "ascii");
        setControl(c, "writeCompression", "on");
        EXPECT_TRUE(run("bash " + quoted(caseScript().string()) + " --run " + quoted(c.string()) +
                        " foamFormatConvert -time " + latest));
    }
    EXPECT_TRUE(fs::exists(compressed / latest / "yPlus.gz"));
    EXPECT_TRUE(fs::exists(compressed / "constant" / "polyMesh" / "faces.gz"));
    korvane::test::expectOracle(CaseWallFaces::read(compressed.string(), "latest", {}), expected, false, "compressed");

    const fs::path ascii = dir_->path() / "ascii" / "airFoil2D";
    {
        const fs::path c = variant("ascii", {});
        setControl(c, "writeFormat", "ascii");
        EXPECT_TRUE(run("bash " + quoted(caseScript().string()) + " --run " + quoted(c.string()) +
                        " foamFormatConvert -time " + latest));
    }
    korvane::test::expectOracle(CaseWallFaces::read(ascii.string(), "latest", {}), expected, false, "ascii");
}
