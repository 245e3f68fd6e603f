#pragma once
// The quick way through a large mesh: the faces and points files streamed front to back, the faces
// before the asked ones stepped over (in a binary file not even read), numbers parsed in place,
// nothing kept that the areas do not need. It reads the forms OpenFOAM writes, laid out as
// OpenFOAM lays them out; for anything else (comments inside a list, a uniform list, a file that
// is cut short or not as OpenFOAM writes it) it declines, and the whole-file reader, which reads
// every form and names every fault, reads the file instead. Where it reads a file, it gives the
// same numbers as that reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foam/PolyMeshReader.h"

namespace korvane::foam {

// The point labels of the asked faces, face after face, with where each face starts.
struct AskedFaces {
    std::vector<int64_t> labels;
    std::vector<std::size_t> offsets{0};   // one more than the faces
};

class MeshStream {
public:
    // The faces of the ranges (sorted by their start, not overlapping) from the faces file `path`
    // (or `path`.gz). False when the file is left to the whole-file reader; `asked` is then as
    // it was.
    static bool readFaces(const std::string &path, const std::vector<PolyMeshReader::FaceRange> &sorted,
                          AskedFaces &asked);
    // The coordinates of the points that `labels` use (others 0), three per point, of the first
    // `used` points, from the points file `path`. False when the file is left to the whole-file
    // reader (also when it holds fewer points).
    static bool readPoints(const std::string &path, const std::vector<int64_t> &labels, std::size_t used,
                           std::vector<double> &xyz);
};

// Which of the first `used` points `labels` (all below `used`) name.
std::vector<char> neededPoints(const std::vector<int64_t> &labels, std::size_t used);

} // namespace korvane::foam
