#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foam/CaseWallFaces.h"
#include "foam/FoamFileData.h"
#include "foam/FoamInput.h"
#include "support/SlabCase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane::foam;
using korvane::test::SlabCase;
using korvane::test::TempDir;

namespace {

std::string unpack(const fs::path &file)
{
    gzFile in = gzopen(file.c_str(), "rb");
    std::string text;
    char block[1 << 16];
    for (int got; (got = gzread(in, block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(got));
    gzclose(in);
    return text;
}

void pack(const fs::path &file, const std::string &text)
{
    gzFile out = gzopen(file.c_str(), "wb9");
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
}

// Puts `inserted` into the compressed file before the first `before`.
void insertBefore(const fs::path &file, const std::string &before, const std::string &inserted)
{
    std::string text = unpack(file);
    text.insert(text.find(before), inserted);
    pack(file, text);
}

std::string messageOf(const fs::path &caseDir)
{
    try {
        CaseWallFaces::read(caseDir.string(), "", {});
    } catch (const FoamReadError &e) {
        return e.what();
    }
    return "(no error)";
}

constexpr std::size_t kBlankMB = std::size_t{4} << 20;

} // namespace

// Megabytes of blank lines inside a header, or of spaces between entries, are not what a
// compressed file holds in memory; the figures and the line numbers of messages stay the file's.
TEST(CompressedFiles, RunsOfBlanksAreNotKept)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        TempDir dir;
        SlabCase slab;
        slab.gzip = true;
        slab.binary = binary;
        slab.write(dir.path() / "plain");
        slab.write(dir.path() / "bomb");
        const fs::path faces = dir.path() / "bomb" / "constant" / "polyMesh" / "faces.gz";
        const fs::path yPlus = dir.path() / "bomb" / "100" / "yPlus.gz";
        insertBefore(faces, "version", std::string(kBlankMB, '\n'));
        insertBefore(yPlus, "boundaryField", std::string(kBlankMB, ' '));

        const WallFaces want = CaseWallFaces::read((dir.path() / "plain").string(), "", {});
        const WallFaces got = CaseWallFaces::read((dir.path() / "bomb").string(), "", {});
        EXPECT_EQ(got.ys, want.ys);
        EXPECT_EQ(got.areas, want.areas);
        std::string reason;
        for (const fs::path &file : {faces, yPlus}) {
            const auto data = FoamFileData::load(file.string(), reason);
            ASSERT_TRUE(data) << reason;
            EXPECT_LT(data->text().size(), unpack(file).size() - kBlankMB + 1000) << file;
        }
    }
}

// A binary file's values are kept byte for byte, also where they look like a run of blanks.
TEST(CompressedFiles, BinaryValuesThatLookLikeBlanksAreKept)
{
    double spaces = 0;
    std::memset(&spaces, ' ', sizeof spaces);
    TempDir dir;
    SlabCase slab;
    slab.gzip = true;
    slab.binary = true;
    slab.yPlus = [&](const std::string &, int64_t) { return spaces; };
    slab.write(dir.path());
    const WallFaces got = CaseWallFaces::read(dir.str(), "", {});
    ASSERT_FALSE(got.ys.empty());
    for (double y : got.ys)
        EXPECT_EQ(y, spaces);
}

// A fault after shortened blanks is placed on the file's own line; a nan among the y+ values is
// named as not a number, with its patch and line, plain or compressed.
TEST(CompressedFiles, MessagesGiveTheFilesOwnLines)
{
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gz" : "plain");
        TempDir dir;
        SlabCase slab;
        slab.gzip = gzip;
        slab.write(dir.path());
        const fs::path yPlus = dir.path() / "100" / (gzip ? "yPlus.gz" : "yPlus");
        std::string text = gzip ? unpack(yPlus) : korvane::test::readFile(yPlus);
        text.insert(text.find("boundaryField"), std::string(100000, '\n') + std::string(500, ' '));
        const std::size_t value = text.find("value", text.find("bottom"));
        text.replace(value, text.find(';', value) - value, "value uniform nan");
        if (gzip)
            pack(yPlus, text);
        else
            std::ofstream(yPlus, std::ios::binary | std::ios::trunc) << text;
        std::size_t line = 1;
        for (std::size_t i = 0; i < value; ++i)
            line += text[i] == '\n';
        const std::string message = messageOf(dir.path());
        EXPECT_NE(message.find("patch 'bottom' is not a number (nan)"), std::string::npos) << message;
        EXPECT_NE(message.find("(line " + std::to_string(line) + ")"), std::string::npos) << message;
    }
}

TEST(CompressedFiles, AWordLongerThanAnyOpenFoamWordIsRefused)
{
    TempDir dir;
    SlabCase slab;
    slab.gzip = true;
    slab.write(dir.path());
    insertBefore(dir.path() / "100" / "yPlus.gz", "boundaryField", "note " + std::string(2 << 20, 'x') + ";\n");
    const std::string message = messageOf(dir.path());
    EXPECT_NE(message.find("/100/yPlus"), std::string::npos) << message;
    EXPECT_NE(message.find("a word of more than 1048576 characters"), std::string::npos) << message;
}
