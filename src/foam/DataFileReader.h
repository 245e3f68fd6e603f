#pragma once
// One file that an OpenFOAM function object writes (postProcessing/<fo>/<start>/<file>), read
// incrementally: every update reads only the bytes added since the last one. A last line without
// its line end waits until it is complete; a file that shrank, was replaced or whose beginning
// changed is read again from its start. The file is only ever opened for reading.
//
// Reading rules: lines starting with "#" are comments; the column names are the tokens of the last
// comment line whose first token is "Time" before the first data line. A file without such a line
// before its data is not a data file. In a data line the first token is the time; "(a b c)" is a
// vector and "((a b c) (d e f))" several. "N/A", a line that ends early and, in a probes file
// ("# Probe k (x y z)" comments), a value of -1e300 or below are missing values. A column of text
// (solver names, true/false) is left out; a file with "<field>_initial" columns keeps only those;
// a "patch" column splits the rows into one series per patch.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foam/FoamTokens.h"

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
    std::string patch;                          // empty without a patch column
    std::vector<double> times;
    std::vector<std::vector<double>> columns;   // [column of the file][row]; kMissing where missing
    uint64_t version = 0;                       // grows with every added row
};

class DataFileReader {
public:
    explicit DataFileReader(std::filesystem::path path);

    enum class Update {
        Unchanged,
        Grew,       // rows were added (or the header, or a first series)
        ReadAgain,  // the file shrank, was replaced or changed: everything was read anew
        Gone,       // the file cannot be read any more; everything read is dropped
    };
    Update update();

    const std::filesystem::path &path() const { return path_; }
    // A header line came before the first data line, or so far no data line but a header line.
    bool isDataFile() const { return dataFile_ || (!notData_ && !header_.empty()); }
    // Its rows go to one series per patch (none exists before the first row).
    bool hasPatchColumn() const;
    bool isProbes() const { return probes_; }
    const std::vector<std::string> &columnNames() const { return columnNames_; }
    // The columns in the order of the header (columnNames() has them in the order their first
    // value came).
    std::vector<std::size_t> columnsInHeaderOrder() const;
    const std::vector<Series> &series() const { return series_; }
    double dateDays() const { return dateDays_; }   // modification time at the last read (local)
    uint64_t generation() const { return generation_; }  // grows whenever the file is read anew
    // Why the last update could not open the file ("Permission denied"); empty when it could.
    const std::string &openError() const { return openError_; }

    // Bytes of a line without line end after which the file is taken for no data file (an
    // executable or a graph file holds no such short lines).
    static constexpr std::size_t kLongestLine = std::size_t{1} << 20;

private:
    enum class SlotState { Unknown, Numbers, Text, Ignored, Patch };
    struct Slot {
        std::string name;        // as in the header (probes: field and probe number)
        SlotState state = SlotState::Unknown;
        TokenShape shape;
        std::size_t firstColumn = 0;  // its columns in columnNames_
    };

    void reset();
    bool readFrom(int fd, uint64_t size);
    void processLine(std::string_view line);
    void startData();
    void readRow(std::string_view line);
    Series &seriesFor(std::string_view patch);

    std::filesystem::path path_;
    std::string probeField_;
    // Identity of the file as last read, and how far it was read.
    uint64_t device_ = 0, inode_ = 0;
    uint64_t offset_ = 0;
    std::string prefix_;     // its first bytes and the last bytes read, to notice a file
    std::string lastBytes_;  // written anew in place
    bool started_ = false;  // something was read since the last reset
    bool notData_ = false;  // a data line came before any header: ignored until it changes
    bool dataFile_ = false;
    bool probes_ = false;
    double dateDays_ = 0;
    uint64_t generation_ = 0;
    std::string openError_;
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
};

} // namespace korvane::foam
