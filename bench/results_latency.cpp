// From a results csv file landing in the program folder to the results window showing its table
// and plot: the tick that reads the settled file, against reading and analysing it alone.
//
//   results_latency FILE.csv [runs]
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/YPlusFrm.h"
#include "session/FolderWatch.h"
#include "model/MonParms.h"
#include "csv/MonitoredFile.h"
#include "model/NumberTexts.h"
#include "model/ResultsHeader.h"
#include "results/RForm.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/Dialogs.h"
#include "ui/Platform.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Every message goes to stderr, every yes/no question gets No and every input returns its default,
// so no dialog waits for a user during the timed ticks.
struct QuietDialogs : korvane::ui::Dialogs {
    void message(const std::string &text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    void notice(const std::string &text) override { message(text); }
    bool noticeOpen() const override { return false; }
    Answer askYesNo(const std::string &) override { return Answer::No; }
    std::string input(const std::string &, const std::string &d) override { return d; }
    std::string chooseFolder(const std::string &, const std::string &) override { return {}; }
    std::string saveFileName(const std::string &, const std::string &, const std::string &) override
    {
        return {};
    }
    void beep() override {}
};

// Every folder the window asks for is the one temporary folder. Clipboard and notifications do
// nothing, and opening a document always fails.
struct FolderPlatform : korvane::ui::Platform {
    explicit FolderPlatform(std::string f) : folder(std::move(f)) {}
    std::string clipboardText() override { return {}; }
    void setClipboardText(const std::string &) override {}
    void setClipboardImage(const QImage &) override {}
    OpenResult openDocument(const std::string &) override { return OpenResult::Failed; }
    std::string programFolder() override { return folder; }
    // A portable program folder (see main): the user's folders are never used.
    std::string userConfigFolder() override { return folder; }
    std::string userDataFolder() override { return folder; }
    std::string installedDataFolder() override { return folder; }
    std::string currentFolder() override { return folder; }
    void notify(const std::string &, const std::string &) override {}
    std::string folder;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the vector by value, so sorting leaves the caller's samples in order. For an even count it
// picks the upper middle value: for 1, 2, 3, 4 it returns v[2], which is 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: results_latency FILE.csv [runs]\n");
        return 1;
    }
    const fs::path source = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path folder = fs::temp_directory_path() / "korvane-latency";
    // Clears whatever an earlier run left behind, so stale csv files cannot be picked up by the
    // first tick.
    fs::remove_all(folder);
    fs::create_directories(folder / "OldCSVs");
    // Creates an empty marker file. The temporary stream closes it at the end of the statement.
    std::ofstream(folder / "korvane.portable");

    QuietDialogs dialogs;
    FolderPlatform platform(folder.string());
    korvane::app::YPlusFrm window(dialogs, platform);
    // With the timer stopped, ticks happen only where the loop calls CSVlookTimer_Timer. This
    // keeps each tick in step with its file copy and its clock reading.
    window.CSVlookTimer->stop();
    window.show();
    window.minWhileMon->setChecked(false);
    // The tick that reads is timed here; the quiet period before it is added in the summary.
    window.folderWatch().setQuietPeriod({});
    window.BeginMonitoring_Click();

    std::vector<double> shown, core;
    for (int i = 0; i < runs; ++i) {
        // Overwriting lets a later run go on even if an earlier tick left force.csv in place.
        fs::copy_file(source, folder / "force.csv", fs::copy_options::overwrite_existing);
        window.CSVlookTimer_Timer();  // sees the file
        const auto t0 = Clock::now();
        window.CSVlookTimer_Timer();  // reads, analyses, shows
        // Runs the queued events, such as painting, so the measured time covers the window
        // actually showing the results.
        QCoreApplication::processEvents();
        shown.push_back(ms(Clock::now() - t0));
        // A consumed file is gone from the folder and has the results window visible. If either
        // check fails the time is still kept, only a warning is printed.
        if (fs::exists(folder / "force.csv") || !window.results().isVisible())
            std::fprintf(stderr, "the file was not consumed\n");

        // A fresh data set each run, so nothing from the previous run's analysis is reused.
        korvane::model::DataSet data;
        const auto boxes = korvane::model::defaultMonParmTexts();
        // The copy is made before c0, so its cost stays out of the "alone" time.
        fs::copy_file(source, folder / "alone.csv", fs::copy_options::overwrite_existing);
        const auto c0 = Clock::now();
        korvane::csv::readMonitoredFile(data, (folder / "alone.csv").string());
        korvane::model::DoResultsHeader(data, *korvane::model::checkMonParms(boxes).values);
        korvane::analysis::AnalyseStability(
            data, korvane::model::BandLimits(korvane::model::rangePercents(boxes)));
        core.push_back(ms(Clock::now() - c0));
        fs::remove(folder / "alone.csv");
    }
    std::printf("tick that reads, analyses and shows: median %.0f ms\n", median(shown));
    std::printf("read and analyse alone:              median %.0f ms\n", median(core));
    // This is a difference of two medians, not the median of per-run differences.
    std::printf("window work on top (table, plot):    %.0f ms\n", median(shown) - median(core));
    // The quiet period was set to zero above for the measurement, so it is added back here from
    // kQuietPeriod.
    std::printf("worst case from landing to shown: the quiet period of %lld s + up to 2 ticks of 1000 ms + %.0f ms\n",
                static_cast<long long>(korvane::session::kQuietPeriod.count()), median(shown));
    fs::remove_all(folder);
    return 0;
}
