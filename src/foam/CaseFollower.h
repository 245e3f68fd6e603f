#pragma once
// Following an OpenFOAM case through the files its function objects write. The follower is given
// one data file, a function-object folder (postProcessing/<fo>), a postProcessing folder or a case
// folder (whose postProcessing folder is searched, also before it exists). A timer calls tick()
// about once a second; each tick looks for new files and reads only what was added to the known
// ones, and says which data sets are new or changed. The follower never writes, moves or deletes
// anything of the case.
//
//   CaseFollower follower(caseFolder);
//   for (const std::string &name : follower.tick())        // new or grown data sets
//       monitor::ReadFile rows = follower.readFile(name);  // analyse it like a csv file
//   follower.dataSetNames();                                // every data set found, byte order
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foam/DataFileReader.h"
#include "monitor/DataSet.h"

namespace korvane::foam {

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
    explicit CaseFollower(std::filesystem::path path);

    const std::filesystem::path &path() const { return path_; }
    FollowedPath kind() const { return kind_; }

    // Looks for new files and reads what was added; the names of the data sets that are new or
    // changed since the tick before, in byte order.
    std::vector<std::string> tick();

    // Every data set found so far (its data file has a header), in byte order.
    std::vector<std::string> dataSetNames() const;
    bool contains(const std::string &name) const { return dataSets_.count(name) != 0; }

    // The data set as read so far, as a monitored file (see dataSetReadFile); an empty file with
    // no rows for an unknown name.
    monitor::ReadFile readFile(const std::string &name) const;

    // The files the data set's rows come from (none for an unknown name).
    std::vector<std::filesystem::path> dataSetFiles(const std::string &name) const;

private:
    struct FileEntry {
        std::unique_ptr<DataFileReader> reader;
        std::string base;          // "<fo>/<F>", or the file name of a lone file
        double startTime = 0;
        int continuation = -1;
        bool seen = false;         // found in this tick's search
    };
    struct DataSetEntry {
        std::vector<std::pair<const FileEntry *, std::size_t>> parts;  // file and series
        std::string signature;     // what changes when any of its rows change
    };

    void findFiles();
    void addFile(const std::filesystem::path &file, const std::string &base, double startTime,
                 int continuation);
    void searchFunctionObject(const std::filesystem::path &folder, const std::string &fo);
    void searchPostProcessing(const std::filesystem::path &folder);

    std::filesystem::path path_;
    FollowedPath kind_;
    std::map<std::string, FileEntry> files_;         // by path
    std::map<std::string, DataSetEntry> dataSets_;   // by name; std::map keeps byte order
};

} // namespace korvane::foam
