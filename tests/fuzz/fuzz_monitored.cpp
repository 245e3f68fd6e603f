// The monitored csv file: the folder watch's read, the results header, the stability analysis
// over what was read and the results table. Byte 1 chooses the locale's separators, bytes 2 and
// 3 the moving-average length and the stability window.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "model/MonParms.h"
#include "csv/MonitoredFile.h"
#include "model/NumberTexts.h"
#include "model/ResultsHeader.h"
#include "model/ResultsTable.h"
#include "analysis/StabilityAnalysis.h"

using namespace korvane;
using namespace korvane::csv;
using namespace korvane::model;

namespace {

// The analysis keeps about a dozen tables of fields x rows; a few thousand bytes of commas and
// line ends can ask for gigabytes. The reader refuses such a file by its estimate; a small limit
// keeps every run fast and that refusal in play.
constexpr uint64_t kMemoryLimit = uint64_t{16} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fuzz::FuzzSeparators separators(fuzz::takeByte(input));
    MonParmValues parms;
    parms.MAits = static_cast<int16_t>(2 + fuzz::takeByte(input) % 30);
    parms.PEits = static_cast<int16_t>(fuzz::takeByte(input) % 40);

    DataSet set;
    const MonitoredFileRead read = readMonitoredFile(set, fuzz::inputFile(input), kMemoryLimit);
    if (read.status != MonitoredFileRead::Status::Read)
        return 0;
    const ResultsHeaderOutcome header = DoResultsHeader(set, parms);
    if (header.status != ResultsHeaderOutcome::Status::Ok)
        return 0;
    analysis::AnalyseStability(set, BandLimits(parms.pct));
    int32_t titleWidth = 0;
    makeResultsTable(set, titleWidth);
    return 0;
}
