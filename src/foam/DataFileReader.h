#pragma once
// One file that an OpenFOAM function object writes (postProcessing/<fo>/<start>/<file>), read
// incrementally: every update reads only the bytes added since the last one. A last line without
// its line end waits until it is complete; a file that shrank, was replaced or whose beginning
// changed is read again from its start, and so is a file taken for no data file once it changes.
// The file is only ever opened for reading.
//
// Reading rules: lines starting with "#" are comments; the column names are the tokens of the last
// comment line whose first token is "Time" before the first data line. A file without such a line
// before its data is not a data file. In a data line the first token is the time; "(a b c)" is a
// vector and "((a b c) (d e f))" several. "N/A", a line that ends early and, in a probes file
// ("# Probe k (x y z)" comments), a value of -1e300 or below are missing values. A column of text
// (solver names, true/false) is left out; a file with "<field>_initial" columns keeps only those;
// a "patch" column splits the rows into one series per patch, and a "field" column (fieldMinMax)
// into one per field.
//
// Older probes files: a "# Time" line alone takes its names from the "# Probe 0 1 2" line before it
// (or numbers the probes of the "# Probe k (x y z)" or "# x ..." lines), and a row of plain numbers
// that holds 3 (6, 9) of them per probe is a vector (tensor) per probe.
//
// A line longer than ReadLimits::longestLine is never held whole: a comment is skipped, a data
// line is a bad row (left out), and such a line before any header makes the file no data file
// (an executable or a graph file holds no short lines).
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foam/FoamTokens.h"
#include "foam/GrowingFile.h"

namespace korvane::foam {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// "force_0.dat" is continuation 0 of "force.dat"; "p_rgh" is no continuation (index -1).
struct ContinuationName {
    std::string base;
    int index = -1;
};
ContinuationName continuationOf(std::string_view fileName);

// The rows of one file, or of one patch of it. Rows whose values are all missing are not kept.
struct Series {
    std::string patch;                          // the patch (or field); empty without such a column
    std::vector<double> times;
    std::vector<std::vector<double>> columns;   // [column of the file][row]; kMissing where missing
    uint64_t version = 0;                       // grows with every added row
};

class DataFileReader : private GrowingFile::Sink {
public:
    explicit DataFileReader(std::filesystem::path path, ReadLimits limits = {});

    enum class Update {
        Unchanged,
        Grew,       // rows were added (or the header, or a first series)
        ReadAgain,  // the file shrank, was replaced or changed: everything was read anew
        Gone,       // the file cannot be read any more; everything read is dropped
    };
    Update update();

    const std::filesystem::path &path() const { return file_->path(); }
    // A header line came before the first data line, or so far no data line but a header line.
    bool isDataFile() const { return dataFile_ || (!notData_ && !header_.empty()); }
    // A data line (or a long line) came before any header: no data file, as far as it was read.
    bool isNotData() const { return notData_; }
    // Its rows go to one series per patch or field (none exists before the first row).
    bool hasPatchColumn() const;
    bool isProbes() const { return probes_; }
    const std::vector<std::string> &columnNames() const { return columnNames_; }
    // The columns in the order of the header (columnNames() has them in the order their first
    // value came).
    std::vector<std::size_t> columnsInHeaderOrder() const;
    const std::vector<Series> &series() const { return series_; }
    double dateDays() const { return file_->dateDays(); }   // modification time at the last read (local)
    uint64_t generation() const { return file_->generation(); }  // grows whenever the file is read anew
    // Why the last update could not open the file ("Permission denied"); empty when it could.
    const std::string &openError() const { return file_->openError(); }

private:
    enum class SlotState { Unknown, Numbers, Text, Ignored, Patch };
    struct Slot {
        std::string name;        // as in the header (probes: field and probe number)
        SlotState state = SlotState::Unknown;
        TokenShape shape;
        std::size_t firstColumn = 0;  // its columns in columnNames_
    };

    // What the file hands on.
    void startAgain() override;
    void line(std::string_view text) override { processLine(text); }
    void longLine(char first) override;
    bool wantsMore() const override { return !notData_; }

    void processLine(std::string_view line);
    void processComment(std::string_view text);
    void startData();
    void readRow(std::string_view line);
    // The numbers of slot i in the row's tokens; its shape (Missing when it has none).
    TokenShape slotValues(std::size_t i);
    Series &seriesFor(std::string_view patch);

    // The file (on the heap: it goes on reading while the rest is set back to its start).
    std::unique_ptr<GrowingFile> file_;
    ReadLimits limits_;
    std::string probeField_;
    bool notData_ = false;  // a data line came before any header: ignored until it changes
    bool dataFile_ = false;
    bool probes_ = false;
    std::vector<std::string> probeNames_;  // "# Probe 0 1 2" of the older layout
    std::size_t probePoints_ = 0;          // "# Probe k (x y z)" lines, or numbers of "# x ..."
    int flatComponents_ = 0;               // values per probe written without parentheses; -1: no
    bool grew_ = false;

    std::vector<std::string> header_;     // tokens after "#", "Time" first
    std::vector<Slot> slots_;             // header_[1..]
    std::vector<std::string> columnNames_;
    std::vector<std::size_t> columnSlot_;  // the header position of each column
    std::vector<Series> series_;
    std::size_t lastSeries_ = 0;

    // Scratch of the line reader.
    std::vector<std::string_view> tokens_;
    std::vector<double> values_, row_;
    std::string key_;   // the series of the row
};

} // namespace korvane::foam
