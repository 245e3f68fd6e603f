// The areas of faces read from a mesh in every form it is written in, faces of all different
// sizes so that a face read in place of another shows.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foam/FoamInput.h"
#include "foam/PolyMeshReader.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane::foam;
using korvane::test::TempDir;

namespace {

// Face k is the square of side k + 1 in the plane z = k, on points 4k .. 4k + 3.
constexpr int kFaces = 12;

struct Form {
    bool binary = false, compact = false, gzip = false;
    std::string name() const
    {
        return std::string(binary ? "binary" : "ascii") + (compact ? " faceCompactList" : " faceList") +
               (gzip ? " gz" : "");
    }
};

std::string header(const Form &form, const std::string &cls)
{
    return "FoamFile\n{\n    format      " + std::string(form.binary ? "binary" : "ascii") +
           ";\n    class       " + cls + ";\n    arch        \"LSB;label=32;scalar=64\";\n}\n\n";
}

template <typename T>
std::string raw(const std::vector<T> &values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

void put(const Form &form, const fs::path &file, const std::string &text)
{
    if (form.gzip) {
        gzFile out = gzopen((file.string() + ".gz").c_str(), "wb1");
        gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
        gzclose(out);
    } else {
        std::ofstream(file, std::ios::binary) << text;
    }
}

std::string facesText(const Form &form)
{
    std::string t = header(form, form.compact ? "faceCompactList" : "faceList");
    if (form.compact) {
        std::vector<int32_t> offsets{0}, labels;
        for (int32_t k = 0; k < kFaces; ++k) {
            for (int32_t i = 0; i < 4; ++i)
                labels.push_back(4 * k + i);
            offsets.push_back(static_cast<int32_t>(labels.size()));
        }
        auto list = [&](const std::vector<int32_t> &v) {
            std::string s = std::to_string(v.size()) + "\n(";
            if (form.binary)
                return s + raw(v) + ")\n";
            for (int32_t x : v)
                s += " " + std::to_string(x);
            return s + ")\n";
        };
        return t + list(offsets) + list(labels);
    }
    t += std::to_string(kFaces) + "\n(\n";
    for (int32_t k = 0; k < kFaces; ++k) {
        const std::vector<int32_t> l{4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3};
        if (form.binary)
            t += "4(" + raw(l) + ")\n";
        else
            t += "4(" + std::to_string(l[0]) + " " + std::to_string(l[1]) + " " + std::to_string(l[2]) + " " +
                 std::to_string(l[3]) + ")\n";
    }
    return t + ")\n";
}

std::string pointsText(const Form &form)
{
    std::string t = header(form, "vectorField") + std::to_string(4 * kFaces) + "\n(";
    std::vector<double> xyz;
    for (int k = 0; k < kFaces; ++k) {
        const double s = k + 1, z = k;
        const double corners[4][3] = {{0, 0, z}, {s, 0, z}, {s, s, z}, {0, s, z}};
        for (const auto &p : corners) {
            if (form.binary)
                xyz.insert(xyz.end(), p, p + 3);
            else
                t += "\n(" + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ")";
        }
    }
    return t + (form.binary ? raw(xyz) : "\n") + ")\n";
}

std::vector<Form> everyForm()
{
    std::vector<Form> forms;
    for (const bool binary : {false, true})
        for (const bool compact : {false, true})
            for (const bool gzip : {false, true})
                forms.push_back({binary, compact, gzip});
    return forms;
}

} // namespace

// Ranges next to one another, asked out of order, with faces stepped over before, between and
// after them: each face's own area, in the order asked.
TEST(FaceAreas, EveryFormGivesEachAskedFaceItsOwnArea)
{
    const std::vector<PolyMeshReader::FaceRange> ranges{{5, 3}, {0, 2}, {2, 3}, {10, 1}, {9, 0}};
    std::vector<double> expected;
    for (const auto &r : ranges)
        for (int64_t k = r.start; k < r.start + r.count; ++k)
            expected.push_back(static_cast<double>((k + 1) * (k + 1)));
    for (const Form &form : everyForm()) {
        TempDir dir;
        put(form, dir.path() / "faces", facesText(form));
        put(form, dir.path() / "points", pointsText(form));
        EXPECT_EQ(PolyMeshReader::readFaceAreas(dir.str(), dir.str(), ranges), expected) << form.name();
        // Only the last face: the points before its own are not needed.
        EXPECT_EQ(PolyMeshReader::readFaceAreas(dir.str(), dir.str(), {{kFaces - 1, 1}}),
                  std::vector<double>{kFaces * kFaces})
            << form.name();
    }
}

// Comments and line breaks where OpenFOAM writes none are read all the same.
TEST(FaceAreas, CommentsInsideTheListsAreRead)
{
    const Form ascii;
    TempDir dir;
    std::string faces = facesText(ascii);
    faces.replace(faces.find("4(4 5"), 5, "4 // the second face\n(4 /* its first point */ 5");
    std::ofstream(dir.path() / "faces") << faces;
    std::string points = pointsText(ascii);
    points.replace(points.find("\n(0"), 1, "\n// the first point\n");
    std::ofstream(dir.path() / "points") << points;
    EXPECT_EQ(PolyMeshReader::readFaceAreas(dir.str(), dir.str(), {{0, 3}}), (std::vector<double>{1, 4, 9}));
}

// A compressed file must be whole even where its end is not needed.
TEST(FaceAreas, ACompressedFileCutShortIsRefused)
{
    for (const char *file : {"faces", "points"}) {
        Form form;
        form.gzip = true;
        TempDir dir;
        put(form, dir.path() / "faces", facesText(form));
        put(form, dir.path() / "points", pointsText(form));
        const fs::path gz = dir.path() / (std::string(file) + ".gz");
        fs::resize_file(gz, fs::file_size(gz) - 6);
        try {
            PolyMeshReader::readFaceAreas(dir.str(), dir.str(), {{0, 1}});
            ADD_FAILURE() << file << ": no error";
        } catch (const FoamReadError &e) {
            EXPECT_NE(std::string(e.what()).find("/" + std::string(file) + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
        }
    }
}

// A damaged faces file that names a point far beyond the points is refused before memory is set
// aside for that many points.
TEST(FaceAreas, APointFarBeyondThePointsIsRefusedWithoutMemoryForIt)
{
    for (const bool binary : {false, true}) {
        Form form;
        form.binary = binary;
        TempDir dir;
        std::string faces = facesText(form);
        if (binary)
            faces.replace(faces.find("4(") + 2, 4, raw(std::vector<int32_t>{2000000000}));
        else
            faces.replace(faces.find("4(0 "), 4, "4(4000000000000 ");
        put(form, dir.path() / "faces", faces);
        put(form, dir.path() / "points", pointsText(form));
        try {
            PolyMeshReader::readFaceAreas(dir.str(), dir.str(), {{0, 2}});
            ADD_FAILURE() << form.name() << ": no error";
        } catch (const FoamReadError &e) {
            EXPECT_NE(std::string(e.what()).find("the faces use point"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("but there are only 48 points"), std::string::npos) << e.what();
            // The label is the faces file's fault: that file is the one named first.
            EXPECT_EQ(std::string(e.what()).rfind("The file '" + (dir.path() / "faces").string() + "'", 0), 0u)
                << e.what();
        }
    }
}

// A points file that claims as many points as such a face needs, but holds a few: refused before
// memory is set aside for the points it claims, streamed or read whole, plain or compressed.
TEST(FaceAreas, APointsListClaimingMorePointsThanItHoldsIsRefusedWithoutMemoryForThem)
{
    for (const bool binary : {false, true})
        for (const bool gzip : {false, true}) {
            Form form;
            form.binary = binary;
            form.gzip = gzip;
            TempDir dir;
            std::string faces = facesText(form);
            if (binary)
                faces.replace(faces.find("4(") + 2, 4, raw(std::vector<int32_t>{2000000000}));
            else
                faces.replace(faces.find("4(0 "), 4, "4(2000000000 ");
            std::string points = pointsText(form);
            points.replace(points.find("48\n("), 2, "2000000001");
            put(form, dir.path() / "faces", faces);
            put(form, dir.path() / "points", points);
            try {
                PolyMeshReader::readFaceAreas(dir.str(), dir.str(), {{0, 2}});
                ADD_FAILURE() << form.name() << ": no error";
            } catch (const FoamReadError &e) {
                EXPECT_NE(std::string(e.what()).find("/points"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("the file ends inside"), std::string::npos) << e.what();
            }
        }
}
