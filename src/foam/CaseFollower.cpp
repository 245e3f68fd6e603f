/*
 * Follows a simulation case, its postProcessing folder, one function-object folder or one data
 * file, and turns the data files found under <fo>/<start time>/ into named data sets. The kind is
 * fixed once at construction. Each tick() rescans the folders, keeps one DataFileReader per file
 * path across ticks and updates every reader. It then regroups their series into data sets and
 * reports the names whose contents changed. dataSetNames, readFile and dataSetFiles only look at
 * the sets built by the last tick, so they see nothing before the first one.
 */
#include "foam/CaseFollower.h"

#include <algorithm>
#include <system_error>

#include "foam/FoamDataSet.h"
#include "foam/FoamTokens.h"

namespace korvane::foam {
namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path &p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The entries of a folder, sorted; none when it cannot be listed.
std::vector<fs::directory_entry> entriesOf(const fs::path &folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // A listing error ends the loop quietly with whatever was gathered so far; sorting by path
    // makes the scan order independent of the file system.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.path() < b.path(); });
    return entries;
}

bool hasTimeFolder(const fs::path &folder)
{
    for (const auto &e : entriesOf(folder)) {
        std::error_code ec;
        // Only subfolders count; a file named like a number does not make a time folder.
        if (e.is_directory(ec) && isTimeName(e.path().filename().string()))
            return true;
    }
    return false;
}

} // namespace

bool isTimeName(std::string_view name)
{
    double t = 0;
    // Any name that readNumber accepts counts as a time folder; the parsed value itself is
    // discarded.
    return readNumber(name, t);
}

FollowedPath followedPathKind(const fs::path &path)
{
    // A missing path is not a folder either, so it is followed as a single data file.
    if (!isFolder(path))
        return FollowedPath::DataFile;
    // Any of these subfolders marks a case folder. This test comes before the time-folder test, so
    // a case with time folders of its own is not taken for a function-object folder.
    if (isFolder(path / "postProcessing") || isFolder(path / "system") || isFolder(path / "constant"))
        return FollowedPath::CaseFolder;
    // A folder named postProcessing is never a function-object folder, even when it holds numeric
    // subfolders.
    if (path.filename() != "postProcessing" && hasTimeFolder(path))
        return FollowedPath::FunctionObjectFolder;
    return FollowedPath::PostProcessingFolder;
}

CaseFollower::CaseFollower(fs::path path) : path_(std::move(path)), kind_(followedPathKind(path_))
{
    // "case/" and "case" are the same folder; its name matters for a function-object folder.
    if (path_.has_relative_path() && !path_.has_filename())
        path_ = path_.parent_path();
}

void CaseFollower::addFile(const fs::path &file, const std::string &base, double startTime,
                           int continuation)
{
    FileEntry &entry = files_[file.string()];
    // A file already known keeps its reader and the base, start time and continuation from its
    // first sighting; later calls only mark it seen, so the entry survives the erase in findFiles.
    if (!entry.reader) {
        entry.reader = std::make_unique<DataFileReader>(file);
        entry.base = base;
        entry.startTime = startTime;
        entry.continuation = continuation;
    }
    entry.seen = true;
}

void CaseFollower::searchFunctionObject(const fs::path &folder, const std::string &fo)
{
    for (const auto &start : entriesOf(folder)) {
        std::error_code ec;
        const std::string startName = start.path().filename().string();
        double startTime = 0;
        // Only subfolders whose names read as numbers are start times. Files lying directly in the
        // function-object folder, and anything in deeper folders, are ignored.
        if (!start.is_directory(ec) || !readNumber(startName, startTime))
            continue;
        for (const auto &file : entriesOf(start.path())) {
            if (!file.is_regular_file(ec))
                continue;
            const ContinuationName name = continuationOf(file.path().filename().string());
            // Continuation files share name.base, so they join one data set and are told apart by
            // name.index.
            addFile(file.path(), fo + "/" + name.base, startTime, name.index);
        }
    }
}

void CaseFollower::searchPostProcessing(const fs::path &folder)
{
    for (const auto &fo : entriesOf(folder)) {
        std::error_code ec;
        if (fo.is_directory(ec))
            searchFunctionObject(fo.path(), fo.path().filename().string());
    }
}

void CaseFollower::findFiles()
{
    // Every entry is marked unseen first; whatever the search below does not add again is erased
    // at the end.
    for (auto &[path, entry] : files_)
        entry.seen = false;
    switch (kind_) {
    case FollowedPath::DataFile: {
        // Named "<fo>/<F>" when it lies in <fo>/<start>/, else by its file name.
        const fs::path start = path_.parent_path();
        const std::string file = path_.filename().string();
        // For "forces/0/force.dat" the start folder "0" is a time name under "forces", so the set
        // is "forces/force.dat" with its startTime read from "0". A bare "force.dat" has no start
        // folder and keeps its file name.
        const bool inStart = !start.empty() && isTimeName(start.filename().string()) &&
                             !start.parent_path().filename().empty();
        double startTime = 0;
        if (inStart)
            readNumber(start.filename().string(), startTime);
        addFile(path_, inStart ? start.parent_path().filename().string() + "/" + file : file,
                startTime, -1);
        break;
    }
    case FollowedPath::FunctionObjectFolder:
        searchFunctionObject(path_, path_.filename().string());
        break;
    case FollowedPath::PostProcessingFolder:
        searchPostProcessing(path_);
        break;
    case FollowedPath::CaseFolder:
        // A case folder is searched only under its postProcessing subfolder.
        searchPostProcessing(path_ / "postProcessing");
        break;
    }
    // A file that went away takes its rows with it; its data sets are rebuilt without it.
    std::erase_if(files_, [](const auto &item) { return !item.second.seen; });
}

std::vector<std::string> CaseFollower::tick()
{
    findFiles();
    for (auto &[path, entry] : files_)
        entry.reader->update();

    std::map<std::string, DataSetEntry> sets;
    for (const auto &[path, entry] : files_) {
        const DataFileReader &reader = *entry.reader;
        // Files that the reader does not take as data files are kept and updated, but they give no
        // data set.
        if (!reader.isDataFile())
            continue;
        // A header without rows yet: the data set is there, without values.
        if (reader.series().empty() && !reader.hasPatchColumn())
            sets[entry.base].signature += path + ':' + std::to_string(reader.generation()) + ";";
        for (std::size_t s = 0; s < reader.series().size(); ++s) {
            const Series &series = reader.series()[s];
            const std::string name =
                series.patch.empty() ? entry.base : entry.base + " " + series.patch;
            DataSetEntry &set = sets[name];
            set.parts.emplace_back(&entry, s);
            // The signature joins the path, reader generation and series version of every part.
            // Any change in one of them, or a part added or gone, makes the set differ from the
            // last tick.
            set.signature += path + ':' + std::to_string(reader.generation()) + ':' +
                             std::to_string(series.version) + ';';
        }
    }
    std::vector<std::string> changed;
    for (const auto &[name, set] : sets) {
        auto before = dataSets_.find(name);
        // Sets that vanished since the last tick are not listed; they are simply absent from the
        // new dataSets_.
        if (before == dataSets_.end() || before->second.signature != set.signature)
            changed.push_back(name);
    }
    // Parts point at entries of files_; because they are built after the erase in findFiles, they
    // refer only to entries still held.
    dataSets_ = std::move(sets);
    return changed;
}

std::vector<std::string> CaseFollower::dataSetNames() const
{
    std::vector<std::string> names;
    for (const auto &[name, set] : dataSets_)
        names.push_back(name);
    return names;
}

monitor::ReadFile CaseFollower::readFile(const std::string &name) const
{
    std::vector<DataSetPart> parts;
    if (auto it = dataSets_.find(name); it != dataSets_.end())
        for (const auto &[entry, series] : it->second.parts)
            parts.push_back({entry->reader.get(), series, entry->startTime, entry->continuation});
    return dataSetReadFile(name, std::move(parts));
}

std::vector<fs::path> CaseFollower::dataSetFiles(const std::string &name) const
{
    std::vector<fs::path> files;
    if (auto it = dataSets_.find(name); it != dataSets_.end())
        for (const auto &[entry, series] : it->second.parts)
            if (std::find(files.begin(), files.end(), entry->reader->path()) == files.end())
                files.push_back(entry->reader->path());
    return files;
}

} // namespace korvane::foam
