/*
 * Implements the yplus subcommand. runYPlus reads and cross-checks its arguments, computes the y+
 * histogram either from a csv file or from an OpenFOAM case folder, prints each label's text,
 * writes the report and, with --png, draws the histogram panel into a picture. Argument errors
 * return UsageError; unreadable input or failed writes return InputRefused with the message on
 * err. kYPlusCommand registers runYPlus under the name "yplus".
 */
#include "cli/YPlusCommand.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/HistogramPanel.h"
#include "cli/PictureOutput.h"
#include "common/Locale.h"
#include "common/TextFile.h"
#include "foam/CaseYPlus.h"
#include "ui/SaveFile.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

namespace korvane::cli {

namespace {

using namespace korvane::yplus;

// The POI set a fresh main window starts with.
std::vector<std::string> builtInPois()
{
    // The first POI uses the locale's decimal separator, giving "0,1" where that separator is a
    // comma, because these texts are parsed by poiValue and shown in the picture like typed POIs.
    std::string first = "0";
    first += getDecimalSep();
    first += "1";
    return {first, "1", "8", "20", "30", "300"};
}

std::vector<std::string> splitAtBlanks(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    // Splits at any run of whitespace; a blank or empty text gives no words.
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

int refuse(std::ostream &err, const std::string &message)
{
    err << withLfLineEnds(message) << '\n';
    return InputRefused;
}

// The report goes beside the csv file. A file that is no file in a folder of data (/dev/stdin,
// a pipe, a folder that cannot be written) has its report in the current folder, named from
// the file's name with its ".csv" taken off only when it has one.
std::string reportPathFor(const std::filesystem::path &csv, const std::string &ypAveLab)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string name = csv.filename().string();
    fs::path folder = csv.parent_path();
    // When the folder cannot be resolved, `where` is empty, access fails below and the report goes
    // to the current folder.
    const fs::path where = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    // rfind(x, 0) == 0 is a prefix test, so "/dev/fd" counts but "/device" does not.
    const bool specialFolder = where == "/dev" || where.string().rfind("/dev/", 0) == 0 ||
                               where == "/proc" || where.string().rfind("/proc/", 0) == 0;
    // A cleared folder leaves a bare file name, which is relative to the current folder.
    if (specialFolder || !fs::is_regular_file(csv, ec) ||
        ::access(where.c_str(), W_OK) != 0)
        folder.clear();
    // The length test keeps a file named only ".csv" from counting as having the ending:
    // "data.csv" stays, while "data" and ".csv" get ".csv" added.
    const bool csvEnding = name.size() > 4 && (name.substr(name.size() - 4) == ".csv" ||
                                               name.substr(name.size() - 4) == ".CSV");
    return (folder / reportFileName(csvEnding ? name : name + ".csv", ypAveLab)).string();
}

int runYPlus(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string file, png, sizeText, time;
    std::vector<std::string> patches;
    bool timeGiven = false;
    std::vector<std::string> poiTexts = builtInPois();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Values of --png and --size may start with '-'; only --time and --patch refuse that.
        if (args[i] == "--png" || args[i] == "--size") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                err << (args[i] == "--png" ? "--png needs the name of the picture file, for "
                                             "example --png wall-yplus.png\n"
                                           : "--size needs the picture's size in pixels, for "
                                             "example --size 1600x600\n");
                return UsageError;
            }
            std::string &value = args[i] == "--png" ? png : sizeText;
            value = args[++i];
            continue;
        }
        if (args[i] == "--time" || args[i] == "--patch") {
            // A value starting with '-' counts as missing, so a following option is not taken as a
            // time or a patch name.
            if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1][0] == '-') {
                err << (args[i] == "--time" ? "--time needs a time folder's name or latest, for "
                                              "example --time 313\n"
                                            : "--patch needs a patch's name, for example --patch "
                                              "walls\n");
                return UsageError;
            }
            if (args[i] == "--time") {
                time = args[++i];
                timeGiven = true;
            } else {
                patches.push_back(args[++i]);
            }
            continue;
        }
        // An empty --pois value is not refused here; it gives zero words and fails the count check
        // below.
        if (args[i] == "--pois") {
            if (i + 1 == args.size()) {
                err << "--pois needs the six POIs in one argument, for example --pois \"0"
                    << getDecimalSep() << "1 1 8 20 30 300\"\n";
                return UsageError;
            }
            poiTexts = splitAtBlanks(args[++i]);
            if (poiTexts.size() != kPois) {
                err << "--pois needs six POIs separated by blanks; got " << poiTexts.size()
                    << "\n";
                return UsageError;
            }
        } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
            file = args[i];
        } else {
            err << "unexpected argument '" << args[i] << "'\n";
            return UsageError;
        }
    }
    if (file.empty()) {
        err << "a y+ csv file or an OpenFOAM case folder is needed\n";
        return UsageError;
    }
    std::error_code ec;
    // A path that does not exist gives false here, so it is handled as a csv file and computeYPlus
    // reports the problem.
    const bool isCase = std::filesystem::is_directory(file, ec);
    if (!isCase && (timeGiven || !patches.empty())) {
        err << "--time and --patch choose from an OpenFOAM case; '" << file
            << "' is no folder\n";
        return UsageError;
    }
    // Left empty, the picture is drawn with an empty QSize, which the header describes as the
    // panel's own size.
    std::optional<QSize> size;
    if (!sizeText.empty()) {
        if (png.empty()) {
            err << "--size is the size of the picture; it needs --png\n";
            return UsageError;
        }
        size = parsePictureSize(sizeText);
        const QSize least = app::HistogramPanel::kMinimumPictureSize;
        if (!size) {
            err << "--size needs WIDTHxHEIGHT in pixels (16 to 20000 each, 40 million in all), for example "
                   "--size 1600x600; got '"
                << sizeText << "'\n";
            return UsageError;
        }
        // A size that parses can still be refused for being below the panel's smallest picture in
        // either direction.
        if (size->width() < least.width() || size->height() < least.height()) {
            err << "--size " << sizeText << " is smaller than the smallest histogram picture, "
                << least.width() << 'x' << least.height() << '\n';
            return UsageError;
        }
    }

    // Every POI is parsed before their order is checked, so a bad number is reported before a bad
    // order.
    PoiSet pois{};
    for (int k = 0; k < kPois; ++k) {
        std::optional<float> value = poiValue(poiTexts[k]);
        if (!value)
            return refuse(err, poiNotANumberMessage(k, poiTexts[k]));
        pois[k] = *value;
    }
    if (auto message = poiOrderMessage(pois))
        return refuse(err, *message);

    const std::filesystem::path path(file);
    std::string fileName = path.filename().string();
    YPlusRun run;
    foam::WallFaces caseFaces;
    if (isCase) {
        foam::CaseYPlusRun caseRun = foam::computeCaseYPlus(file, time, patches, pois);
        if (!caseRun.message.empty())
            return refuse(err, caseRun.message);
        run = std::move(caseRun.run);
        caseFaces = std::move(caseRun.faces);
        // The name from the case's faces replaces the folder's name in the report and in the
        // picture.
        fileName = foam::caseSourceName(caseFaces);
        out << "time: " << caseFaces.time << '\n' << "patches:";
        for (const auto &p : caseFaces.patches)
            out << ' ' << p;
        out << '\n';
        if (caseFaces.processors > 0)
            out << "processors: " << caseFaces.processors << '\n';
    } else {
        run = computeYPlus(file, pois);
        if (run.outcome != YPlusRun::Outcome::Ok)
            return refuse(err, outcomeMessage(run, file));
    }

    YPlusLabels labels = labelTexts(run.stats, run.derived);
    out << "RowsT: " << labels.RowsT << '\n'
        << "areaTotLab: " << labels.areaTotLab << '\n'
        << "ypAveLab: " << labels.ypAveLab << '\n'
        << "ypCellAveLab: " << labels.ypCellAveLab << '\n'
        << "ypMaxLab: " << labels.ypMaxLab << '\n'
        << "ypMinLab: " << labels.ypMinLab << '\n';
    for (int k = 0; k < 8; ++k) {
        out << "numClab(" << k << "): " << labels.numClab[k] << '\n'
            << "perSlab(" << k << "): " << labels.perSlab[k] << '\n';
    }
    // A case's report goes into the folder caseReportFolder gives; a csv file's report goes beside
    // the file.
    const std::string report =
        isCase ? (std::filesystem::path(foam::caseReportFolder(file)) /
                  foam::caseReportFileName(caseFaces, labels.ypAveLab))
                     .string()
               : reportPathFor(path, labels.ypAveLab);
    if (auto reason = writeTextFile(report, reportText(fileName, run.stats))) {
        // Flushed first so that the labels already printed come before the error message.
        out.flush();
        return refuse(err, reportNotWrittenMessage(report, *reason));
    }
    out << "report: " << report << '\n';
    if (png.empty())
        return Success;

    // Flushed before the picture application starts, so everything printed so far is out before
    // any of its output.
    out.flush();
    if (!startPictureApplication())
        return refuse(err, pictureNotWrittenMessage(png, "no picture can be drawn here"));
    app::HistogramPanel panel;
    panel.showRun({fileName, labels, run.derived.BandFrac, run.derived.BandAvg,
                   {poiTexts[0], poiTexts[1], poiTexts[2], poiTexts[3], poiTexts[4], poiTexts[5]}});
    // savePng hands back a reason only when the picture could not be saved.
    if (auto reason = ui::savePng(panel.picture(size.value_or(QSize())), png))
        return refuse(err, pictureNotWrittenMessage(png, *reason));
    out << "picture: " << png << '\n';
    return Success;
}

} // namespace

// The name, the usage line printed by main, and the function that runs it.
const Command kYPlusCommand{
    "yplus",
    "FILE.csv|CASE [--time T|latest] [--patch NAME]... [--pois \"P1 P2 P3 P4 P5 P6\"] "
    "[--png OUT.png [--size WxH]]",
    runYPlus};

} // namespace korvane::cli
