#include "csv/MonitoredFile.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>

#include "model/CsvKinds.h"
#include "csv/LineReader.h"
#include "common/LocalDate.h"

namespace korvane::csv {
namespace {

using Status = MonitoredFileRead::Status;

std::string withoutExtension(const std::string &name)
{
    // The last four characters (".csv"), counted as characters.
    std::size_t cut = name.size();
    for (int n = 0; n < 4 && cut > 0; ++n) {
        --cut;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return name.substr(0, cut);
}

std::string megabytes(uint64_t bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

MonitoredFileRead readInto(model::DataSet &data, const std::string &path, uint64_t memoryLimit)
{
    MonitoredFileRead result;
    LineReader reader;
    if (!reader.open(path, result.reason))
        return result;
    // The header first, held to a length a header can have: a file of another kind (or without
    // line ends at all) is refused before the whole of it is read.
    reader.setLongestLine(kLongestHeader);
    std::string_view line;
    if (!reader.next(line)) {
        if (reader.failed())
            result.reason = reader.error();
        else
            result.status = Status::Empty;
        return result;
    }
    model::DataSet scratch;
    std::string header(line);
    if (!model::parse1st(scratch, header)) {
        result.status = Status::NotRecognised;
        return result;
    }
    if (reader.lineCut()) {
        result.status = Status::TooLarge;
        result.reason = "its first line is longer than " + megabytes(kLongestHeader) +
                        ", which no header of a results file is";
        return result;
    }
    // A data line holds as many fields as the header: one much longer is cut (its first fields
    // are all that is read of it anyway), so that memory stays bounded.
    reader.setLongestLine(kLongestHeader + 64 * static_cast<std::size_t>(scratch.nCols));
    if (!reader.rewind()) {
        result.reason = "the file cannot be read again";
        return result;
    }

    // Count first, as the tables are sized by the lines, then read from the start again.
    const int64_t lines = reader.countLines();
    if (lines < 0 || !reader.rewind()) {
        result.reason = reader.failed() ? reader.error() : "the file cannot be read again";
        return result;
    }
    if (lines > std::numeric_limits<int32_t>::max()) {
        result.status = Status::TooLarge;
        result.reason = "the file has more lines than the tables can count";
        return result;
    }
    result.lines = static_cast<int32_t>(lines);
    // The header again (a file rewritten since reads as it is now). Everything is read into a
    // scratch data set first and handed over at the end, so that a file that is refused leaves
    // the last analysed file in place.
    if (lines == 0 || !reader.next(line)) {
        result.status = Status::Empty;
        return result;
    }
    scratch = model::DataSet();
    header = std::string(line);
    if (!model::parse1st(scratch, header)) {
        result.status = Status::NotRecognised;
        return result;
    }
    const int32_t nRows = result.lines - 1;
    // The tables grow with fields x rows: a wide file is refused before anything is allocated.
    const uint64_t need = analysisMemory(scratch.nCols, nRows);
    if (need > memoryLimit) {
        result.status = Status::TooLarge;
        result.reason = "it has " + std::to_string(scratch.nCols) + " fields by " +
                        std::to_string(nRows) + " rows, and its analysis would need " +
                        megabytes(need) + " of memory (more than the " + megabytes(memoryLimit) +
                        " Korvane allows itself, half of this machine's memory)";
        return result;
    }
    scratch.RawVal.recreate(scratch.nCols, nRows);
    int32_t rowsRead = 0;
    while (rowsRead < nRows && reader.next(line))
        model::readDataLine(line, ++rowsRead, scratch);
    model::carryMissingValues(scratch.RawVal, rowsRead);
    if (reader.failed()) {
        result.reason = reader.error();
        return result;
    }

    scratch.sCSVfile = std::filesystem::path(path).filename().string();
    scratch.sCSVbase = withoutExtension(scratch.sCSVfile);
    scratch.nRows = nRows;
    scratch.nRowsRead = rowsRead;
    scratch.dCSVdate = fileDateDays(path);
    // The file part only: the parameters and results the data set holds stay as they are.
    static_cast<model::ReadFile &>(data) = std::move(static_cast<model::ReadFile &>(scratch));
    result.status = Status::Read;
    return result;
}

} // namespace

uint64_t analysisMemory(int32_t nCols, int32_t nRows)
{
    // RawVal, MAval, WinMin, WinMax, RelRange (8 bytes), WinMinIt, WinMaxIt (4), BandAt (2).
    constexpr uint64_t bytesPerCell = 5 * 8 + 2 * 4 + 2;
    return (static_cast<uint64_t>(std::max(nCols, 0)) + 1) *
           (static_cast<uint64_t>(std::max(nRows, 0)) + 1) * bytesPerCell;
}

uint64_t analysisMemoryLimit()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0)
        return uint64_t{1} << 30;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) / 2;
}

MonitoredFileRead readMonitoredFile(model::DataSet &data, const std::string &path,
                                    uint64_t memoryLimit)
{
    try {
        return readInto(data, path, memoryLimit);
    } catch (const std::bad_alloc &) {
        MonitoredFileRead result;
        result.status = Status::TooLarge;
        result.reason = "the file does not fit in memory";
        return result;
    }
}

} // namespace korvane::csv
