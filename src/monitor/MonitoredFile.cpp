#include "monitor/MonitoredFile.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "monitor/CsvKinds.h"
#include "monitor/LineReader.h"
#include "monitor/LocalDate.h"

namespace korvane::monitor {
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

// Reads the numbers of the data lines into RawVal on a second thread while the caller reads the
// next lines from the file: the lines are copied in batches of about 4 MB, at most two batches
// wait, and each row is written by the parsing thread alone.
class BatchParser {
public:
    explicit BatchParser(DataSet &data) : data_(data), worker_([this] { run(); }) {}
    ~BatchParser() { finish(); }
    BatchParser(const BatchParser &) = delete;
    BatchParser &operator=(const BatchParser &) = delete;

    void add(std::string_view line, int32_t row)
    {
        if (filling_.ends.empty())
            filling_.firstRow = row;
        filling_.text.append(line);
        filling_.ends.push_back(filling_.text.size());
        if (filling_.text.size() >= kBatchBytes)
            hand();
    }
    // Waits until every line handed over is in the table.
    void finish()
    {
        if (!worker_.joinable())
            return;
        hand();
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

private:
    static constexpr std::size_t kBatchBytes = std::size_t{4} << 20;
    struct Batch {
        std::string text;
        std::vector<std::size_t> ends;
        int32_t firstRow = 0;
    };

    void hand()
    {
        if (filling_.ends.empty())
            return;
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return waiting_.size() < 2; });
        waiting_.push_back(std::move(filling_));
        filling_ = Batch{};
        hold.unlock();
        changed_.notify_all();
    }

    void run()
    {
        for (;;) {
            Batch batch;
            {
                std::unique_lock<std::mutex> hold(lock_);
                changed_.wait(hold, [this] { return !waiting_.empty() || closing_; });
                if (waiting_.empty())
                    return;
                batch = std::move(waiting_.front());
                waiting_.pop_front();
            }
            changed_.notify_all();
            std::size_t start = 0;
            for (std::size_t k = 0; k < batch.ends.size(); ++k) {
                readDataLine(std::string_view(batch.text).substr(start, batch.ends[k] - start),
                             batch.firstRow + static_cast<int32_t>(k), data_);
                start = batch.ends[k];
            }
        }
    }

    DataSet &data_;
    Batch filling_;
    std::deque<Batch> waiting_;
    bool closing_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::thread worker_;
};

// Files of fewer lines are read on one thread.
constexpr int64_t kBatchedLines = 50000;

MonitoredFileRead readInto(DataSet &data, const std::string &path, uint64_t memoryLimit)
{
    MonitoredFileRead result;
    LineReader reader;
    if (!reader.open(path, result.reason))
        return result;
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
    std::string_view line;
    if (lines == 0 || !reader.next(line)) {
        result.status = Status::Empty;
        return result;
    }
    std::string header(line);
    // Everything is read into a scratch data set first and handed over at the end, so that a file
    // that is refused leaves the last analysed file in place.
    DataSet scratch;
    if (!parse1st(scratch, header)) {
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
    if (lines < kBatchedLines || std::thread::hardware_concurrency() < 2) {
        while (rowsRead < nRows && reader.next(line))
            readDataLine(line, ++rowsRead, scratch);
    } else {
        BatchParser parser(scratch);
        while (rowsRead < nRows && reader.next(line))
            parser.add(line, ++rowsRead);
        parser.finish();
    }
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
    static_cast<ReadFile &>(data) = std::move(static_cast<ReadFile &>(scratch));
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

MonitoredFileRead readMonitoredFile(DataSet &data, const std::string &path,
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

} // namespace korvane::monitor
