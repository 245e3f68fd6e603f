// The reader's shortcuts give what the long way gives: numbers as std::from_chars reads them, and
// the tables' names without building the tables.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "foam/SolverLogFixtures.h"
#include "foam/SolverLogLine.h"

using namespace korvane;

// For each text, the value the reader takes from a "deltaT = " line must equal std::from_chars bit
// for bit. The list holds exponents with leading zeros, 9007199254740993 (halfway between two
// doubles), subnormals, the largest double and long digit strings.
TEST(SolverLogLine, NumbersAreReadBitForBitAsFromCharsReadsThem)
{
    const std::vector<std::string> texts = {
        "0.0538101", "4.72e-005", "-1.98669", "1080.25", "0", "-0", ".5", "5.", "1E5", "1e+22", "1e23",
        "0.1e-22", "1e-23", "9007199254740992", "9007199254740993", "1234567890123456789",
        "12345678901234567890", "0.30000000000000004", "2.2250738585072014e-308", "1.7976931348623157e308",
        "4.9406564584124654e-324", "123.456e-10", "0.000000000000000000001"};
    for (const std::string &text : texts) {
        const foam::SolverLogLine l = foam::readSolverLogLine("deltaT = " + text);
        double expected = 0;
        // The reference value, parsed with the standard library's default general format.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(l.kind, foam::SolverLogLine::Kind::DeltaT) << text;
        // memcmp compares the bytes, so "-0" must keep its sign; == would take -0 and 0 as equal.
        EXPECT_EQ(std::memcmp(&l.value[0], &expected, sizeof expected), 0) << text;
    }
    // Not numbers, or numbers with something after them: no deltaT line.
    for (const std::string text : {"1e", "1e+", "-", ".", "e5", "1.2.3", "0x10"})
        EXPECT_NE(foam::readSolverLogLine("deltaT = " + text).kind, foam::SolverLogLine::Kind::DeltaT) << text;
}

// tableHeads must give the same regions and groups in the same order as the full tables, for real
// logs from several solvers.
TEST(SolverLogReader, TableHeadsNameTheTablesInTheirOrder)
{
    for (const char *name : {"v1912-chtMultiRegionFoam-multiRegionHeater.log", "v1912-interFoam-damBreak.log",
                             "v1912-pimpleFoam-pitzDaily-3outer.log", "v1912-rhoSimpleFoam-squareBend.log",
                             "org8-pimpleFoam-fubs.log.gz"}) {
        const std::string text = test::solverLogText(name);
        ASSERT_FALSE(text.empty()) << name;
        // Whole and cut short (the last step still open).
        for (const std::size_t size : {text.size(), text.size() / 3}) {
            const foam::SolverLogReader reader = test::readLogText(text.substr(0, size));
            const std::vector<foam::LogTable> tables = reader.tables(), heads = reader.tableHeads();
            // Equal counts first, so the loop below never indexes heads past its end.
            ASSERT_EQ(heads.size(), tables.size()) << name;
            for (std::size_t i = 0; i < tables.size(); ++i) {
                EXPECT_EQ(heads[i].region, tables[i].region) << name;
                EXPECT_EQ(heads[i].group, tables[i].group) << name;
            }
        }
    }
}
