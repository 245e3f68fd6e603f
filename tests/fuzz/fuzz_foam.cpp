// An OpenFOAM function-object file: read incrementally (first a part of the input, then all of
// it, as a file that grows or is written anew), merged into its data set, analysed and laid out
// as a results table. Byte 1 chooses where the first read stops, byte 2 the stability window.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "foam/DataFileReader.h"
#include "foam/FoamDataSet.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"
#include "model/ResultsTable.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = fuzz::takeByte(input);
    model::MonParmValues parms;
    parms.MAits = 2;
    parms.PEits = static_cast<int16_t>(2 + fuzz::takeByte(input) % 20);

    foam::DataFileReader reader(fuzz::inputFile(input.substr(0, input.size() * split / 256)));
    reader.update();
    fuzz::inputFile(input);
    reader.update();

    for (std::size_t s = 0; s < reader.series().size(); ++s) {
        model::ReadFile file = foam::dataSetReadFile("fo/F", {{&reader, s, 0, -1}});
        if (file.nCols > 200 || file.nRows > 100000)
            continue;  // the analysis of a wide table is the csv fuzz target's business
        session::MonitoringSession session(".");
        if (session.analyseReadFile(std::move(file), parms).kind == session::TickOutcome::Kind::Analysed) {
            int32_t titleWidth = 0;
            model::makeResultsTable(session.data(), titleWidth);
        }
    }
    return 0;
}
