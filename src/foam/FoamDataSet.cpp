/*
 * Builds one monitored file from the parts of a data set. dataSetReadFile drops parts without
 * rows, sorts the rest into written order and turns each into a StitchedPart of its times and
 * named columns. stitchedReadFile then chains the parts' rows, with each later part cutting off
 * earlier rows from its first time on. It merges columns by name, drops any column that has no
 * value, and fills a 1-based table with Time in column 1. The returned file holds copies of the
 * values; the StitchedPart pointers are only read during the call.
 */
#include "foam/FoamDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "model/CsvKinds.h"

namespace korvane::foam {
namespace {

// A row of the stitched result, given as its part and that part's row; no value is copied until
// the table is filled.
struct RowRef {
    uint32_t part;
    uint32_t row;
};

const Series &seriesOf(const DataSetPart &p) { return p.file->series()[p.series]; }

} // namespace

model::ReadFile dataSetReadFile(const std::string &name, std::vector<DataSetPart> parts, MissingValues missing)
{
    // The newest date takes every part into account, including those dropped below for having no
    // rows; it is 0 when no part is given.
    double dateDays = 0;
    for (const DataSetPart &p : parts)
        dateDays = std::max(dateDays, p.file->dateDays());

    std::erase_if(parts, [](const DataSetPart &p) { return seriesOf(p).times.empty(); });
    // Written order: start folders by their time, in a folder F before F_0, F_1, ... (OpenFOAM
    // writes F_<n> only when the names before it are taken).
    std::stable_sort(parts.begin(), parts.end(), [](const DataSetPart &a, const DataSetPart &b) {
        // continuation is -1 for F itself, so F sorts before F_0, F_1 in the same start folder;
        // stable_sort keeps parts with equal keys in their given order.
        if (a.startTime != b.startTime)
            return a.startTime < b.startTime;
        return a.continuation < b.continuation;
    });

    std::vector<StitchedPart> stitched(parts.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const Series &s = seriesOf(parts[p]);
        const std::vector<std::string> &fileNames = parts[p].file->columnNames();
        stitched[p].times = &s.times;
        // Header indices beyond the series' columns are skipped, so they are never read out of
        // range.
        for (const std::size_t c : parts[p].file->columnsInHeaderOrder())
            if (c < s.columns.size())
                stitched[p].columns.emplace_back(fileNames[c], &s.columns[c]);
    }
    return stitchedReadFile(name, stitched, dateDays, false, missing);
}

model::ReadFile stitchedReadFile(const std::string &name, const std::vector<StitchedPart> &parts, double dateDays,
                                 bool fillStart, MissingValues missing)
{
    model::ReadFile file;
    file.origin = model::ReadFile::Origin::OpenFoamFile;
    file.sCSVfile = name;
    file.sCSVbase = name;
    file.sCSVkind = std::string(model::kResidKind);
    file.dCSVdate = dateDays;

    // The rows in order, a later part replacing the rows from its first time on.
    std::vector<RowRef> rows;
    auto timeOf = [&](const RowRef &r) { return (*parts[r.part].times)[r.row]; };
    for (uint32_t p = 0; p < parts.size(); ++p) {
        const std::vector<double> &times = *parts[p].times;
        if (times.empty())
            continue;
        // Rows are popped from the back while their time is at or after the new part's first time.
        // With part 0 at times 0..10 and part 1 starting at 5, part 0's rows for 5..10 go, and
        // part 1's rows follow the row at 4. Popping stops at the first earlier time, so only a
        // trailing run is removed.
        while (!rows.empty() && timeOf(rows.back()) >= times.front())
            rows.pop_back();
        for (uint32_t r = 0; r < times.size(); ++r)
            rows.push_back({p, r});
    }

    // Columns by name, in the order they first appear; for each part its column of that name.
    std::vector<std::string> names;
    // std::less<> lets find take the string_view without building a string.
    std::map<std::string, std::size_t, std::less<>> index;
    std::vector<std::vector<int>> partColumn;  // [column][part] -> the part's column, or -1
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (std::size_t c = 0; c < parts[p].columns.size(); ++c) {
            const std::string_view columnName = parts[p].columns[c].first;
            auto it = index.find(columnName);
            if (it == index.end()) {
                it = index.emplace(std::string(columnName), names.size()).first;
                names.emplace_back(columnName);
                partColumn.emplace_back(parts.size(), -1);
            }
            // If a name repeats within one part, that part's last column of that name wins.
            partColumn[it->second][p] = static_cast<int>(c);
        }
    // A part without the column gives kMissing for every one of its rows.
    auto valueAt = [&](std::size_t column, const RowRef &r) {
        const int c = partColumn[column][r.part];
        return c < 0 ? kMissing : (*parts[r.part].columns[static_cast<std::size_t>(c)].second)[r.row];
    };

    std::vector<std::size_t> kept;
    // A column is kept when at least one stitched row has a non-NaN value in it; rows that a later
    // part replaced do not count.
    for (std::size_t c = 0; c < names.size(); ++c)
        if (std::any_of(rows.begin(), rows.end(), [&](const RowRef &r) { return !std::isnan(valueAt(c, r)); }))
            kept.push_back(c);

    // Without a kept column, the file gets no rows and only the Time column, which hasValues
    // reports as holding no values.
    const auto nRows = kept.empty() ? 0 : static_cast<int32_t>(rows.size());
    file.nRows = file.nRowsRead = nRows;
    file.nCols = static_cast<int32_t>(kept.size()) + 1;
    // Titles and values are 1-based: index 0 of ColTitle is unused, and each title pairs the
    // column's name with its number as text.
    file.ColTitle.resize(static_cast<std::size_t>(file.nCols) + 1);
    for (int32_t c = 1; c <= file.nCols; ++c) {
        auto &title = file.ColTitle[static_cast<std::size_t>(c)];
        title[0] = c == 1 ? "Time" : names[kept[static_cast<std::size_t>(c - 2)]];
        title[1] = std::to_string(c);
    }
    file.RawVal.recreate(file.nCols, nRows);
    for (int32_t r = 1; r <= nRows; ++r)
        file.RawVal.at(1, r) = timeOf(rows[static_cast<std::size_t>(r - 1)]);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto c = static_cast<int32_t>(k) + 2;
        for (int32_t r = 1; r <= nRows; ++r)
            file.RawVal.at(c, r) = valueAt(kept[k], rows[static_cast<std::size_t>(r - 1)]);
    }
    if (missing == MissingValues::Kept) {
        // as read: a missing value stays missing
    } else if (fillStart) {
        model::carryMissingValues(file.RawVal, nRows);
    } else {
        // Fills each gap with the last value above it, starting from 0, so a column NaN, NaN, 3,
        // NaN becomes 0, 0, 3, 3. Column 1, the times, is not filled.
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const auto c = static_cast<int32_t>(k) + 2;
            double previous = 0;
            for (int32_t r = 1; r <= nRows; ++r) {
                double &v = file.RawVal.at(c, r);
                if (!std::isnan(v))
                    previous = v;
                v = previous;
            }
        }
    }
    return file;
}

bool hasValues(const model::ReadFile &file) { return file.nRows > 0 && file.nCols > 1; }

} // namespace korvane::foam
