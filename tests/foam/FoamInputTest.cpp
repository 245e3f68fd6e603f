/*
 * Checks FoamInput, which reads OpenFOAM lists from text held in memory, under a name that appears
 * in its error messages. The helpers build a FoamFile header with a format and an optional arch,
 * and the raw bytes of values for binary lists. The tests cover scalar and label lists in ASCII
 * and binary, uniform and empty forms, errors for damaged input, and stepping over dictionary
 * entries that hold binary lists. The last test checks faceArea on a flat array of xyz
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foam/FaceArea.h"
#include "foam/FoamInput.h"

using korvane::foam::FoamInput;
using korvane::foam::FoamReadError;

namespace {

// When arch is empty the line is left out. Binary cases that use this form still expect 8-byte
// scalars.
std::string header(const std::string &format, const std::string &arch = "")
{
    return "FoamFile\n{\n    format " + format + ";\n    class vectorField;\n" +
           (arch.empty() ? "" : "    arch \"" + arch + "\";\n") + "}\n";
}

template <typename T>
std::string raw(std::vector<T> v)
{
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(T));
}

} // namespace

// Binary lists are read by count times value size, not by looking for a closing parenthesis. So a
// value whose first byte is ')' must come back whole, and the expected double is built from those
// same bytes. A uniform list {v} repeats v for its length. A 32-bit scalar is widened to double. A
// length followed by ';' is an empty list.
TEST(FoamInput, ListsInEveryFormOpenFoamWrites)
{
    struct Case {
        std::string what, text;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"ascii, one per line", header("ascii") + "3\n(\n1.5\n-2e-05\n7\n)\n", {1.5, -2e-05, 7}},
        {"ascii, short list on one line", "3(1 2 3)", {1, 2, 3}},
        {"ascii, comments between", "// a\n2 /* b */ (4 // c\n 5)", {4, 5}},
        {"ascii, uniform", "4{2.5}", {2.5, 2.5, 2.5, 2.5}},
        {"ascii, empty", "0()", {}},
        {"ascii, without length", "(1 2)", {1, 2}},
        {"binary, 64-bit scalars", header("binary", "LSB;label=32;scalar=64") + "2\n(" + raw<double>({3.25, -1}) + ")",
         {3.25, -1}},
        {"binary, 32-bit scalars", header("binary", "LSB;label=64;scalar=32") + "2(" + raw<float>({0.5f, 8}) + ")",
         {0.5, 8}},
        {"binary, a value that looks like a parenthesis", header("binary") + "1(" + raw<double>({0}).replace(0, 1, ")") + ")",
         {[] { double d = 0; char b[8] = {')'}; std::memcpy(&d, b, 8); return d; }()}},
        {"binary, uniform", header("binary") + "3{" + raw<double>({9}) + "}", {9, 9, 9}},
        {"binary, empty", header("binary") + "0()", {}},
        {"binary, empty as its length alone", header("binary") + "0;", {}},
    };
    for (const auto &c : cases) {
        FoamInput in(c.text, "list");
        std::vector<double> values;
        in.scalarList(values);
        EXPECT_EQ(values, c.values) << c.what;
    }
}

TEST(FoamInput, LabelListsAndHeaderSizes)
{
    // The label=64 arch gives 8-byte labels, and 5000000000 must survive because it does not fit
    // in 32 bits.
    const std::string text = header("binary", "LSB;label=64;scalar=64") + "2(" + raw<int64_t>({5000000000, 7}) + ")";
    FoamInput in(text, "l");
    EXPECT_EQ(in.header().labelBytes, 8);
    std::vector<int64_t> labels;
    in.labelList(labels);
    EXPECT_EQ(labels, (std::vector<int64_t>{5000000000, 7}));

    const std::string_view four = "4(0 1 2 3)";
    FoamInput ascii(four, "a");
    // The vector is cleared so that the comparison sees only the second list's labels.
    labels.clear();
    ascii.labelList(labels);
    EXPECT_EQ(labels, (std::vector<int64_t>{0, 1, 2, 3}));
}

TEST(FoamInput, DamagedFilesAreRefusedWithTheFileAndLine)
{
    // Each case must throw FoamReadError with the quoted file name and a "(line " position. Among
    // them are counts larger than the bytes that follow, a big-endian arch, a 16-bit label and an
    // unknown format.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"binary list cut short", header("binary") + "3(" + raw<double>({1, 2})},
        {"binary list longer than the file", header("binary") + "1000000000000(" + raw<double>({1})},
        {"ascii list cut short", "3(1 2"},
        {"a word among numbers", "2(1 x)"},
        {"negative length", "-2(1 2)"},
        {"a uniform list of more values than the file has bytes", "900000000{1.5}"},
        {"binary, the same", header("binary") + "900000000{" + raw<double>({1}) + "}"},
        {"no list at all", "hello"},
        {"big-endian", header("binary", "MSB;label=32;scalar=64") + "1(" + raw<double>({1}) + ")"},
        {"odd sizes", header("binary", "LSB;label=16;scalar=64") + "0()"},
        {"unknown format", header("zip") + "0()"},
    };
    for (const auto &[what, text] : cases) {
        try {
            FoamInput in(text, "/case/points");
            std::vector<double> values;
            in.scalarList(values);
            ADD_FAILURE() << what << ": no error";
        } catch (const FoamReadError &e) {
            EXPECT_NE(std::string(e.what()).find("'/case/points'"), std::string::npos) << what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("(line "), std::string::npos) << what;
        }
    }
}

TEST(FoamInput, SkipsEntriesHoldingBinaryLists)
{
    // After each skipEntry the next word must be the keyword of the following entry. This must
    // hold across binary nonuniform lists, an empty list, and "nonuniform 0;" with no list body.
    const std::string text = header("binary") + "internalField nonuniform List<scalar> 2(" +
                             raw<double>({1.0, 59.0 /* ';' inside the bytes */}) + ");\n" +
                             "other nonuniform List<vector> 1(" + raw<double>({1, 2, 3}) + ");\n" +
                             "empty nonuniform 0();\nbare nonuniform 0;\nlast 7;";
    FoamInput in(text, "f");
    EXPECT_EQ(in.word(), "internalField");
    in.skipEntry();
    EXPECT_EQ(in.word(), "other");
    in.skipEntry();
    EXPECT_EQ(in.word(), "empty");
    in.skipEntry();
    EXPECT_EQ(in.word(), "bare");
    in.skipEntry();
    EXPECT_EQ(in.word(), "last");
    EXPECT_EQ(in.label(), 7);
}

TEST(FaceArea, TrianglesAndPolygonsAsTheMeshComputesThem)
{
    const std::vector<double> xyz = {
        0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,   // unit square
        1, 1, 1,                              // 4: lifted corner
        2, 0.5, 0,                            // 5: makes a pentagon with the square
    };
    struct Case {
        std::string what;
        std::vector<int64_t> face;
        double area;
    };
    // The area is half the magnitude of the summed cross products. For the warped quad that equals
    // half of diagonal (1,1,1) crossed with diagonal (-1,1,0), which is (-1,-1,2), so sqrt(6)/2 =
    // sqrt(1.5). The pentagon is the unit square plus a triangle of base 1 and height 1, so 1.5.
    // Two points enclose no area.
    const std::vector<Case> cases = {
        {"triangle", {0, 1, 3}, 0.5},
        {"square", {0, 1, 2, 3}, 1.0},
        {"square, other orientation", {3, 2, 1, 0}, 1.0},
        {"pentagon", {0, 1, 5, 2, 3}, 1.5},
        // A warped face counts the magnitude of its summed area vector, not the sum of areas.
        {"warped quad", {0, 1, 4, 3}, std::sqrt(1.5)},
        {"degenerate", {0, 1}, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(korvane::foam::faceArea(xyz.data(), c.face.data(), c.face.size()), c.area, 1e-15) << c.what;
}
