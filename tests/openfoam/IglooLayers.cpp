// The layer table of a real snappyHexMesh run: the iglooWithFridges tutorial (blockMesh and
// snappyHexMesh with layers on three patches, seconds on two cores), read by korvane-cli layers
// and checked against the table's own rows.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "openfoam/OpenFoamCase.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane::test;

namespace {

struct Row {
    std::string patch;
    long faces = 0;
    double layers = 0;
};

// The rows of the last table of achieved layers ("patch faces layers overall thickness").
std::vector<Row> achievedLayers(const std::string &log)
{
    const std::size_t table = log.rfind("layers   overall thickness");
    if (table == std::string::npos)
        return {};
    std::istringstream in(log.substr(table));
    std::string line;
    for (int skip = 0; skip < 3; ++skip)   // the title, the units and the dashes
        std::getline(in, line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Row r;
        if (!(words >> r.patch >> r.faces >> r.layers))
            break;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(IglooLayers, TheWeightedAverageIsThatOfTheTablesRows)
{
    TempDir dir;
    const fs::path caseDir = dir.path() / "igloo";
    makeCase("heatTransfer/buoyantBoussinesqSimpleFoam/iglooWithFridges", caseDir,
             {"--mesh-only", "--no-functions"});
    const fs::path log = caseDir / "log.snappyHexMesh";
    const std::vector<Row> rows = achievedLayers(readText(log));
    ASSERT_EQ(rows.size(), 3u) << readText(log);
    long faces = 0;
    double layerFaces = 0, most = 0;
    for (const Row &r : rows) {
        faces += r.faces;
        layerFaces += static_cast<double>(r.faces) * r.layers;
        most = std::max(most, r.layers);
    }
    const double average = layerFaces / static_cast<double>(faces);
    // Some faces did not get every layer: the average is no whole number.
    EXPECT_GT(most - average, 0.1);

    TempDir out;
    const CliResult r = runCli("layers " + quoted(log.string()) + " --out " + quoted(out.str()));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::smatch m;
    const std::regex line("Weighted Average Layers per Face = ([0-9.]+) out of ([0-9]+) perfect layers over ([0-9]+) faces");
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
    EXPECT_NEAR(std::stod(m[1]), average, 0.005 + 1e-9) << r.out;
    EXPECT_EQ(std::stol(m[2]), static_cast<long>(std::ceil(most))) << r.out;
    EXPECT_EQ(std::stol(m[3]), faces) << r.out;
    EXPECT_FALSE(fs::is_empty(out.path()));   // the report was saved
}
