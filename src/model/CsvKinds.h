#pragma once
// Monitored csv files: their kinds, the header reader, the field reader `datpos` and the fast
// data-line reader of the folder watch, the analysed and left-out columns of each kind, and the
// twenty column names by which a clicked results line finds its column.
//
// Fields are separated by single commas, without quoting; a trailing comma does not make an extra
// field. The files always use "." as decimal point whatever the user's locale.
#include <array>
#include <limits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/DataSet.h"

namespace korvane::model {

inline constexpr std::string_view kForceKind = "force";
inline constexpr std::string_view kCoeffKind = "coeff";
inline constexpr std::string_view kResidKind = "resid";

// What `datpos` gives for a field beyond the end of the line. A field whose text is exactly this
// is taken for the end of the line too.
inline constexpr std::string_view kNotThere = "not there";

// Kind of a header line by its first characters, compared exactly: "Time (s),PO" force,
// "Time (s),FO" coeff, any other "Time (s)," resid; the empty text for anything else.
std::string_view csvKindOf(std::string_view headerLine);

// Field n (from 1) of a line, with its first "." swapped for the user's decimal separator (asked
// at this moment), or kNotThere when the line has fewer fields. Appends "," to `line` itself
// when it does not end with one. n below 1 gives kNotThere.
std::string datpos(std::string &line, int32_t n);

// Header line of a new file. The kind is decided first: for a header of no recognised kind
// nothing of the data set changes and the result is false (the last analysed file stays usable).
// Otherwise sCSVkind, nCols and ColTitle (sized nCols + 1, titles as `datpos` gives them) are
// set and the result is true. Appends "," to `line` as `datpos` does.
bool parse1st(DataSet &data, std::string &line);

// A data field of the file as a number: blanks around it allowed, optional sign, digits with one
// "." and an optional exponent; nullopt for empty text, anything else and values out of the
// double range. dataFieldValue reads those as 0.
std::optional<double> dataFieldNumber(std::string_view field);
double dataFieldValue(std::string_view field);

// A field as `datpos` returned it (first "." swapped for the locale's separator) as a number:
// the swap is undone and the field read as the file wrote it, so the value is always that of
// dataFieldValue on the original field. The locale-aware reader of typed text (readLocaleNumber)
// is not used for data: it skips the locale's thousands separators, so under a comma locale an
// unswapped "1.5" would read 15, and after the swap "1'5" (Swiss) or "1 000" would still read as
// numbers where the file holds none. (The only field that undoing the swap could misread is one
// that held the locale's separator before its first "." — impossible for "," as it splits fields.)
double datposFieldValue(std::string_view swappedField);

// One data line into row r of RawVal, columns 1..nCols, in one pass: the same values as reading
// each field with `datpos` and datposFieldValue, except that a field that is no number ("abc",
// empty) and every field after the line's end are kMissingValue, left for carryMissingValues.
constexpr double kMissingValue = std::numeric_limits<double>::quiet_NaN();
void readDataLine(std::string_view line, int32_t r, DataSet &data);

// Rows 1..rows of every column: a missing value takes the value of the row before; the rows
// before a column's first number take that number (0 for a column without any).
void carryMissingValues(Table2D<double> &values, int32_t rows);

// Columns the stability analysis covers: "coeff" 2..3, "force" 8..nCols, any other 2..nCols;
// the range is clipped to nCols (first > last when there is none).
struct ColumnRange {
    int32_t first = 0;
    int32_t last = -1;
};
ColumnRange analysedColumns(std::string_view kind, int32_t nCols);

// Columns that are analysed but get no line in the results table: 11..13 and 17..19 of "force".
bool leftOutOfTable(std::string_view kind, int32_t c);

// The column names a results line is matched by, in the order of matching (the first that occurs
// anywhere in the line wins, so CLF and CLR come before CL).
inline constexpr std::array<std::string_view, 20> kColumnNames = {
    "PRESSURE_FORCE_X",      "PRESSURE_FORCE_Y",      "PRESSURE_FORCE_Z",
    "VISCOUS_FORCE_X",       "VISCOUS_FORCE_Y",       "VISCOUS_FORCE_Z",
    "FORCE_COEFFICIENT_CLF", "FORCE_COEFFICIENT_CLR", "FORCE_COEFFICIENT_CD",
    "FORCE_COEFFICIENT_CL",  "Ux",                    "Uy",
    "Uz",                    "p",                     "k",
    "w",                     "T1",                    "T2",
    "T3",                    "T4"};

// The first entry of kColumnNames that occurs in the text, if any.
std::optional<std::string_view> firstColumnNameIn(std::string_view text);

} // namespace korvane::model
