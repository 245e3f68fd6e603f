/*
 * Reads the y+ value and area of every face of the selected boundary patches of an OpenFOAM case,
 * either from the case's own mesh and time folder or from each processorN folder in turn. read()
 * checks the case's layout, settles the time (the latest yPlus time when none is named) and checks
 * the patch names against the boundary. It then calls readRoot for each root it reads, which
 * appends that root's y+ values and areas to the same WallFaces. Time folders are recognised by
 * parsing their names as numbers. Every problem reaches the caller as a FoamReadError whose text
 * names the case and says what to do.
 */
#include "foam/CaseWallFaces.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "foam/FoamFileData.h"
#include "foam/FoamInput.h"
#include "foam/YPlusFieldReader.h"

namespace korvane::foam {

namespace fs = std::filesystem;

namespace {

bool isDir(const fs::path &p)
{
    // The error_code overload returns false for a missing or unreadable path instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A time folder's name: a number, read whole.
std::optional<double> timeValue(const std::string &name)
{
    double v = 0;
    // The whole name must be consumed: "0.005" gives 0.005, while "0.005a" or an empty name gives
    // nullopt.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (ec != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return v;
}

bool hasDigitsAfter(const std::string &name, std::size_t prefix)
{
    // True only when at least one character follows the prefix and all of them are ASCII digits,
    // so a bare "processor" (size 9) fails.
    return name.size() > prefix &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// processor0, processor1, ... in the order of their numbers.
std::vector<fs::path> processorFolders(const fs::path &caseDir)
{
    std::vector<std::pair<long, fs::path>> found;
    std::error_code ec;
    // With the error_code form, an unreadable case folder simply yields no folders.
    for (const auto &e : fs::directory_iterator(caseDir, ec)) {
        const std::string name = e.path().filename().string();
        // Nine is the length of "processor", so "processors4" fails because its next character is
        // 's'; collated folders are left to collatedFolder.
        if (name.rfind("processor", 0) == 0 && hasDigitsAfter(name, 9) && isDir(e.path()))
            found.emplace_back(std::stol(name.substr(9)), e.path());
    }
    // The pairs sort by the parsed number first, so processor10 comes after processor2 rather than
    // after processor1.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> folders;
    for (auto &f : found)
        folders.push_back(std::move(f.second));
    return folders;
}

// The collated form of a decomposed case: processors4 (or processors4_0-1).
std::optional<std::string> collatedFolder(const fs::path &caseDir)
{
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(caseDir, ec)) {
        const std::string name = e.path().filename().string();
        // Index 10 is the first character after "processors" and must be a digit, as in
        // "processors4_0-1"; the first such folder in directory order is returned.
        if (name.rfind("processors", 0) == 0 && name.size() > 10 && name[10] >= '0' &&
            name[10] <= '9' && isDir(e.path()))
            return name;
    }
    return std::nullopt;
}

// Time folders under `root` that hold a yPlus file, with their values.
void addYPlusTimes(const fs::path &root, std::vector<std::pair<double, std::string>> &times)
{
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(root, ec)) {
        const std::string name = e.path().filename().string();
        const auto value = timeValue(name);
        // A folder counts only when its name parses as a number, it is a directory and it holds a
        // yPlus file.
        if (!value || !isDir(e.path()) || !foamFileExists((e.path() / "yPlus").string()))
            continue;
        // Duplicates are dropped by name, so a time found in both the case and processor0 appears
        // once; "0.5" and "0.50" are different names and both stay.
        if (std::none_of(times.begin(), times.end(), [&](const auto &t) { return t.second == name; }))
            times.emplace_back(*value, name);
    }
}

// Where a root (the case or one processor folder) keeps its mesh at a time: the time's own
// polyMesh when the mesh changed there, else constant/polyMesh.
struct MeshFolders {
    std::string faces, points;
};
MeshFolders meshFolders(const fs::path &root, const std::string &time)
{
    const fs::path timeMesh = root / time / "polyMesh";
    const fs::path constantMesh = root / "constant" / "polyMesh";
    MeshFolders m;
    // When the time has its own points but no faces file, the faces come from constant/polyMesh
    // and the points from the time folder.
    m.faces = (foamFileExists((timeMesh / "faces").string()) ? timeMesh : constantMesh).string();
    m.points = (foamFileExists((timeMesh / "points").string()) ? timeMesh : fs::path(m.faces)).string();
    return m;
}

std::string caseName(const fs::path &caseDir)
{
    fs::path p = caseDir;
    // A path with a trailing separator such as "cases/airFoil2D/" has an empty filename, so its
    // parent is used.
    if (p.filename().empty())
        p = p.parent_path();
    std::error_code ec;
    // Resolving the path makes a caseDir of "." give the real folder's name; on failure the path
    // as given is used.
    const fs::path whole = fs::weakly_canonical(p, ec);
    return (ec ? p : whole).filename().string();
}

// The application named in system/controlDict, or simpleFoam.
std::string applicationOf(const fs::path &caseDir)
{
    std::string reason;
    const auto data = FoamFileData::load((caseDir / "system" / "controlDict").string(), reason);
    if (data) {
        try {
            FoamInput in(*data);
            // Top-level entries are scanned in order, and the value of every other keyword is
            // skipped. The first application entry decides the result: an empty name or one of 64
            // characters or more falls through to the default. A missing file or a read error also
            // falls through.
            while (in.more()) {
                const std::string_view key = in.word();
                if (key == "application") {
                    const std::string name(in.word());
                    if (!name.empty() && name.size() < 64)
                        return name;
                    break;
                }
                in.skipEntry();
            }
        } catch (const FoamReadError &) {
        }
    }
    return "simpleFoam";
}

bool selected(const BoundaryPatch &patch, const std::vector<std::string> &names)
{
    // With no names, the walls are selected; otherwise a patch is selected when its own name or
    // any of its group names equals one of the names.
    if (names.empty())
        return CaseWallFaces::isWall(patch);
    for (const auto &n : names)
        if (patch.name == n || std::find(patch.groups.begin(), patch.groups.end(), n) != patch.groups.end())
            return true;
    return false;
}

// Reads the selected patches of one root (the case or a processor folder) into `faces`.
void readRoot(const fs::path &root, const std::string &time, const std::vector<std::string> &names,
              WallFaces &faces, bool recordNames)
{
    const MeshFolders mesh = meshFolders(root, time);
    // The boundary is read from the same folder as the faces, so patch startFace and nFaces match
    // that faces file.
    const std::vector<BoundaryPatch> patches = PolyMeshReader::readBoundary(mesh.faces + "/boundary");
    std::vector<PolyMeshReader::FaceRange> ranges;
    std::vector<YPlusFieldReader::Asked> asked;
    for (const auto &p : patches) {
        // Processor interface patches are skipped even when a named group includes them.
        if (!selected(p, names) || p.type == "processor" || p.type == "processorCyclic")
            continue;
        ranges.push_back({p.startFace, p.nFaces});
        asked.push_back({p.name, p.nFaces});
        if (recordNames)
            faces.patches.push_back(p.name);
    }
    // A root with no selected patch adds nothing, and its mesh and field are not read.
    if (asked.empty())
        return;
    // The mesh first: a field that does not fit it is then the field's fault.
    std::vector<double> areas = PolyMeshReader::readFaceAreas(mesh.faces, mesh.points, ranges);
    const std::vector<std::vector<double>> ys =
        YPlusFieldReader::read((root / time / "yPlus").string(), asked);
    faces.ys.reserve(faces.ys.size() + areas.size());
    // Y+ values are appended patch by patch in the order of `asked`, which is the order in which
    // the ranges were given.
    for (const auto &patchYs : ys)
        faces.ys.insert(faces.ys.end(), patchYs.begin(), patchYs.end());
    if (faces.areas.empty())
        faces.areas = std::move(areas);
    else
        faces.areas.insert(faces.areas.end(), areas.begin(), areas.end());
}

std::string patchList(const std::vector<BoundaryPatch> &patches)
{
    std::string text;
    // Builds "a (wall), b (patch)" for the error messages that list a case's patches.
    for (const auto &p : patches)
        text += (text.empty() ? "" : ", ") + p.name + " (" + p.type + ")";
    return text;
}

} // namespace

bool CaseWallFaces::isWall(const BoundaryPatch &patch)
{
    return patch.type == "wall" || patch.type == "mappedWall";
}

bool CaseWallFaces::isCase(const std::string &caseDir)
{
    const fs::path dir(caseDir);
    // A serial mesh is enough. Otherwise the lowest-numbered processor folder must have a boundary
    // file.
    if (foamFileExists((dir / "constant" / "polyMesh" / "boundary").string()))
        return true;
    const auto processors = processorFolders(dir);
    return !processors.empty() &&
           foamFileExists((processors.front() / "constant" / "polyMesh" / "boundary").string());
}

std::vector<std::string> CaseWallFaces::yPlusTimes(const std::string &caseDir)
{
    std::vector<std::pair<double, std::string>> times;
    addYPlusTimes(caseDir, times);
    const auto processors = processorFolders(caseDir);
    // Only the lowest-numbered processor's time folders are looked at for a decomposed case.
    if (!processors.empty())
        addYPlusTimes(processors.front(), times);
    // Times sort by value, with the name breaking ties, so "10" comes after "9.5".
    std::sort(times.begin(), times.end());
    std::vector<std::string> names;
    for (auto &t : times)
        names.push_back(std::move(t.second));
    return names;
}

std::optional<std::string> CaseWallFaces::latestYPlusTime(const std::string &caseDir)
{
    std::vector<std::string> times = yPlusTimes(caseDir);
    if (times.empty())
        return std::nullopt;
    return times.back();
}

// A serial boundary wins; otherwise the first processor's boundary is used, without its processor
// and processorCyclic patches.
std::vector<BoundaryPatch> CaseWallFaces::patches(const std::string &caseDir)
{
    const fs::path dir(caseDir);
    if (foamFileExists((dir / "constant" / "polyMesh" / "boundary").string()))
        return PolyMeshReader::readBoundary((dir / "constant" / "polyMesh" / "boundary").string());
    const auto processors = processorFolders(dir);
    if (processors.empty())
        throw FoamReadError("The folder '" + caseDir + "' holds no OpenFOAM mesh (constant/polyMesh).");
    std::vector<BoundaryPatch> all =
        PolyMeshReader::readBoundary((processors.front() / "constant" / "polyMesh" / "boundary").string());
    std::erase_if(all, [](const BoundaryPatch &p) { return p.type == "processor" || p.type == "processorCyclic"; });
    return all;
}

WallFaces CaseWallFaces::read(const std::string &caseDir, const std::string &timeAsked,
                              const std::vector<std::string> &patchNames)
{
    const fs::path dir(caseDir);
    WallFaces faces;
    faces.caseName = caseName(dir);
    const bool serialMesh = foamFileExists((dir / "constant" / "polyMesh" / "boundary").string());
    const std::vector<fs::path> processors = processorFolders(dir);
    // Without either a serial mesh or processor folders, a collated folder gets its own message
    // with the reconstructPar hint.
    if (!serialMesh && processors.empty()) {
        if (auto collated = collatedFolder(dir))
            throw FoamReadError("The case '" + faces.caseName + "' is decomposed in the collated form (" +
                                *collated + "), which is not read here.\r\n"
                                "Reconstruct it first: run `reconstructPar -fields '(yPlus)'` in the case.");
        throw FoamReadError("The folder '" + caseDir + "' holds no OpenFOAM mesh (constant/polyMesh).");
    }

    std::string time = timeAsked;
    // An empty time or "latest" picks the latest yPlus time. Any other name must parse as a
    // number: "313" passes, while "end" throws. A number with no yPlus field is caught further on.
    if (time.empty() || time == "latest") {
        const auto latest = latestYPlusTime(caseDir);
        if (!latest)
            throw FoamReadError(noYPlusFieldMessage(caseDir, ""));
        time = *latest;
    } else if (!timeValue(time)) {
        throw FoamReadError("The time '" + time + "' is not a number; give a time folder's name or latest.");
    }
    faces.time = time;

    // The case's own field when it has one at that time, else the processors'.
    const bool serialField = serialMesh && foamFileExists((dir / time / "yPlus").string());
    const bool decomposedField = !processors.empty() &&
                                 foamFileExists((processors.front() / time / "yPlus").string());
    if (!serialField && !decomposedField)
        throw FoamReadError(noYPlusFieldMessage(caseDir, time));

    const std::vector<BoundaryPatch> all = patches(caseDir);
    // Each name must match a patch name or a group name. Otherwise the error lists every patch
    // with its type.
    for (const auto &name : patchNames)
        if (std::none_of(all.begin(), all.end(), [&](const BoundaryPatch &p) {
                return p.name == name || std::find(p.groups.begin(), p.groups.end(), name) != p.groups.end();
            }))
            throw FoamReadError("The case '" + faces.caseName + "' has no patch or group '" + name +
                                "'. Its patches: " + patchList(all) + ".");
    if (patchNames.empty() && std::none_of(all.begin(), all.end(), isWall))
        throw FoamReadError("The case '" + faces.caseName + "' has no wall patches; name the patches to read. "
                            "Its patches: " + patchList(all) + ".");

    // A decomposed case is read processor by processor in number order, so the faces of processor0
    // come first.
    if (serialField) {
        readRoot(dir, time, patchNames, faces, true);
    } else {
        faces.processors = static_cast<int>(processors.size());
        for (std::size_t i = 0; i < processors.size(); ++i)
            readRoot(processors[i], time, patchNames, faces, i == 0);
    }
    // The check covers all roots together: every y+ value must pair with exactly one area.
    if (faces.ys.size() != faces.areas.size())
        throw FoamReadError("The case '" + faces.caseName + "' gives a different number of y+ values and areas.");
    return faces;
}

std::string noYPlusFieldMessage(const std::string &caseDir, const std::string &time)
{
    const fs::path dir(caseDir);
    // An empty time makes the message say "in any time folder"; otherwise it says "at time 313".
    const std::string where = time.empty() ? "in any time folder" : "at time " + time;
    return "The case '" + caseName(dir) + "' has no yPlus field " + where + ".\r\n" +
           "To write one, run `" + applicationOf(dir) +
           " -postProcess -func yPlus -latestTime` in the case, or add the yPlus function object "
           "with writeControl writeTime.";
}

} // namespace korvane::foam
