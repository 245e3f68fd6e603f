#include "monitor/MonitoredFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>

#include "monitor/CsvKinds.h"
#include "monitor/LocalDate.h"

namespace korvane::monitor {
namespace {

using Status = MonitoredFileRead::Status;

// The whole file in one read: counting the lines and reading them then see the same bytes even if
// another program is still writing it.
std::optional<std::string> readWholeFile(const std::string &path, std::string &reason)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    char more[1 << 16];
    for (std::size_t got; (got = std::fread(more, 1, sizeof more, f)) > 0;)
        bytes.append(more, got);
    const bool failed = std::ferror(f) != 0;
    const int readErr = errno;
    std::fclose(f);
    if (failed) {
        reason = std::strerror(readErr);
        return std::nullopt;
    }
    return bytes;
}

// Steps through the lines of a text; `hasCr` false lets it look for LF alone.
class LineCursor {
public:
    LineCursor(std::string_view text, bool hasCr) : text_(text), hasCr_(hasCr) {}

    bool next(std::string_view &line)
    {
        if (pos_ >= text_.size())
            return false;
        std::size_t end = hasCr_ ? text_.find_first_of("\r\n", pos_) : text_.find('\n', pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size())
            pos_ += (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ? 2 : 1;
        return true;
    }

private:
    std::string_view text_;
    bool hasCr_;
    std::size_t pos_ = 0;
};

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

} // namespace

int64_t countLines(std::string_view text)
{
    const auto lf = std::count(text.begin(), text.end(), '\n');
    int64_t lines = lf;
    if (text.find('\r') != std::string_view::npos) {
        for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1))
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                ++lines;   // a lone CR; a CR LF was counted at its LF
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        ++lines;
    return lines;
}

MonitoredFileRead readMonitoredFile(MonitorData &data, const std::string &path)
{
    MonitoredFileRead result;
    std::optional<std::string> bytes;
    try {
        bytes = readWholeFile(path, result.reason);
    } catch (const std::bad_alloc &) {
        result.status = Status::TooLarge;
        result.reason = "the file does not fit in memory";
        return result;
    }
    if (!bytes)
        return result;

    const std::string_view text(*bytes);
    const int64_t lines = countLines(text);
    if (lines > std::numeric_limits<int32_t>::max()) {
        result.status = Status::TooLarge;
        result.reason = "the file has more lines than the tables can count";
        return result;
    }
    result.lines = static_cast<int32_t>(lines);
    if (lines == 0) {
        result.status = Status::Empty;
        return result;
    }

    LineCursor cursor(text, text.find('\r') != std::string_view::npos);
    std::string_view line;
    cursor.next(line);
    std::string header(line);
    // Everything is read into a scratch data set first and handed over at the end, so that a file
    // that is refused leaves the last analysed file in place.
    MonitorData scratch;
    if (!parse1st(scratch, header)) {
        result.status = Status::NotRecognised;
        return result;
    }
    const int32_t nRows = result.lines - 1;
    try {
        scratch.RawVal.recreate(scratch.nCols, nRows);
    } catch (const std::bad_alloc &) {
        result.status = Status::TooLarge;
        result.reason = "not enough memory for " + std::to_string(nRows) + " lines of " +
                        std::to_string(scratch.nCols) + " columns";
        return result;
    }
    int32_t rowsRead = 0;
    while (rowsRead < nRows && cursor.next(line))
        readDataLine(line, ++rowsRead, scratch);

    data.sCSVfile = std::filesystem::path(path).filename().string();
    data.sCSVbase = withoutExtension(data.sCSVfile);
    data.nRows = nRows;
    data.nRowsRead = rowsRead;
    data.bHeaderRead = 1;
    data.sCSVkind = std::move(scratch.sCSVkind);
    data.nCols = scratch.nCols;
    data.ColTitle = std::move(scratch.ColTitle);
    data.RawVal = std::move(scratch.RawVal);
    data.dCSVdate = fileDateDays(path);
    data.nPlotCol = 0;
    result.status = Status::Read;
    return result;
}

} // namespace korvane::monitor
