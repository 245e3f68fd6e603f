/*
 * Reads a polyMesh boundary file into patches and computes the areas of chosen face ranges.
 * readFaceAreas sorts the ranges by their first face and first tries MeshStream's streamed faces
 * and points readers. Where those decline, it loads the whole file and reads it with readFaceList
 * or readCompactFaces, and then with readPoints. These raise FoamReadError naming the fault. Each
 * face's area comes from faceArea, and the areas are put back into the order the ranges were asked
 * in.
 */
#include "foam/PolyMeshReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "foam/FaceArea.h"
#include "foam/FoamFileData.h"
#include "foam/FoamInput.h"
#include "foam/MeshStream.h"

namespace korvane::foam {

namespace {

// Turns a failed load into a FoamReadError that carries the loader's reason.
FoamFileData loadFile(const std::string &path)
{
    std::string reason;
    std::optional<FoamFileData> data = FoamFileData::load(path, reason);
    if (!data)
        throw FoamReadError("Can not read the file '" + path + "': " + reason);
    return std::move(*data);
}

// The shortest point of an ascii points file: "(0 0 0)".
constexpr std::size_t kLeastPointBytes = 7;

// True only for a non-empty run of digits; it filters list lengths such as the "1" in "1(wall)".
bool isNumberWord(std::string_view w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Ranges sorted by their start: the file is read front to back once.
void readFaceList(FoamInput &in, const std::vector<PolyMeshReader::FaceRange> &sorted,
                  AskedFaces &asked)
{
    // The faces list must have a length and a '(' after it; the '(' is consumed here.
    int64_t count = 0;
    if (in.peek() != '(')
        count = in.label();
    else
        in.fail("the faces list has no length");
    if (in.peek() != '(')
        in.fail("the faces list does not start with '('");
    in.setPosition(in.position() + 1);
    const std::string_view text = in.text();
    int64_t at = 0;
    std::vector<int64_t> scratch;
    for (const auto &range : sorted) {
        // With 100 faces, a range starting at 95 with 10 faces reaches 105 and fails.
        if (range.start + range.count > count)
            in.fail("the boundary names faces up to " + std::to_string(range.start + range.count) +
                    " but the faces list holds " + std::to_string(count));
        // In ascii, counting ')' steps over whole faces without parsing them; in binary, each
        // skipped face is parsed into scratch and discarded.
        if (!in.header().binary) {
            // Every ascii face "n(a b c ...)" holds exactly one ')': count them to step over.
            std::size_t pos = in.position();
            // `at` carries over between ranges, which are sorted and do not overlap, so each face
            // is passed over once.
            for (; at < range.start; ++at) {
                const void *close = std::memchr(text.data() + pos, ')', text.size() - pos);
                if (!close)
                    in.fail("the file ends inside the faces list");
                pos = static_cast<std::size_t>(static_cast<const char *>(close) - text.data()) + 1;
            }
            in.setPosition(pos);
        } else {
            for (; at < range.start; ++at) {
                scratch.clear();
                in.labelList(scratch);
            }
        }
        for (int64_t i = 0; i < range.count; ++i, ++at) {
            in.labelList(asked.labels);
            // The labels' new end closes this face, so face f's labels lie between offsets[f] and
            // offsets[f + 1].
            asked.offsets.push_back(asked.labels.size());
        }
    }
}

// A compact list is an offsets list followed by a labels list; a face's labels run from its offset
// to the next one. There are one fewer faces than offsets. Binary labels are read in place through
// `raw`; ascii labels are read into `all` first.
void readCompactFaces(FoamInput &in, const std::vector<PolyMeshReader::FaceRange> &sorted,
                      AskedFaces &asked)
{
    const bool binary = in.header().binary;
    const auto labelBytes = static_cast<std::size_t>(in.header().labelBytes);
    std::vector<int64_t> offsets;
    in.labelList(offsets);
    const int64_t count = static_cast<int64_t>(offsets.size()) - 1;
    std::vector<int64_t> all;
    const char *raw = nullptr;
    int64_t total = 0;
    if (binary) {
        raw = in.binaryList(labelBytes, total);
    } else {
        in.labelList(all);
        total = static_cast<int64_t>(all.size());
    }
    for (const auto &range : sorted) {
        if (range.start + range.count > count)
            in.fail("the boundary names faces up to " + std::to_string(range.start + range.count) +
                    " but the faces list holds " + std::to_string(count < 0 ? 0 : count));
        for (int64_t f = range.start; f < range.start + range.count; ++f) {
            const int64_t from = offsets[static_cast<std::size_t>(f)];
            const int64_t to = offsets[static_cast<std::size_t>(f) + 1];
            // Checked before indexing. With offsets [0, 3, 7] and total 7, face 1 takes labels 3
            // to 6.
            if (from < 0 || to < from || to > total)
                in.fail("the offsets of face " + std::to_string(f) + " lie outside its labels");
            for (int64_t k = from; k < to; ++k)
                asked.labels.push_back(binary ? in.rawLabel(raw + static_cast<std::size_t>(k) * labelBytes)
                                              : all[static_cast<std::size_t>(k)]);
            asked.offsets.push_back(asked.labels.size());
        }
    }
}

// The coordinates of the points that `labels` use (others stay 0), three per point, of the first
// `used` points; the file must hold as many.
std::vector<double> readPoints(FoamInput &in, const std::vector<int64_t> &labels, std::size_t used,
                               const std::string &facesPath)
{
    // A point label beyond the points is the faces file's fault: it is the file named.
    auto enough = [&](int64_t count) {
        // The labels came from the faces file, so that file is blamed for a label past the last
        // point.
        if (static_cast<std::size_t>(count) < used)
            throw FoamReadError("The file '" + facesPath + "' is not as OpenFOAM writes it: the faces use point " +
                                std::to_string(used - 1) + " but there are only " + std::to_string(count) +
                                " points in '" + in.name() + "'.");
    };
    std::vector<char> needed;
    std::vector<double> xyz;
    // Memory for the points is set aside once the file is known to hold them all.
    auto setAside = [&] {
        needed = neededPoints(labels, used);
        xyz.resize(used * 3);
    };
    // Each binary item is one point of three scalars; only the needed points are converted.
    if (in.header().binary) {
        const auto size = static_cast<std::size_t>(in.header().scalarBytes);
        int64_t count = 0;
        const char *raw = in.binaryList(3 * size, count);
        enough(count);
        setAside();
        for (std::size_t i = 0; i < needed.size(); ++i)
            if (needed[i])
                for (std::size_t k = 0; k < 3; ++k)
                    xyz[3 * i + k] = in.rawScalar(raw + (3 * i + k) * size);
        return xyz;
    }
    if (in.peek() == '(')
        in.fail("the points list has no length");
    // The length is checked against `used` before any memory is set aside.
    enough(in.label());
    // Every point takes at least "(0 0 0)": a count the rest of the file cannot hold is not
    // believed before memory is set aside for it.
    if (used > (in.text().size() - in.position()) / kLeastPointBytes)
        in.fail("the file ends inside the points list");
    setAside();
    if (in.peek() != '(')
        in.fail("the points list does not start with '('");
    in.setPosition(in.position() + 1);
    const std::string_view text = in.text();
    // Needed points are parsed; any other point is stepped over up to its ')'.
    for (std::size_t i = 0; i < needed.size(); ++i) {
        if (needed[i]) {
            in.expect('(');
            for (std::size_t k = 0; k < 3; ++k)
                xyz[3 * i + k] = in.scalar();
            in.expect(')');
        } else {
            const std::size_t pos = in.position();
            const void *close = std::memchr(text.data() + pos, ')', text.size() - pos);
            if (!close)
                in.fail("the file ends inside the points list");
            in.setPosition(static_cast<std::size_t>(static_cast<const char *>(close) - text.data()) + 1);
        }
    }
    return xyz;
}

} // namespace

// Reads a count, then that many "name { key value; ... }" patches inside '(' ')'. Only type,
// nFaces, startFace and inGroups are kept; other entries are skipped.
std::vector<BoundaryPatch> PolyMeshReader::readBoundary(const std::string &path)
{
    const FoamFileData data = loadFile(path);
    FoamInput in(data);
    const int64_t count = in.label();
    in.expect('(');
    std::vector<BoundaryPatch> patches;
    for (int64_t p = 0; p < count; ++p) {
        BoundaryPatch patch;
        patch.name = in.word();
        in.expect('{');
        bool haveFaces = false, haveStart = false;
        while (in.peek() != '}') {
            if (!in.more())
                in.fail("the patch '" + patch.name + "' is not closed");
            const std::string_view key = in.word();
            if (key == "type") {
                patch.type = in.word();
                in.expect(';');
            } else if (key == "nFaces") {
                patch.nFaces = in.label();
                haveFaces = true;
                in.expect(';');
            } else if (key == "startFace") {
                patch.startFace = in.label();
                haveStart = true;
                in.expect(';');
            } else if (key == "inGroups") {
                // "List<word> 1(wall)" or "1(wall)"
                while (in.peek() != ';') {
                    // Brackets are stepped over, and lengths and "List<...>" words are dropped, so
                    // "List<word> 1(wall)" yields the one group "wall".
                    const char c = in.peek();
                    if (c == '\0')
                        in.fail("the entry inGroups has no ';'");
                    if (c == '(' || c == ')') {
                        in.setPosition(in.position() + 1);
                        continue;
                    }
                    const std::string_view w = in.word();
                    if (!isNumberWord(w) && w.rfind("List<", 0) != 0)
                        patch.groups.emplace_back(w);
                }
                in.expect(';');
            } else {
                in.skipEntry();
            }
        }
        in.expect('}');
        // nFaces and startFace are both required and may not be negative.
        if (!haveFaces || !haveStart || patch.nFaces < 0 || patch.startFace < 0)
            in.fail("the patch '" + patch.name + "' has no nFaces and startFace");
        // This keeps startFace + nFaces within int64, so range ends computed later cannot
        // overflow.
        if (patch.nFaces > std::numeric_limits<int64_t>::max() - patch.startFace)
            in.fail("the patch '" + patch.name + "' ends beyond the largest face label");
        patches.push_back(std::move(patch));
    }
    in.expect(')');
    return patches;
}

std::vector<double> PolyMeshReader::readFaceAreas(const std::string &facesDir,
                                                   const std::string &pointsDir,
                                                   const std::vector<FaceRange> &ranges)
{
    // Read in file order, hand back in the order asked.
    std::vector<std::size_t> order(ranges.size());
    // `order` holds range indices by ascending start; ranges with no faces are left out of
    // `sorted`.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ranges[a].start < ranges[b].start; });
    std::vector<FaceRange> sorted;
    for (std::size_t i : order)
        if (ranges[i].count > 0)
            sorted.push_back(ranges[i]);
    // A range starting at 0 with 10 faces and one starting at 5 overlap, so the call throws.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].start < sorted[i - 1].start + sorted[i - 1].count)
            throw FoamReadError("The patches asked for share faces in '" + facesDir + "'.");

    // Streamed where the file allows; else read whole, which also names what is wrong with it.
    AskedFaces asked;
    // On false `asked` is untouched, so the whole-file readers start from its empty state.
    if (!MeshStream::readFaces(facesDir + "/faces", sorted, asked)) {
        const FoamFileData faces = loadFile(facesDir + "/faces");
        FoamInput in(faces);
        if (in.header().className == "faceCompactList")
            readCompactFaces(in, sorted, asked);
        else
            readFaceList(in, sorted, asked);
    }

    // The largest label fixes how many points are needed. With labels up to 41, 42 points are
    // read; with no labels, none are.
    int64_t largest = -1;
    for (int64_t label : asked.labels) {
        if (label < 0)
            throw FoamReadError("The file '" + foamFilePath(facesDir + "/faces") + "' holds a negative point label.");
        largest = std::max(largest, label);
    }
    const auto used = static_cast<std::size_t>(largest + 1);
    std::vector<double> xyz;
    if (!MeshStream::readPoints(pointsDir + "/points", asked.labels, used, xyz)) {
        const FoamFileData points = loadFile(pointsDir + "/points");
        FoamInput in(points);
        // Errors about missing points name the faces file.
        xyz = readPoints(in, asked.labels, used, foamFilePath(facesDir + "/faces"));
    }

    // Areas of the sorted ranges, then put back into the asked order.
    std::vector<double> sortedAreas(asked.offsets.size() - 1);
    // A face's labels lie between its two offsets.
    for (std::size_t f = 0; f + 1 < asked.offsets.size(); ++f)
        sortedAreas[f] = faceArea(xyz.data(), asked.labels.data() + asked.offsets[f],
                                  asked.offsets[f + 1] - asked.offsets[f]);
    // If the ranges were asked in ascending order, the sorted areas are already in the asked
    // order.
    if (std::is_sorted(order.begin(), order.end()))
        return sortedAreas;
    // The position where each range's areas begin in sortedAreas. With A = (start 100, count 2)
    // and B = (start 0, count 3), B begins at 0 and A at 3, so A's areas 3 and 4 come out first,
    // then B's 0 to 2.
    std::vector<std::size_t> startInSorted(ranges.size(), 0);
    {
        std::size_t at = 0;
        for (std::size_t i : order) {
            startInSorted[i] = at;
            // A negative count takes up no areas, as if it were 0.
            at += static_cast<std::size_t>(std::max<int64_t>(ranges[i].count, 0));
        }
    }
    std::vector<double> areas;
    areas.reserve(sortedAreas.size());
    for (std::size_t i = 0; i < ranges.size(); ++i)
        areas.insert(areas.end(), sortedAreas.begin() + static_cast<std::ptrdiff_t>(startInSorted[i]),
                     sortedAreas.begin() + static_cast<std::ptrdiff_t>(startInSorted[i]) +
                         std::max<int64_t>(ranges[i].count, 0));
    return areas;
}

} // namespace korvane::foam
