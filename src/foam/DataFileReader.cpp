/*
 * Parses the text of one function-object output file as the Sink of a GrowingFile: update() has
 * the file hand over each complete line, or just the first character of an overlong one, and
 * startAgain when it must be read from its start. Comment lines before the first data line build
 * header_ and the probe details; the first data line turns the header into slots (startData). Each
 * row after that is split into tokens, and a slot gets its columns when its first number arrives,
 * so columnNames_ grows in the order values appear. Values go into the Series chosen by the row's
 * patch or field key, and grew_, cleared by update(), records whether anything was added.
 */
#include "foam/DataFileReader.h"

#include <algorithm>
#include <cmath>

namespace korvane::foam {
namespace {

// Only probes files use it, with <= in readRow: a value at or below it is missing.
constexpr double kOutsideMesh = -1e300;  // a probe outside the mesh writes about -1.8e307

// A column whose values name the series a row belongs to: the patch of a yPlus or wallShearStress
// file, the field of a fieldMinMax file (one row per field and time).
bool isSeriesKey(std::string_view name) { return name == "patch" || name == "field"; }

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// 3, 6 and 9 components get the vector, symmetric tensor and tensor suffixes; any other count is
// numbered from 0, e.g. 2 gives "0", "1".
std::vector<std::string> componentNames(int components)
{
    if (components == 3)
        return {"x", "y", "z"};
    if (components == 6)
        return {"xx", "xy", "xz", "yy", "yz", "zz"};
    if (components == 9)
        return {"xx", "xy", "xz", "yx", "yy", "yz", "zx", "zy", "zz"};
    std::vector<std::string> names;
    for (int i = 0; i < components; ++i)
        names.push_back(std::to_string(i));
    return names;
}

// The names of the columns a token of this shape gives under `name`: N; N_x, N_y, N_z; and for
// several vectors under G(a b ...) G_a_x .. G_b_z (with numbers in place of a, b, ... when the
// parentheses do not name as many parts as there are vectors).
std::vector<std::string> columnNamesOf(const std::string &name, const TokenShape &shape)
{
    if (shape.kind == TokenShape::Kind::Number)
        return {name};
    const std::vector<std::string> components = componentNames(shape.components);
    std::vector<std::string> parts;
    if (!shape.nested) {
        parts.push_back(name);
    } else {
        std::vector<std::string_view> inner;
        const std::size_t open = name.find('(');
        std::string group = name;
        // E.g. "forces(pressure viscous)" with two 3-vectors: inner is {pressure, viscous} and
        // group "forces", giving forces_pressure_x .. forces_viscous_z. Text in front of "(" is
        // required; when the count inside the parentheses differs from the vectors, the whole name
        // takes an index: "forces(pressure viscous)_0_x".
        if (open != std::string::npos && open > 0 && name.back() == ')') {
            splitTokens(std::string_view(name).substr(open + 1, name.size() - open - 2), inner);
            group = name.substr(0, open);
        }
        for (int v = 0; v < shape.vectors; ++v)
            parts.push_back(static_cast<int>(inner.size()) == shape.vectors
                                ? group + "_" + std::string(inner[static_cast<std::size_t>(v)])
                                : name + "_" + std::to_string(v));
    }
    std::vector<std::string> names;
    for (const std::string &part : parts)
        for (const std::string &c : components)
            names.push_back(part + "_" + c);
    return names;
}

} // namespace

// "force_0.dat": the last dot is at 7, so the stem is "force_0" and the extension ".dat"; the
// digits after the last underscore give index 0 and base "force.dat". "p_rgh" keeps -1 because
// "rgh" is no number; a name whose only dot leads (".x_1") is all stem. At most six digits keep
// stoi within int.
ContinuationName continuationOf(std::string_view fileName)
{
    ContinuationName result{std::string(fileName), -1};
    const std::size_t dot = fileName.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    const std::string_view extension = fileName.substr(stem.size());
    const std::size_t underscore = stem.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == stem.size())
        return result;
    const std::string_view digits = stem.substr(underscore + 1);
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return result;
    result.base = std::string(stem.substr(0, underscore)) + std::string(extension);
    result.index = std::stoi(std::string(digits));
    return result;
}

DataFileReader::DataFileReader(std::filesystem::path path, ReadLimits limits)
    : file_(std::make_unique<GrowingFile>(std::move(path), limits)), limits_(limits)
{
    // A limit of 0 would class every non-empty line as too long.
    limits_.longestLine = std::max<std::size_t>(limits_.longestLine, 1);
    // The file name without its continuation number ("U_1" gives "U"); startData puts it in front
    // of each probe's header name.
    probeField_ = continuationOf(file_->path().filename().string()).base;
}

// The file is read anew: everything read from it is dropped (the file keeps its place).
void DataFileReader::startAgain()
{
    // The assignment resets every member, file_ included; the GrowingFile is moved out first and
    // back afterwards, so it keeps its place in the file, and the new reader's own GrowingFile is
    // dropped.
    std::unique_ptr<GrowingFile> file = std::move(file_);
    *this = DataFileReader(file->path(), limits_);
    file_ = std::move(file);
}

DataFileReader::Update DataFileReader::update()
{
    // startData and readRow set grew_ while file_->update hands lines over; only an Appended
    // change consults it.
    grew_ = false;
    switch (file_->update(*this)) {
    case GrowingFile::Change::Gone:
        return Update::Gone;
    case GrowingFile::Change::ReadAgain:
        return Update::ReadAgain;
    case GrowingFile::Change::Appended:
        return grew_ ? Update::Grew : Update::Unchanged;
    case GrowingFile::Change::Unchanged:
        break;
    }
    return Update::Unchanged;
}

void DataFileReader::longLine(char first)
{
    if (first == '#')
        return;  // a comment, however long
    // An overlong line as the first non-comment line: with no header yet the file is no data file;
    // with one, the data part starts here all the same.
    if (!dataFile_) {
        if (header_.empty()) {
            notData_ = true;
            return;
        }
        startData();
    }
    // A data line this long is a bad row: left out.
}

void DataFileReader::processLine(std::string_view line)
{
    if (notData_)
        return;
    // Checked before the '\r' is taken off, so a line end of "\r\n" counts towards the limit.
    if (line.size() > limits_.longestLine) {
        longLine(line.front());
        return;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return;
    // Only a '#' in the first column makes a comment; an indented one is read as a data line.
    if (line[0] == '#') {
        if (!dataFile_)   // comments between data lines change nothing
            processComment(line.substr(1));
        return;
    }
    if (!dataFile_) {
        // Once notData_ is set, wantsMore() returns false and every later line is dropped at the
        // top of processLine.
        if (header_.empty()) {
            notData_ = true;
            return;
        }
        startData();
    }
    readRow(line);
}

void DataFileReader::processComment(std::string_view text)
{
    splitTokens(text, tokens_);
    if (tokens_.empty())
        return;
    // Every "Time" comment replaces header_, so the last one before the data counts.
    if (tokens_[0] == "Time") {
        header_.assign(tokens_.begin(), tokens_.end());
        // "# Time" alone: the probes' names stand on the line before (or only their places).
        if (header_.size() == 1 && probes_) {
            if (!probeNames_.empty())
                header_.insert(header_.end(), probeNames_.begin(), probeNames_.end());
            else
                for (std::size_t k = 0; k < probePoints_; ++k)
                    header_.push_back(std::to_string(k));
        }
    } else if (tokens_[0] == "Probe") {
        probes_ = true;
        // "# Probe 0 (0.1 0 0)" has a token starting with "(", so it counts one probe place; each
        // such line adds one.
        const bool place = std::any_of(tokens_.begin() + 1, tokens_.end(),
                                       [](std::string_view t) { return t.front() == '('; });
        if (place)
            ++probePoints_;
        else if (tokens_.size() > 1)
            probeNames_.assign(tokens_.begin() + 1, tokens_.end());
    } else if (tokens_[0] == "x" && tokens_.size() > 1 && probePoints_ == 0) {
        // "# x 0.1 0.2 ...", "# y ...", "# z ...": the places of the probes, one per number.
        double v = 0;
        // Only the "x" line is used, and only when no place line was counted: its numbers give the
        // probe count, so "# x 0.1 0.2" gives two probes.
        if (std::all_of(tokens_.begin() + 1, tokens_.end(), [&](std::string_view t) { return readNumber(t, v); })) {
            probes_ = true;
            probePoints_ = tokens_.size() - 1;
        }
    }
}

void DataFileReader::startData()
{
    dataFile_ = true;
    grew_ = true;
    // Header Time Ux_initial Ux_final: Ux_final becomes Ignored. Position 0 (Time) is never a
    // slot.
    const bool initialOnly = std::any_of(header_.begin() + 1, header_.end(),
                                         [](const std::string &n) { return endsWith(n, "_initial"); });
    bool patches = false;
    for (std::size_t i = 1; i < header_.size(); ++i) {
        Slot slot;
        // A probes slot is named field plus probe: "p" and "0" give "p0".
        slot.name = probes_ ? probeField_ + header_[i] : header_[i];
        if (!probes_ && isSeriesKey(header_[i])) {
            slot.state = SlotState::Patch;
            patches = true;
        } else if (initialOnly && !endsWith(header_[i], "_initial")) {
            slot.state = SlotState::Ignored;
        }
        slots_.push_back(std::move(slot));
    }
    // Without a patch or field column a single unnamed series exists from the header on, so the
    // file shows as a data set before its first row; otherwise seriesFor creates series row by
    // row.
    if (!patches)
        series_.emplace_back();  // the data set exists from its header on
}

bool DataFileReader::hasPatchColumn() const
{
    // With an empty header, begin() + 1 would lie past the end, so the scan starts at begin().
    return !probes_ && std::any_of(header_.begin() + (header_.empty() ? 0 : 1), header_.end(), isSeriesKey);
}

std::vector<std::size_t> DataFileReader::columnsInHeaderOrder() const
{
    std::vector<std::size_t> order(columnNames_.size());
    for (std::size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    // Columns are ordered by their slot, which is their header position; a stable sort keeps a
    // slot's components in x, y, z order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return columnSlot_[a] < columnSlot_[b]; });
    return order;
}

Series &DataFileReader::seriesFor(std::string_view patch)
{
    // Consecutive rows of the same patch skip the search through series_.
    if (lastSeries_ < series_.size() && series_[lastSeries_].patch == patch)
        return series_[lastSeries_];
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i].patch == patch) {
            lastSeries_ = i;
            return series_[i];
        }
    Series s;
    s.patch = std::string(patch);
    series_.push_back(std::move(s));
    lastSeries_ = series_.size() - 1;
    return series_.back();
}

TokenShape DataFileReader::slotValues(std::size_t i)
{
    values_.clear();
    // Token 0 is the time, so slot i reads token i + 1; readToken decides its shape.
    if (flatComponents_ <= 0)
        return i + 1 < tokens_.size() ? readToken(tokens_[i + 1], values_) : TokenShape{};
    // Plain numbers, flatComponents_ of them per probe.
    const std::size_t k = static_cast<std::size_t>(flatComponents_);
    // With 3 per probe, slot 2 reads tokens 7 to 9. A row too short for them, or any token that is
    // no number, leaves the whole probe missing.
    const std::size_t from = 1 + i * k;
    if (from + k > tokens_.size())
        return {};
    for (std::size_t t = from; t < from + k; ++t) {
        double v = 0;
        if (!readNumber(tokens_[t], v)) {
            values_.clear();
            return {};
        }
        values_.push_back(v);
    }
    return {TokenShape::Kind::Vectors, 1, false, flatComponents_};
}

void DataFileReader::readRow(std::string_view line)
{
    splitTokens(line, tokens_);
    double time = 0;
    if (tokens_.empty() || !readNumber(tokens_[0], time))
        return;
    // An older probes file of vectors: 3 (6, 9) plain numbers per probe, decided by its first row.
    if (flatComponents_ == 0) {
        // Decided once, on the first row whose time is a number; -1 keeps it from being tried
        // again. Two probes and "0.1 1 2 3 4 5 6" give 6 values, 3 per probe, so each probe is a
        // vector. One value per probe fails values / probes > 1.
        flatComponents_ = -1;
        const std::size_t values = tokens_.size() - 1, probes = slots_.size();
        if (probes_ && probes > 0 && values % probes == 0 && values / probes > 1) {
            const std::size_t k = values / probes;
            double v = 0;
            if ((k == 3 || k == 6 || k == 9) &&
                std::all_of(tokens_.begin() + 1, tokens_.end(), [&](std::string_view t) { return readNumber(t, v); }))
                flatComponents_ = static_cast<int>(k);
        }
    }
    row_.assign(columnNames_.size(), kMissing);
    key_.clear();
    bool any = false;
    const std::size_t count =
        flatComponents_ > 0 ? slots_.size() : std::min(slots_.size(), tokens_.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Slot &slot = slots_[i];
        if (slot.state == SlotState::Patch) {
            // A file with a patch and a field column: one series per patch and field.
            if (!key_.empty())
                key_ += ' ';
            key_.append(tokens_[i + 1]);
            continue;
        }
        if (slot.state == SlotState::Text || slot.state == SlotState::Ignored)
            continue;
        const TokenShape shape = slotValues(i);
        if (shape.kind == TokenShape::Kind::Missing)
            continue;
        if (shape.kind == TokenShape::Kind::Text) {
            if (slot.state == SlotState::Unknown)
                slot.state = SlotState::Text;
            continue;
        }
        // The first numeric value fixes the slot's shape and puts its columns at the end of
        // columnNames_; row_ grows to match.
        if (slot.state == SlotState::Unknown) {
            slot.state = SlotState::Numbers;
            slot.shape = shape;
            slot.firstColumn = columnNames_.size();
            for (std::string &name : columnNamesOf(slot.name, shape)) {
                columnNames_.push_back(std::move(name));
                columnSlot_.push_back(i);
            }
            row_.resize(columnNames_.size(), kMissing);
        } else if (!(shape == slot.shape)) {
            continue;  // a value of another shape than the column's: missing
        }
        for (std::size_t k = 0; k < values_.size(); ++k) {
            const double v = values_[k];
            if (probes_ && v <= kOutsideMesh)
                continue;
            row_[slot.firstColumn + k] = v;
            any = true;
        }
    }
    // A row with no value kept (only its key, or only missing values) adds nothing and creates no
    // series.
    if (!any)
        return;
    Series &s = seriesFor(key_);
    const std::size_t rows = s.times.size();
    // A column that appears after this series already has rows is filled with kMissing for those
    // rows: with 4 rows, a new column starts as 4 missing values before this row's value, so every
    // column stays as long as times.
    if (s.columns.size() < columnNames_.size())
        s.columns.resize(columnNames_.size(), std::vector<double>(rows, kMissing));
    s.times.push_back(time);
    for (std::size_t c = 0; c < s.columns.size(); ++c)
        s.columns[c].push_back(row_[c]);
    ++s.version;
    grew_ = true;
}

} // namespace korvane::foam
