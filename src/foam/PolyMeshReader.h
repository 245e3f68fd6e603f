#pragma once
// The parts of an OpenFOAM mesh (a polyMesh folder: boundary, faces, points) that give the
// areas of boundary faces. Only what is needed is read: the faces before the first asked face
// are stepped over, and only the points of the asked faces are converted.
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::foam {

struct BoundaryPatch {
    std::string name;
    std::string type;                 // "wall", "patch", "processor", "mappedWall", ...
    std::vector<std::string> groups;  // inGroups
    int64_t nFaces = 0;
    int64_t startFace = 0;
};

class PolyMeshReader {
public:
    // The patches of the boundary file `path` (or `path`.gz). Throws FoamReadError.
    static std::vector<BoundaryPatch> readBoundary(const std::string &path);

    struct FaceRange {
        int64_t start = 0;
        int64_t count = 0;
    };
    // The areas of the faces of every range, range after range, from the "faces" file of the
    // folder `facesDir` and the "points" file of `pointsDir` (a moving mesh writes its points
    // into a time folder and keeps its faces); plain or .gz, ascii or binary, faceList or
    // faceCompactList. Throws FoamReadError.
    static std::vector<double> readFaceAreas(const std::string &facesDir, const std::string &pointsDir,
                                             const std::vector<FaceRange> &ranges);
};

} // namespace korvane::foam
