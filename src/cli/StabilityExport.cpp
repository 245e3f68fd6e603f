/*
 * Writes an analysed data set's results table as csv and one column's results plot as PNG.
 * exportDataSet writes the csv first, then picks the column with columnOf, makes sure a
 * widget-capable QApplication exists, draws through plotPicture and saves; each written file is
 * named on `out`, each failure on `err`. FilePieces keeps the file names of a folder's data sets
 * apart, but only among the names one object has been asked for.
 */
#include "cli/StabilityExport.h"

#include <QImage>

#include "cli/PictureOutput.h"
#include "common/TextRoutines.h"
#include "model/Palette.h"
#include "model/ResultsCsv.h"
#include "model/ResultsTable.h"
#include "results/PlotView.h"
#include "results/ResultsView.h"
#include "ui/SaveFile.h"

namespace korvane::cli {
namespace {

// The plotted column: the one titled `name`, or the first line of the results table.
std::optional<int32_t> columnOf(const model::DataSet &data, const std::string &name)
{
    // An empty name matches the first table column, so nullopt comes only for a title no table
    // column has, or for a table without columns.
    for (const int32_t c : model::tableColumns(data))
        if (name.empty() || data.ColTitle[static_cast<std::size_t>(c)][0] == name)
            return c;
    return std::nullopt;
}

std::string columnList(const model::DataSet &data)
{
    std::string list;
    // For columns titled Cd and Cl this gives 'Cd', 'Cl'.
    for (const int32_t c : model::tableColumns(data))
        list += (list.empty() ? "'" : ", '") + data.ColTitle[static_cast<std::size_t>(c)][0] + "'";
    return list;
}

QImage plotPicture(const ExportOptions &o, const model::DataSet &data,
                   const model::MonParmTexts &boxes, int32_t column)
{
    // The bands take the palette's colours and the percentages as typed in the boxes.
    results::BandBoxes bands;
    bands.color = model::kBandPalette;
    bands.text = boxes.pct;
    results::ResultsView view;
    view.logScale = o.log;
    view.sPlotColName = data.ColTitle[static_cast<std::size_t>(column)][0];
    results::PlotView plot(data, view, [bands] { return bands; });
    plot.showBands(bands);
    return plot.picture(o.size.value_or(results::PlotView::designedSize()), column);
}

} // namespace

const std::string &FilePieces::pieceOf(const std::string &name)
{
    // The same name always gets the same piece, and the returned reference stays valid because
    // std::map nodes never move.
    if (auto known = pieces_.find(name); known != pieces_.end())
        return known->second;
    const std::string safe = fileSafeName(name);
    std::string piece = safe;
    // With "forces_force.dat" and "forces_force.dat-2" taken, a third name made safe to
    // "forces_force.dat" tries k = 2, then 3, and gets "forces_force.dat-3".
    for (int k = 2; taken_.count(piece) != 0; ++k)
        piece = safe + "-" + std::to_string(k);
    taken_.insert(piece);
    return pieces_.emplace(name, piece).first->second;
}

std::optional<std::string> checkExportOptions(const ExportOptions &o)
{
    if (o.png.empty() && (o.size || o.log || !o.column.empty()))
        return std::string("--size, --column and --log draw a picture: they need --png OUT.png");
    return std::nullopt;
}

ExportResult exportDataSet(const ExportOptions &o, const model::DataSet &data,
                           const model::MonParmTexts &boxes, const std::string &name,
                           const std::string &piece, std::ostream &out, std::ostream &err)
{
    const std::string who = name.empty() ? std::string() : name + ": ";
    ExportResult result = ExportResult::Written;
    // The csv failure stays in `result` even when the picture is then written.
    if (!o.csv.empty()) {
        const std::string path = pathWithPiece(o.csv, piece, ".csv");
        if (auto reason = ui::saveText(model::resultsTableCsv(data), path)) {
            err << who << "the table could not be written to '" << path << "': " << *reason << '\n';
            result = ExportResult::Failed;
        } else {
            out << "table: " << path << '\n';
        }
    }
    if (o.png.empty())
        return result;

    const std::optional<int32_t> column = columnOf(data, o.column);
    if (!column) {
        err << who << "no column '" << o.column << "' to plot; the columns are " << columnList(data)
            << '\n';
        // A failed csv outranks the missing column.
        return result == ExportResult::Failed ? result : ExportResult::NoSuchColumn;
    }
    const std::string path = pathWithPiece(o.png, piece, ".png");
    std::optional<std::string> reason;
    if (!startPictureApplication()) {
        reason = "no picture can be drawn in this process";
    } else {
        const QImage image = plotPicture(o, data, boxes, *column);
        // A null image means the plot could not draw the column; otherwise savePng's optional
        // reason decides.
        reason = image.isNull()
                     ? std::optional<std::string>(
                           "the column '" + data.ColTitle[static_cast<std::size_t>(*column)][0] +
                           "' cannot be drawn")
                     : ui::savePng(image, path);
    }
    if (reason) {
        err << who << "the picture could not be written to '" << path << "': " << *reason << '\n';
        return ExportResult::Failed;
    }
    out << "picture: " << path << '\n';
    // This is Written only when every file asked for was written.
    return result;
}

} // namespace korvane::cli
