// An OpenFOAM case written from the input, then its y+ read as `korvane-cli yplus CASE` reads it:
// it must give a histogram or a message, never more.
//
// Byte 1 chooses the layout: which files are gzipped (bits 0-3: points, faces, boundary, yPlus),
// where they lie (bits 4-5: the case's own constant/polyMesh, one processor folder, two processor
// folders, or the case's own with the points of a moving mesh in the time folder), whether the
// latest time is read or time 100 is named (bit 6), and whether the mesh changed at that time
// (bit 7: faces and boundary in the time folder, too). Byte 2 chooses a FoamFile header put before each file (two bits a
// file: none, so the file's own bytes are all there is, ascii, binary with 32-bit labels, binary
// with 64-bit labels and 32-bit scalars). Byte 3 chooses the faces' class in such a header
// (faceList or faceCompactList) and the patches named (none, so the walls, "bottom", the group
// "wall", a patch that is not there). The rest is split at "%%%" into points, faces, boundary,
// yPlus and system/controlDict.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "foam/CaseYPlus.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

const fs::path &scratch()
{
    static const fs::path folder = [] {
        // In memory where the system has a memory file system: a case is written for every input.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "korvane-fuzz-case-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return fs::path(pattern);
    }();
    return folder;
}

void writeFile(const fs::path &file, const std::string &bytes, bool gzip)
{
    fs::create_directories(file.parent_path());
    if (!gzip) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    gzFile out = gzopen((file.string() + ".gz").c_str(), "wb1");
    if (!out)
        std::abort();
    if (!bytes.empty())
        gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
}

std::string header(uint8_t choice, const char *cls, const char *object)
{
    if (choice == 0)
        return {};
    const char *arch[] = {"", "", "    arch \"LSB;label=32;scalar=64\";\n", "    arch \"LSB;label=64;scalar=32\";\n"};
    return std::string("FoamFile\n{\n    version 2.0;\n    format ") + (choice == 1 ? "ascii" : "binary") +
           ";\n    class " + cls + ";\n" + arch[choice] + "    object " + object + ";\n}\n";
}

std::vector<std::string_view> split(std::string_view input, std::size_t parts)
{
    std::vector<std::string_view> out;
    while (out.size() + 1 < parts) {
        const std::size_t at = input.find("%%%");
        if (at == std::string_view::npos)
            break;
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + 3);
    }
    out.push_back(input);
    out.resize(parts);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const uint8_t layout = fuzz::takeByte(input);
    const uint8_t headers = fuzz::takeByte(input);
    const uint8_t choice = fuzz::takeByte(input);
    const std::vector<std::string_view> parts = split(input, 5);

    const fs::path root = scratch() / "case";
    std::vector<fs::path> roots;
    switch ((layout >> 4) & 3) {
    case 1:
        roots = {root / "processor0"};
        break;
    case 2:
        roots = {root / "processor0", root / "processor1"};
        break;
    default:
        roots = {root};
        break;
    }
    const bool movedMesh = ((layout >> 4) & 3) == 3;
    const bool changedMesh = (layout & 0x80) != 0;
    const char *facesClass = (choice & 1) ? "faceCompactList" : "faceList";
    for (const fs::path &r : roots) {
        const fs::path mesh = r / "constant" / "polyMesh";
        const fs::path timeMesh = r / "100" / "polyMesh";
        const std::string faces = header((headers >> 2) & 3, facesClass, "faces") + std::string(parts[1]);
        const std::string boundary =
            header((headers >> 4) & 3, "polyBoundaryMesh", "boundary") + std::string(parts[2]);
        writeFile((movedMesh ? timeMesh : mesh) / "points",
                  header(headers & 3, "vectorField", "points") + std::string(parts[0]), layout & 1);
        writeFile(mesh / "faces", faces, layout & 2);
        writeFile(mesh / "boundary", boundary, layout & 4);
        if (changedMesh) {
            writeFile(timeMesh / "faces", faces, layout & 2);
            writeFile(timeMesh / "boundary", boundary, layout & 4);
        }
        writeFile(r / "100" / "yPlus", header((headers >> 6) & 3, "volScalarField", "yPlus") + std::string(parts[3]),
                  layout & 8);
    }
    if (!parts[4].empty())
        writeFile(root / "system" / "controlDict", std::string(parts[4]), false);

    const std::vector<std::string> patchChoices[] = {{}, {"bottom"}, {"wall"}, {"nowhere"}};
    const std::string time = (layout & 0x40) ? "100" : "latest";
    const yplus::PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    const foam::CaseYPlusRun run =
        foam::computeCaseYPlus(root.string(), time, patchChoices[(choice >> 1) & 3], pois);
    static const bool verbose = std::getenv("KORVANE_FUZZ_VERBOSE") != nullptr;   // to check seeds
    if (verbose)
        std::fprintf(stderr, "outcome %d, %zu faces: %s\n", static_cast<int>(run.run.outcome),
                     static_cast<std::size_t>(run.run.stats.n), run.message.c_str());
    if (run.run.outcome != yplus::YPlusRun::Outcome::Ok && run.message.empty()) {
        std::fprintf(stderr, "a refusal without a message\n");
        std::abort();
    }
    // Nothing is left behind but the empty folder (libFuzzer ends without the exit handlers).
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
