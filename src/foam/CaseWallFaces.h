#pragma once
// The wall faces of an OpenFOAM case at one time: the y+ of every face from the yPlus field of
// the time folder and its area from the mesh, for a case as the solver wrote it or decomposed
// into processor* folders (every processor's faces, one after the other).
#include <optional>
#include <string>
#include <vector>

#include "foam/PolyMeshReader.h"

namespace korvane::foam {

struct WallFaces {
    std::string caseName;               // the case folder's name
    std::string time;                   // the time folder read
    std::vector<std::string> patches;   // the patches read, in the mesh's order
    int processors = 0;                 // 0: not decomposed
    std::vector<double> ys, areas;      // one per face
};

class CaseWallFaces {
public:
    // True when the folder holds a mesh (constant/polyMesh, or processor0's).
    static bool isCase(const std::string &caseDir);
    // The time folders that hold a yPlus field, earliest first (the case's own and those of its
    // processor folders together).
    static std::vector<std::string> yPlusTimes(const std::string &caseDir);
    // The latest of them; nullopt when there is none.
    static std::optional<std::string> latestYPlusTime(const std::string &caseDir);
    // The patches of the case's mesh (the first processor's, without the processor patches,
    // for a decomposed case). Throws FoamReadError.
    static std::vector<BoundaryPatch> patches(const std::string &caseDir);
    // Walls: patches of type wall or mappedWall.
    static bool isWall(const BoundaryPatch &patch);

    // The faces of the named patches (patch or group names; the walls when none is named) at
    // `time` ("latest" or empty: the latest time with a yPlus field). Throws FoamReadError with
    // a message for the user: no yPlus field (and how to write one), an unknown time or patch, a
    // collated decomposed case, a file that is not as OpenFOAM writes it.
    static WallFaces read(const std::string &caseDir, const std::string &time,
                          const std::vector<std::string> &patchNames);
};

// The message for a case without a yPlus field at `time` (empty: at any time); names the
// case's solver when its controlDict does.
std::string noYPlusFieldMessage(const std::string &caseDir, const std::string &time);

} // namespace korvane::foam
