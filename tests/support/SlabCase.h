/*
 * faces() builds the face list in mesh order: internal x-normal faces, then internal y-normal
 * faces, then the patches bottom, top and sides, each recorded with its start and count. write()
 * turns that list and the point grid into the boundary, points, faces and yPlus files through
 * put(). Point labels come from point(), which orders by k, then j, then i; pointsText() loops in
 * the same order. In binary mode, values are copied as raw bytes of 32-bit labels and 64-bit
 * doubles. csv() lists the same wall values for comparison.
 */
#pragma once
// A small OpenFOAM case written by the tests and the benchmark: a slab of nx x ny x 1 hexahedra
// with a wall "bottom" (z = 0, nx*ny faces of dx*dy), a plain patch "top" and a wall "sides"
// around it, and a yPlus field in one time folder. Written ascii or binary, with faces as
// faceList or faceCompactList, optionally gzipped, as OpenFOAM writes them.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace korvane::test {

struct SlabCase {
    // The defaults give 4 x 3 = 12 bottom faces and 2 * (4 + 3) = 14 side faces.
    int nx = 4, ny = 3;
    double dx = 0.5, dy = 0.25, dz = 2.0;
    bool binary = false;
    bool compact = false;   // faces as faceCompactList
    bool gzip = false;
    std::string time = "100";
    // y+ of face i of a patch ("bottom" or "sides").
    std::function<double(const std::string &patch, int64_t i)> yPlus = [](const std::string &p, int64_t i) {
        // Bottom face 0 gives 0.5 and face 1 gives 3.75; sides start at 40. The pattern repeats
        // every 97 faces.
        return (p == "bottom" ? 0.5 : 40.0) + static_cast<double>(i % 97) * 3.25;
    };

    // start is the index of the patch's first face in the face list; count is how many faces
    // follow it.
    struct Patch {
        std::string name, type;
        int64_t start = 0, count = 0;
    };

    int64_t point(int i, int j, int k) const
    {
        // Each z layer holds (nx+1)(ny+1) points. By default point(1,2,1) = 20 + 2*5 + 1 = 31.
        return int64_t{k} * (nx + 1) * (ny + 1) + int64_t{j} * (nx + 1) + i;
    }

    // Faces in mesh order and the patches over them.
    void faces(std::vector<std::array<int64_t, 4>> &out, std::vector<Patch> &patches) const
    {
        out.clear();
        patches.clear();
        // These are the internal faces normal to x, (nx-1)*ny of them: 9 by default.
        for (int i = 1; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                out.push_back({point(i, j, 0), point(i, j + 1, 0), point(i, j + 1, 1), point(i, j, 1)});
        // These are the internal faces normal to y, (ny-1)*nx of them: 8 by default, so "bottom"
        // starts at face 17.
        for (int j = 1; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                out.push_back({point(i, j, 0), point(i, j, 1), point(i + 1, j, 1), point(i + 1, j, 0)});
        auto patch = [&](const std::string &name, const std::string &type, auto &&add) {
            // start is taken before add() runs, and count is how much the list grew.
            Patch p{name, type, static_cast<int64_t>(out.size()), 0};
            add();
            p.count = static_cast<int64_t>(out.size()) - p.start;
            patches.push_back(p);
        };
        // i runs fastest, so bottom face j*nx+i matches index i of the bottom loop in csv(). The
        // winding is the reverse of "top".
        patch("bottom", "wall", [&] {
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    out.push_back({point(i, j, 0), point(i, j + 1, 0), point(i + 1, j + 1, 0), point(i + 1, j, 0)});
        });
        patch("top", "patch", [&] {
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    out.push_back({point(i, j, 1), point(i + 1, j, 1), point(i + 1, j + 1, 1), point(i, j + 1, 1)});
        });
        // For each row, the x = 0 and x = nx faces come as a pair, then the y = 0 and y = ny faces
        // per column. sideArea() depends on this order.
        patch("sides", "wall", [&] {
            for (int j = 0; j < ny; ++j) {
                out.push_back({point(0, j, 0), point(0, j, 1), point(0, j + 1, 1), point(0, j + 1, 0)});
                out.push_back({point(nx, j, 0), point(nx, j + 1, 0), point(nx, j + 1, 1), point(nx, j, 1)});
            }
            for (int i = 0; i < nx; ++i) {
                out.push_back({point(i, 0, 0), point(i + 1, 0, 0), point(i + 1, 0, 1), point(i, 0, 1)});
                out.push_back({point(i, ny, 0), point(i, ny, 1), point(i + 1, ny, 1), point(i + 1, ny, 0)});
            }
        });
    }

    // The area of face i of "sides": the x-walls come first in pairs per row, then the y-walls.
    double sideArea(int64_t i) const { return i < 2 * ny ? dy * dz : dx * dz; }

    std::string header(const std::string &cls, const std::string &location, const std::string &object) const
    {
        return "/*--------------------------------*- C++ -*----------------------------------*\\\n"
               "  a test case\n"
               "\\*---------------------------------------------------------------------------*/\n"
               "FoamFile\n{\n    version     2.0;\n    format      " +
               std::string(binary ? "binary" : "ascii") + ";\n    class       " + cls + ";\n" +
               (binary ? "    arch        \"LSB;label=32;scalar=64\";\n" : "") + "    location    \"" +
               location + "\";\n    object      " + object +
               ";\n}\n// * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * //\n\n";
    }

    template <typename T>
    static std::string raw(const std::vector<T> &values)
    {
        // Copies the values in native byte order. memcpy is skipped for an empty vector, whose
        // data() may be null.
        std::string bytes(values.size() * sizeof(T), '\0');
        if (!values.empty())
            std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }

    static std::string number(double v)
    {
        char buf[32];
        // %.17g prints enough digits for the text to read back as the same double.
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return buf;
    }

    void put(const std::filesystem::path &file, const std::string &text) const
    {
        std::filesystem::create_directories(file.parent_path());
        if (gzip) {
            gzFile out = gzopen((file.string() + ".gz").c_str(), "wb1");
            gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
            gzclose(out);
        } else {
            std::ofstream(file, std::ios::binary) << text;
        }
    }

    std::string boundaryText(const std::vector<Patch> &patches) const
    {
        std::string t = header("polyBoundaryMesh", "constant/polyMesh", "boundary") +
                        std::to_string(patches.size()) + "\n(\n";
        for (const auto &p : patches)
            t += "    " + p.name + "\n    {\n        type            " + p.type + ";\n" +
                 (p.type == "wall" ? "        inGroups        List<word> 1(wall);\n" : "") +
                 "        nFaces          " + std::to_string(p.count) + ";\n        startFace       " +
                 std::to_string(p.start) + ";\n    }\n";
        return t + ")\n\n// ***** //\n";
    }

    std::string pointsText() const
    {
        std::string t = header("vectorField", "constant/polyMesh", "points");
        // There are two z layers: (4+1)*(3+1)*2 = 40 points by default.
        const int64_t n = int64_t{nx + 1} * (ny + 1) * 2;
        t += std::to_string(n) + "\n(";
        std::vector<double> xyz;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) {
                    const double p[3] = {i * dx, j * dy, k * dz};
                    if (binary)
                        xyz.insert(xyz.end(), p, p + 3);
                    else
                        t += "\n(" + number(p[0]) + " " + number(p[1]) + " " + number(p[2]) + ")";
                }
        // In binary, the count and "(" are followed directly by the raw doubles, with no
        // separators.
        return t + (binary ? raw(xyz) : "\n") + ")\n";
    }

    std::string facesText(const std::vector<std::array<int64_t, 4>> &faces) const
    {
        std::string t = header(compact ? "faceCompactList" : "faceList", "constant/polyMesh", "faces");
        if (compact) {
            // offsets starts at 0 and each face adds its end, so it holds one more entry than
            // there are faces; two faces give 0, 4, 8.
            std::vector<int32_t> offsets{0}, labels;
            for (const auto &f : faces) {
                labels.insert(labels.end(), f.begin(), f.end());
                offsets.push_back(static_cast<int32_t>(labels.size()));
            }
            auto list = [&](const std::vector<int32_t> &v) {
                std::string s = std::to_string(v.size()) + "\n(";
                if (binary)
                    return s + raw(v) + ")\n\n";
                for (int32_t x : v)
                    s += "\n" + std::to_string(x);
                return s + "\n)\n\n";
            };
            return t + list(offsets) + list(labels);
        }
        t += std::to_string(faces.size()) + "\n(\n";
        for (const auto &f : faces) {
            if (binary) {
                // The 64-bit labels are narrowed to the 32-bit labels the header declares.
                std::vector<int32_t> l(f.begin(), f.end());
                t += "4(" + raw(l) + ")\n";
            } else {
                t += "4(" + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " +
                     std::to_string(f[2]) + " " + std::to_string(f[3]) + ")\n";
            }
        }
        return t + ")\n";
    }

    std::string yPlusText(const std::vector<Patch> &patches) const
    {
        std::string t = header("volScalarField", time, "yPlus") +
                        "dimensions      [0 0 0 0 0 0 0];\n\ninternalField   uniform 0;\n\nboundaryField\n{\n";
        for (const auto &p : patches) {
            t += "    " + p.name + "\n    {\n        type            calculated;\n        value           ";
            // Non-wall patches get a uniform 0; only walls get per-face values from yPlus.
            if (p.type != "wall") {
                t += "uniform 0;\n    }\n";
                continue;
            }
            std::vector<double> ys;
            for (int64_t i = 0; i < p.count; ++i)
                ys.push_back(yPlus(p.name, i));
            t += "nonuniform List<scalar> \n" + std::to_string(ys.size()) + "\n(";
            if (binary) {
                t += raw(ys);
            } else {
                for (double y : ys)
                    t += "\n" + number(y);
                t += "\n";
            }
            t += ");\n    }\n";
        }
        return t + "}\n\n// ***** //\n";
    }

    // Writes constant/polyMesh and <time>/yPlus under `dir` (created).
    void write(const std::filesystem::path &dir) const
    {
        std::vector<std::array<int64_t, 4>> f;
        std::vector<Patch> patches;
        // Faces are built once, so boundary, faces and yPlus agree on every patch's start and
        // count.
        faces(f, patches);
        const auto mesh = dir / "constant" / "polyMesh";
        put(mesh / "boundary", boundaryText(patches));
        put(mesh / "points", pointsText());
        put(mesh / "faces", facesText(f));
        put(dir / time / "yPlus", yPlusText(patches));
    }

    // The csv ParaView would export of the same wall faces (bottom, then sides).
    std::string csv() const
    {
        std::string t = "yPlus,Area\n";
        // Rows come in the same order and with the same indices as the wall values in the yPlus
        // file: bottom first, then sides.
        for (int64_t i = 0; i < int64_t{nx} * ny; ++i)
            t += number(yPlus("bottom", i)) + "," + number(dx * dy) + "\n";
        for (int64_t i = 0; i < 2 * (nx + ny); ++i)
            t += number(yPlus("sides", i)) + "," + number(sideArea(i)) + "\n";
        return t;
    }
};

} // namespace korvane::test
