#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "foam/CaseWallFaces.h"
#include "foam/YPlusOracles.h"

// airFoil2D as simpleFoam left it after 313 iterations, every file compressed as OpenFOAM
// writes it with writeCompression on, with what its own function objects wrote of the walls.
TEST(RealCaseYPlus, AirFoil2DMatchesOpenFoamsOwnSummaries)
{
    const std::filesystem::path dir = std::filesystem::path(KORVANE_TEST_DATA) / "foam" / "yplus" / "airFoil2D";
    const auto faces = korvane::foam::CaseWallFaces::read(dir.string(), "latest", {});
    EXPECT_EQ(faces.time, "313");
    EXPECT_EQ(faces.patches, std::vector<std::string>{"walls"});
    const auto oracle = korvane::test::readYPlusOracle(dir / "postProcessing" / "yPlus.dat",
                                                       dir / "postProcessing" / "surfaceFieldValue.dat",
                                                       "313", "walls");
    // The compressed files are ascii, written to 6 digits.
    korvane::test::expectOracle(faces, oracle, false, "airFoil2D");
    // Faces and area come from the mesh, which loses nothing that shows in 7 digits here.
    EXPECT_EQ(korvane::test::foamNumber(std::accumulate(faces.areas.begin(), faces.areas.end(), 0.0)), oracle.area);
}
