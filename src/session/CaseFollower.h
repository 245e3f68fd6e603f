#pragma once
// Following an OpenFOAM case through the files its function objects write. The follower is given
// one data file, a function-object folder (postProcessing/<fo>), a postProcessing folder or a case
// folder (whose postProcessing folder is searched, also before it exists). A timer calls tick()
// about once a second; each tick looks for new files and reads only what was added to the known
// ones, and says which data sets are new or changed. The follower never writes, moves or deletes
// anything of the case.
//
// Where files are found, below postProcessing: <fo>/<start>/<file> and <fo>/<file>, and the same
// folders deeper for the regions of a multi-region case, <region>/<fo>/<start>/<file> and
// <fo>/<region>/<start>/<file>, or a region folder inside another; a folder more than 8 folders
// below postProcessing is not searched, and named in a note. A data set is named by the folders
// above its start folder and its file name without continuation number: "forces/force.dat", "air/residuals/solverInfo.dat",
// "probes/solid/T"; a folder given inside a postProcessing folder keeps the names its files have
// in the whole case. Sampled lines (values along a line at one time) are skipped with a note.
//
//   CaseFollower follower(caseFolder);
//   for (const std::string &name : follower.tick())        // new or grown data sets
//       model::ReadFile rows = follower.readFile(name);  // analyse it like a csv file
//   follower.dataSetNames();                                // every data set found, byte order
//
// The solver logs of a case folder (and a file given alone that is one) are data sets too; see
// CaseLogs.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foam/DataFileReader.h"
#include "model/DataSet.h"
#include "session/CaseLogs.h"

namespace korvane::session {

// What a path given to the follower is.
enum class FollowedPath {
    DataFile,                // one file: that file alone
    FunctionObjectFolder,    // postProcessing/<fo>: its data sets over all start folders
    PostProcessingFolder,    // every function-object folder in it
    CaseFolder,              // its postProcessing folder
};
FollowedPath followedPathKind(const std::filesystem::path &path);

// A folder name that is a time ("0", "10000", "0.005"): a start folder of a function object.
bool isTimeName(std::string_view name);

class CaseFollower {
public:
    explicit CaseFollower(std::filesystem::path path, foam::ReadLimits limits = {});

    const std::filesystem::path &path() const { return path_; }
    FollowedPath kind() const { return kind_; }

    // Looks for new files and reads what was added; the names of the data sets that are new or
    // changed since the tick before, in byte order.
    std::vector<std::string> tick();

    // The folders and files of the case that could not be read at the last tick, each as
    // "<path>: <reason>" ("Permission denied"); they are skipped until they can be.
    const std::vector<std::string> &problems() const { return problems_; }

    // Every data set found so far (its data file has a header), in byte order.
    std::vector<std::string> dataSetNames() const;
    bool contains(const std::string &name) const { return dataSets_.count(name) != 0 || logs_.contains(name); }
    // The data set is one patch (or field) of a file that holds several.
    bool isPartOfFile(const std::string &name) const;

    // The data set as read so far, as a monitored file (see dataSetReadFile); an empty file with
    // no rows for an unknown name.
    model::ReadFile readFile(const std::string &name) const;
    // The data set as read: a value a row lacks (a field not solved in a step, a diagonal solve)
    // is NaN instead of the value before it. For "Save data..." and `korvane-cli data`.
    model::ReadFile readFileAsRead(const std::string &name) const;

    // The files the data set's rows come from (none for an unknown name).
    std::vector<std::filesystem::path> dataSetFiles(const std::string &name) const;
    // Notes on what is skipped (a folder of sampled lines), each said once; taken by the caller.
    std::vector<std::string> takeNotes() { return std::exchange(notes_, {}); }
    // The solver logs followed with the case (their events).
    CaseLogs &logs() { return logs_; }
    const CaseLogs &logs() const { return logs_; }

private:
    struct FileEntry {
        std::unique_ptr<foam::DataFileReader> reader;
        std::string base;          // "<fo>/<F>", or the file name of a lone file
        double startTime = 0;
        int continuation = -1;
        bool seen = false;         // found in this tick's search
        bool judged = false;       // looked at as a possible sampled line
    };
    struct DataSetEntry {
        std::vector<std::pair<const FileEntry *, std::size_t>> parts;  // file and series
        std::string signature;     // what changes when any of its rows change
    };

    model::ReadFile readWith(const std::string &name, foam::MissingValues missing) const;
    void findFiles();
    void addFile(const std::filesystem::path &file, const std::string &base, double startTime,
                 int continuation);
    // Files in `folder`, whose data sets are named "<prefix>/...", and in the folders below it
    // (start folders, and up to kDeepest folders below postProcessing).
    void searchFolder(const std::filesystem::path &folder, const std::string &prefix, int depth);
    void noteSampledLines(const FileEntry &entry, const std::string &path);
    void noteTooDeep(const std::filesystem::path &folder);

    std::filesystem::path path_;
    FollowedPath kind_;
    foam::ReadLimits limits_;
    std::string prefix_;   // names of the given folder's data sets start with it
    int depth_ = 0;        // folders of prefix_
    int deepest_ = 0;      // folders below the searched root that are searched
    std::vector<std::string> notes_;
    std::map<std::string, bool> noted_;              // folders already noted
    std::map<std::string, FileEntry> files_;         // by path
    std::map<std::string, DataSetEntry> dataSets_;   // by name; std::map keeps byte order
    std::vector<std::string> problems_;
    CaseLogs logs_;
};

} // namespace korvane::session
