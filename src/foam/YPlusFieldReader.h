#pragma once
// The boundary values of a yPlus field (volScalarField, as OpenFOAM's yPlus function object
// writes it into a time folder): the y+ of every face of the asked patches.
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::foam {

class YPlusFieldReader {
public:
    struct Asked {
        std::string patch;
        int64_t nFaces = 0;   // the patch's faces in the mesh: a uniform value fills them all
    };
    // The values of every asked patch, in the order asked, from the field file `path` (or
    // `path`.gz; ascii or binary). Throws FoamReadError, also when a patch has no values or
    // not one per face.
    static std::vector<std::vector<double>> read(const std::string &path,
                                                 const std::vector<Asked> &asked);
};

} // namespace korvane::foam
