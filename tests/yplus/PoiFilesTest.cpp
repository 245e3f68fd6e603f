/*
 * Tests the files behind the six POI boxes. readPoisLast reads a file of the six box texts
 * followed by a folder and a drive, each line ending in CRLF; poisLastText writes such text. Texts
 * are stored with "." as the decimal mark and shown with the current one, so the tests set
 * separators through ScopedSeparators, which holds only for its scope. readPoisDefaults reads a
 * file of at least six values, and builtInPois supplies the fallback texts.
 */
#include <gtest/gtest.h>

#include "common/Locale.h"
#include "support/TempDir.h"
#include "yplus/PoiFiles.h"

using namespace korvane;
using namespace korvane::yplus;

TEST(PoiFiles, LastFileRoundTripsUnderBothSeparators)
{
    test::TempDir dir;
    {
        // Decimal comma and thousands point, as the arguments of ScopedSeparators are ordered.
        ScopedSeparators de(",", ".");
        // An empty box and a text with two commas are kept as they are, apart from the first
        // separator.
        const PoiTexts boxes{"0,01", "2,5", "1,2,3", "11", "", "300"};
        const std::string text = poisLastText(boxes, "/data/case", "/");
        // only the first separator of a text is swapped
        EXPECT_EQ(text, "0.01\r\n2.5\r\n1.2,3\r\n11\r\n\r\n300\r\n/data/case\r\n/\r\n");
        // TempDir::write returns the written file's path; on reading, "." becomes "," again, so
        // "1.2,3" turns back into "1,2,3".
        auto back = readPoisLast(dir.write(kPoisLastFile, text));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pois, boxes);
        EXPECT_EQ(back->folder, "/data/case");
        EXPECT_EQ(back->drive, "/");
    }
    // After the comma scope has ended the same file is read with a decimal point, so the stored
    // "2.5" stays as it is.
    ScopedSeparators us(".", ",");
    auto asUs = readPoisLast(dir.str() + "/" + kPoisLastFile);
    ASSERT_TRUE(asUs);
    EXPECT_EQ(asUs->pois[1], "2.5");
}

TEST(PoiFiles, ShortOrMissingFilesAreRefused)
{
    test::TempDir dir;
    EXPECT_FALSE(readPoisLast(dir.str() + "/none.txt"));
    // Seven lines lack the drive line, so the last-file reader refuses them.
    EXPECT_FALSE(readPoisLast(dir.write("seven.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n/x\r\n")));
    // Five values are too few for six boxes.
    EXPECT_FALSE(readPoisDefaults(dir.write("five.txt", "1\n2\n3\n4\n5\n")));

    ScopedSeparators de(",", ".");
    // Only the first six lines are taken; the seventh and eighth are ignored, and ".01" becomes
    // ",01".
    auto eight = readPoisDefaults(dir.write("eight.txt", ".01\n1\n2.5\n11\n30\n300\n7\n8\n"));
    ASSERT_TRUE(eight);
    EXPECT_EQ(*eight, (PoiTexts{",01", "1", "2,5", "11", "30", "300"}));
    EXPECT_EQ(builtInPois()[0], "0,1");
}
