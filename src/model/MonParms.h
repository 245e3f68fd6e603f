#pragma once
// The monitoring parameters as the boxes of the parameter panel hold them, their file
// "MonParms.txt", their validation, the check for unapplied changes and the 10x scaling.
//
// The boxes show numbers with the user's decimal separator; the file always uses ".". The value
// of a box is its text with "0" put in front, read by the locale-aware reader, so that an empty
// box counts as 0 (and a leading sign makes the text no number).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/DataSet.h"
#include "model/NumberTexts.h"

namespace korvane::model {

struct MonParmTexts {
    std::string MAits;                     // MAitsTB: moving-average length
    std::string PEits;                     // PEitsTB: stability-window length
    std::array<std::string, kRanges> pct;  // pTB(0..4): range limits in percent, smallest first
    int minWhileMon = 1;                   // check box value: 0 unticked, 1 ticked, 2 greyed
};

// The parameters as numbers, once they are checked: what the analysis runs with.
struct MonParmValues {
    int16_t MAits = 50;                            // moving-average length, 2..16383
    int16_t PEits = 500;                           // stability window, 1..16383
    RangePercents pct{1, 1.8, 3.2, 5.7, 10};       // range limits in percent, increasing
    int minWhileMon = 1;
};

// The boxes read once: their numbers, or the refusal that names what is wrong (the message
// MonParmsValid gives).
struct MonParmsCheck {
    std::optional<MonParmValues> values;
    std::string refusal;
};
MonParmsCheck checkMonParms(const MonParmTexts &boxes);

// Captions of the boxes' labels, as the panel shows them.
extern const char *const kMAitsCaption;   // "# of Iterations in moving average filter"
extern const char *const kPEitsCaption;   // "# of Iterations for ORSI % calculations"
std::string rangeCaption(int b);         // "Smallest percentage range to isolate (%)", ...

// The defaults, wherever no parameter file gives others (a fresh folder, the command line):
// 50, 500, 1, 1.8, 3.2, 5.7, 10 with the user's decimal separator (asked now), ticked.
MonParmTexts defaultMonParmTexts();
// The same texts: the boxes start with the defaults (one set everywhere, so that a file gives
// the same table in the window and on the command line).
inline MonParmTexts designedMonParmTexts() { return defaultMonParmTexts(); }

// The value of a box: "0" & text through the locale-aware reader; nullopt when that is no number.
std::optional<double> boxValue(const std::string &text);

// Reads "MonParms.txt" into the boxes: line 1 MAits, line 2 PEits, lines 3 to 7 the ranges (each
// with its first "." swapped for the user's separator), line 8 the check box (its leading number
// rounded half to even, kept within 0..2). A shorter file fills only the boxes it has lines for;
// the others keep what `boxes` held. When the file cannot be read the boxes get the defaults.
// A file whose values APPLY would refuse (a window of 0, ranges that do not increase, text that
// is no number) loads nothing: the boxes get the defaults and `refusal` says what is wrong.
enum class MonParmsSource { File, Defaults, Refused };
MonParmsSource LoadMonParms(const std::string &path, MonParmTexts &boxes,
                            std::string *refusal = nullptr);

// The eight lines of the file, CR LF ended, each with its first locale separator made ".".
std::string monParmsFileText(const MonParmTexts &boxes);

// Writes the file; the reason when it fails.
std::optional<std::string> SaveMonParms(const std::string &path, const MonParmTexts &boxes);

// Whether APPLY may go on: nullopt when the boxes are valid, otherwise the message to show.
// Refuses, in this order: a box whose text is no number (naming the box); ranges that do not
// increase ("Please make sure that percentages increase from top to bottom"); a moving average
// below 2 ("2 is the minimum value for Moving Average iterations.... Please use a number >= 2 ");
// a moving average that is not a whole number up to 16383; a stability window that is not a
// whole number from 1 to 16383.
std::optional<std::string> MonParmsValid(const MonParmTexts &boxes);

// Whether the boxes differ from the values in effect (then APPLY is offered): the moving average
// or stability window differs from the applied count, or a range rounded to a 32-bit float
// differs from PctApplied. A box that holds no number counts as changed.
bool CheckMonParmsChanged(const MonParmTexts &boxes, int16_t nMAitsApplied, int16_t nPEitsApplied,
                          const std::array<float, kRanges> &PctApplied);
inline bool CheckMonParmsChanged(const MonParmTexts &boxes, const DataSet &data)
{
    return CheckMonParmsChanged(boxes, data.nMAitsApplied, data.nPEitsApplied, data.PctApplied);
}

// A range box's text times 10 (or divided by 10), written back in the locale's format with at
// most 15 significant digits; a text that is no number (read without the "0" prefix) stays.
std::string scaledRangeText(const std::string &text, bool larger);

// The five range limits in percent, as the band classifier reads them (the text read without
// any prefix; a text that is no number counts as 0).
std::array<double, kRanges> rangePercents(const MonParmTexts &boxes);

} // namespace korvane::model
