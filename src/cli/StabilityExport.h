#pragma once
// The pictures and tables `korvane-cli stability` writes of an analysed data set: the results
// plot of one column as the results window draws it (PNG), and the results table as csv.
#include <QSize>
#include <map>
#include <set>
#include <optional>
#include <ostream>
#include <string>

#include "model/DataSet.h"
#include "model/MonParms.h"

namespace korvane::cli {

struct ExportOptions {
    std::string png;     // OUT.png; empty: no picture
    std::string csv;     // OUT.csv; empty: no table
    std::string column;  // the plotted column's title; empty: the first line of the table
    std::optional<QSize> size;  // empty: the plot's size in the results window
    bool log = false;

    bool any() const { return !png.empty() || !csv.empty(); }
};

// What went wrong with the arguments, if anything (--size, --column and --log draw a picture,
// so they need --png).
std::optional<std::string> checkExportOptions(const ExportOptions &o);

enum class ExportResult { Written, NoSuchColumn, Failed };

// Writes what `o` asks for of the analysed data set `data`, named `name` in messages (empty for
// a csv file). A data set of a folder has files of its own: `piece` goes into their names,
// OUT-<piece>.png (see FilePieces); empty for none. Says what it wrote on `out` and what it
// could not on `err`.
ExportResult exportDataSet(const ExportOptions &o, const model::DataSet &data,
                           const model::MonParmTexts &boxes, const std::string &name,
                           const std::string &piece, std::ostream &out, std::ostream &err);

// The pieces of the file names of a folder's data sets: the name made safe for a file name
// ("forces/force.dat" -> "forces_force.dat"), and for a data set whose safe name another one
// has already taken ("forces_force.dat" itself), that name with "-2", "-3", ...: distinct data
// sets never write the same file. A data set keeps its piece for the life of the object.
class FilePieces {
public:
    const std::string &pieceOf(const std::string &name);

private:
    std::map<std::string, std::string> pieces_;   // data set -> piece
    std::set<std::string> taken_;
};

} // namespace korvane::cli
