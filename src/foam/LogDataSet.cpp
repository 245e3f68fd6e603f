#include "foam/LogDataSet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/CsvKinds.h"

namespace korvane::foam {

std::string logDataSetName(const std::string &logName, const LogTable &table)
{
    return logName + ": " + (table.region.empty() ? table.group : table.region + " " + table.group);
}

model::ReadFile logReadFile(const std::string &name, const std::vector<const LogTable *> &parts, double dateDays,
                            MissingValues missing)
{
    model::ReadFile file;
    file.origin = model::ReadFile::Origin::OpenFoamFile;
    file.sCSVfile = file.sCSVbase = name;
    file.sCSVkind = std::string(model::kResidKind);
    file.dCSVdate = dateDays;

    struct RowRef {
        std::size_t part, row;
    };
    std::vector<RowRef> rows;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const LogTable &t = *parts[p];
        if (t.times.empty())
            continue;
        while (!rows.empty() && parts[rows.back().part]->times[rows.back().row] >= t.times.front())
            rows.pop_back();
        for (std::size_t r = 0; r < t.times.size(); ++r)
            rows.push_back({p, r});
    }

    std::vector<std::string> names;
    std::map<std::string, std::size_t> index;
    std::vector<std::vector<int>> partColumn;   // [column][part] -> the part's column, or -1
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (std::size_t c = 0; c < parts[p]->columns.size(); ++c) {
            auto [it, added] = index.emplace(parts[p]->columns[c], names.size());
            if (added) {
                names.push_back(parts[p]->columns[c]);
                partColumn.emplace_back(parts.size(), -1);
            }
            partColumn[it->second][p] = static_cast<int>(c);
        }
    auto valueAt = [&](std::size_t column, const RowRef &r) {
        const int c = partColumn[column][r.part];
        return c < 0 ? kMissing : parts[r.part]->values[static_cast<std::size_t>(c)][r.row];
    };
    std::vector<std::size_t> kept;
    for (std::size_t c = 0; c < names.size(); ++c)
        if (std::any_of(rows.begin(), rows.end(), [&](const RowRef &r) { return !std::isnan(valueAt(c, r)); }))
            kept.push_back(c);

    const auto nRows = kept.empty() ? 0 : static_cast<int32_t>(rows.size());
    file.nRows = file.nRowsRead = nRows;
    file.nCols = static_cast<int32_t>(kept.size()) + 1;
    file.ColTitle.resize(static_cast<std::size_t>(file.nCols) + 1);
    for (int32_t c = 1; c <= file.nCols; ++c) {
        auto &title = file.ColTitle[static_cast<std::size_t>(c)];
        title[0] = c == 1 ? "Time" : names[kept[static_cast<std::size_t>(c - 2)]];
        title[1] = std::to_string(c);
    }
    file.RawVal.recreate(file.nCols, nRows);
    for (int32_t r = 1; r <= nRows; ++r) {
        const RowRef &ref = rows[static_cast<std::size_t>(r - 1)];
        file.RawVal.at(1, r) = parts[ref.part]->times[ref.row];
        for (std::size_t k = 0; k < kept.size(); ++k)
            file.RawVal.at(static_cast<int32_t>(k) + 2, r) = valueAt(kept[k], ref);
    }
    if (missing == MissingValues::Carried)
        model::carryMissingValues(file.RawVal, nRows);
    return file;
}

} // namespace korvane::foam
