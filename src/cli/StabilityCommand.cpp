#include "cli/StabilityCommand.h"

#include <cmath>
#include <sstream>

#include "monitor/CsvKinds.h"
#include "monitor/MonParms.h"
#include "monitor/MonitoringSession.h"
#include "monitor/NumberTexts.h"
#include "monitor/ResultsTable.h"
#include "ui/QtLocale.h"

namespace korvane::cli {

namespace {

using namespace korvane::monitor;

int refuse(std::ostream &err, const std::string &message)
{
    err << withLfLineEnds(message) << '\n';
    return InputRefused;
}

std::vector<std::string> splitAtBlanks(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

struct Options {
    std::string file;
    MonParmTexts boxes = defaultMonParmTexts();
    bool parseOnly = false;   // for the benchmark: read the file and stop
};

// nullopt when the arguments are fine, otherwise what is wrong with them.
std::optional<std::string> parseOptions(const std::vector<std::string> &args, Options &o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--ma" || arg == "--window" || arg == "--ranges") {
            if (i + 1 == args.size())
                return arg + " needs a value";
            const std::string &value = args[++i];
            if (arg == "--ma") {
                o.boxes.MAits = value;
            } else if (arg == "--window") {
                o.boxes.PEits = value;
            } else {
                const std::vector<std::string> words = splitAtBlanks(value);
                if (words.size() != o.boxes.pct.size())
                    return "--ranges needs five percentages separated by blanks, smallest first; got " +
                           std::to_string(words.size());
                std::copy(words.begin(), words.end(), o.boxes.pct.begin());
            }
        } else if (arg == "--parse-only") {
            o.parseOnly = true;
        } else if (o.file.empty() && !arg.empty() && arg[0] != '-') {
            o.file = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (o.file.empty())
        return std::string("a monitored csv file is needed");
    return std::nullopt;
}

int runStability(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Options o;
    if (auto problem = parseOptions(args, o)) {
        err << *problem << '\n';
        return UsageError;
    }
    if (auto message = MonParmsValid(o.boxes))
        return refuse(err, *message);

    MonitoringSession session(".");
    if (o.parseOnly) {
        const TickOutcome read = session.readFile(o.file);
        if (read.kind != TickOutcome::Kind::Analysed)
            return refuse(err, read.message);
        out << session.data().nRowsRead << " data lines of " << session.data().nCols << " columns\n";
        return Success;
    }
    const TickOutcome analysed = session.analyseFile(o.file, o.boxes, ui::localDateText);
    if (analysed.kind != TickOutcome::Kind::Analysed)
        return refuse(err, analysed.message);
    int32_t titleWidth = 0;
    const ResultsTable table = makeResultsTable(session.data(), titleWidth);
    out << withLfLineEnds(session.data().sResultsHeader + table.text);
    return Success;
}

} // namespace

const Command kStabilityCommand{"stability",
                                "FILE.csv [--ma N] [--window L] [--ranges \"r0 r1 r2 r3 r4\"]",
                                runStability};

} // namespace korvane::cli
