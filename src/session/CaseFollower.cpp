#include "session/CaseFollower.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "foam/FoamDataSet.h"
#include "foam/FoamTokens.h"
#include "foam/SampledLine.h"

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path &p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The entries of a folder, sorted; none when it cannot be listed, and then why in `problems`
// (a folder that is not there yet is no problem).
std::vector<fs::directory_entry> entriesOf(const fs::path &folder,
                                           std::vector<std::string> *problems = nullptr)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec && problems && ec != std::errc::no_such_file_or_directory)
        problems->push_back(folder.string() + ": " + ec.message());
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.path() < b.path(); });
    return entries;
}

// A file of a function object written straight into its folder comes before its start folders.
constexpr double kNoStartFolder = std::numeric_limits<double>::lowest();
// Folders below postProcessing that are searched: <fo>, <region>/<fo>, <fo>/<region>, and the
// layouts case owners make (a region folder inside another); deeper ones are named in a note.
constexpr int kDeepest = 8;
// In a folder that lies in no postProcessing folder: <fo> and <fo>/<region>, or <region>/<fo>.
constexpr int kDeepestElsewhere = 2;

// The folder lies below a folder named postProcessing.
fs::path wholePath(const fs::path &folder)
{
    std::error_code ec;
    fs::path whole = fs::absolute(folder, ec);
    whole = (ec ? folder : whole).lexically_normal();
    if (!whole.has_filename() && whole.has_relative_path())
        whole = whole.parent_path();
    return whole;
}

bool postProcessingAbove(const fs::path &folder)
{
    const fs::path whole = wholePath(folder);
    for (fs::path p = whole.parent_path(); p.has_relative_path(); p = p.parent_path())
        if (p.filename() == "postProcessing")
            return true;
    return false;
}

// The names of a folder's data sets start with its path below postProcessing, or with its name
// where it lies in none.
std::string namePrefix(const fs::path &folder)
{
    const fs::path whole = wholePath(folder);
    for (fs::path p = whole.parent_path(); p.has_relative_path(); p = p.parent_path())
        if (p.filename() == "postProcessing")
            return whole.lexically_relative(p).generic_string();
    return whole.filename().string();
}

bool hasTimeFolder(const fs::path &folder)
{
    for (const auto &e : entriesOf(folder)) {
        std::error_code ec;
        if (e.is_directory(ec) && isTimeName(e.path().filename().string()))
            return true;
    }
    return false;
}

} // namespace

bool isTimeName(std::string_view name)
{
    double t = 0;
    return foam::readNumber(name, t);
}

FollowedPath followedPathKind(const fs::path &path)
{
    if (!isFolder(path))
        return FollowedPath::DataFile;
    if (isFolder(path / "postProcessing") || isFolder(path / "system") || isFolder(path / "constant"))
        return FollowedPath::CaseFolder;
    if (path.filename() != "postProcessing" && hasTimeFolder(path))
        return FollowedPath::FunctionObjectFolder;
    return FollowedPath::PostProcessingFolder;
}

CaseFollower::CaseFollower(fs::path path, foam::ReadLimits limits)
    : path_(std::move(path)), kind_(followedPathKind(path_)), limits_(limits),
      logs_(path_, kind_ == FollowedPath::DataFile, limits)
{
    // "case/" and "case" are the same folder; its name matters for a function-object folder.
    if (path_.has_relative_path() && !path_.has_filename())
        path_ = path_.parent_path();
    switch (kind_) {
    case FollowedPath::CaseFolder:
        break;
    case FollowedPath::DataFile: {
        // Named "<fo>/<F>" when it lies in <fo>/<start>/ (or in <fo>/ below postProcessing), else
        // by its file name.
        const fs::path folder = path_.parent_path();
        if (!folder.empty() && isTimeName(folder.filename().string()) &&
            !folder.parent_path().filename().empty()) {
            prefix_ = namePrefix(folder.parent_path());
        } else if (!folder.empty()) {
            if (postProcessingAbove(folder))
                prefix_ = namePrefix(folder);
        }
        break;
    }
    case FollowedPath::FunctionObjectFolder:
    case FollowedPath::PostProcessingFolder:
        if (kind_ == FollowedPath::FunctionObjectFolder || postProcessingAbove(path_))
            prefix_ = namePrefix(path_);
        break;
    }
    depth_ = prefix_.empty() ? 0 : static_cast<int>(std::count(prefix_.begin(), prefix_.end(), '/')) + 1;
    const bool inPostProcessing = kind_ == FollowedPath::CaseFolder || path_.filename() == "postProcessing" ||
                                  postProcessingAbove(path_);
    deepest_ = inPostProcessing ? kDeepest : kDeepestElsewhere;
}

void CaseFollower::addFile(const fs::path &file, const std::string &base, double startTime,
                           int continuation)
{
    FileEntry &entry = files_[file.string()];
    if (!entry.reader) {
        entry.reader = std::make_unique<foam::DataFileReader>(file, limits_);
        entry.base = base;
        entry.startTime = startTime;
        entry.continuation = continuation;
    }
    entry.seen = true;
}

void CaseFollower::searchFolder(const fs::path &folder, const std::string &prefix, int depth)
{
    const std::string above = prefix.empty() ? prefix : prefix + "/";
    for (const auto &entry : entriesOf(folder, &problems_)) {
        std::error_code ec;
        const std::string name = entry.path().filename().string();
        double startTime = 0;
        if (entry.is_directory(ec)) {
            if (!foam::readNumber(name, startTime)) {
                if (depth < deepest_)
                    searchFolder(entry.path(), above + name, depth + 1);
                else if (deepest_ == kDeepest)
                    noteTooDeep(entry.path());
                continue;
            }
            if (prefix.empty())
                continue;   // a start folder needs a function object above it
            for (const auto &file : entriesOf(entry.path(), &problems_)) {
                if (!file.is_regular_file(ec))
                    continue;
                const foam::ContinuationName c = foam::continuationOf(file.path().filename().string());
                addFile(file.path(), above + c.base, startTime, c.index);
            }
        } else if (!prefix.empty() && entry.is_regular_file(ec)) {
            // A file of a function object written without a start folder.
            const foam::ContinuationName c = foam::continuationOf(name);
            addFile(entry.path(), above + c.base, kNoStartFolder, c.index);
        }
    }
}

void CaseFollower::findFiles()
{
    for (auto &[path, entry] : files_)
        entry.seen = false;
    problems_.clear();
    switch (kind_) {
    case FollowedPath::DataFile: {
        const fs::path folder = path_.parent_path();
        double startTime = kNoStartFolder;
        if (!folder.empty() && !foam::readNumber(folder.filename().string(), startTime))
            startTime = kNoStartFolder;
        const std::string file = path_.filename().string();
        addFile(path_, prefix_.empty() ? file : prefix_ + "/" + file, startTime, -1);
        break;
    }
    case FollowedPath::FunctionObjectFolder:
    case FollowedPath::PostProcessingFolder:
        searchFolder(path_, prefix_, depth_);
        break;
    case FollowedPath::CaseFolder:
        searchFolder(path_ / "postProcessing", "", 0);
        break;
    }
    // A file that went away takes its rows with it; its data sets are rebuilt without it.
    std::erase_if(files_, [](const auto &item) { return !item.second.seen; });
}

void CaseFollower::noteSampledLines(const FileEntry &entry, const std::string &path)
{
    // One note for each folder of them: a sets object writes a file per field and write time.
    const std::size_t slash = entry.base.rfind('/');
    const std::string folder = slash == std::string::npos ? entry.base : entry.base.substr(0, slash);
    if (noted_[folder])
        return;
    noted_[folder] = true;
    notes_.push_back(path + ": " + std::string(foam::kSampledLineText) + "; skipped" +
                     (kind_ == FollowedPath::DataFile ? "" : ", as are the other files of " + folder));
}

void CaseFollower::noteTooDeep(const fs::path &folder)
{
    const std::string path = folder.string();
    if (noted_[path])
        return;
    noted_[path] = true;
    notes_.push_back(path + ": more than " + std::to_string(kDeepest) +
                     " folders below postProcessing; not searched");
}

bool CaseFollower::isPartOfFile(const std::string &name) const
{
    const auto it = dataSets_.find(name);
    return it != dataSets_.end() && std::any_of(it->second.parts.begin(), it->second.parts.end(), [](const auto &part) {
               return !part.first->reader->series()[part.second].patch.empty();
           });
}

std::vector<std::string> CaseFollower::tick()
{
    findFiles();
    for (auto &[path, entry] : files_) {
        entry.reader->update();
        if (!entry.judged && entry.reader->isNotData()) {
            entry.judged = true;
            if (foam::isSampledLine(path))
                noteSampledLines(entry, path);
        }
        if (!entry.reader->openError().empty())
            problems_.push_back(path + ": " + entry.reader->openError());
    }

    std::map<std::string, DataSetEntry> sets;
    std::vector<std::pair<std::string, std::string>> patchesAwaited;   // base, signature
    for (const auto &[path, entry] : files_) {
        const foam::DataFileReader &reader = *entry.reader;
        if (!reader.isDataFile())
            continue;
        // A header without rows yet: the data set is there, without values. A file of patches
        // is one under its own name until rows name its patches (here or in its other files).
        if (reader.series().empty() && reader.hasPatchColumn())
            patchesAwaited.emplace_back(entry.base, path + ':' + std::to_string(reader.generation()) + ";");
        else if (reader.series().empty())
            sets[entry.base].signature += path + ':' + std::to_string(reader.generation()) + ";";
        for (std::size_t s = 0; s < reader.series().size(); ++s) {
            const foam::Series &series = reader.series()[s];
            const std::string name =
                series.patch.empty() ? entry.base : entry.base + " " + series.patch;
            DataSetEntry &set = sets[name];
            set.parts.emplace_back(&entry, s);
            set.signature += path + ':' + std::to_string(reader.generation()) + ':' +
                             std::to_string(series.version) + ';';
        }
    }
    for (const auto &[base, signature] : patchesAwaited) {
        const auto next = sets.lower_bound(base + " ");
        if (next == sets.end() || next->first.rfind(base + " ", 0) != 0)
            sets[base].signature += signature;
    }
    std::vector<std::string> changed;
    for (const auto &[name, set] : sets) {
        auto before = dataSets_.find(name);
        if (before == dataSets_.end() || before->second.signature != set.signature)
            changed.push_back(name);
    }
    dataSets_ = std::move(sets);
    // The solver logs: of a case folder, or the file given when it is one.
    if (kind_ == FollowedPath::CaseFolder || kind_ == FollowedPath::DataFile) {
        for (std::string &name : logs_.tick())
            if (!dataSets_.count(name))
                changed.push_back(std::move(name));
        std::sort(changed.begin(), changed.end());
    }
    return changed;
}

std::vector<std::string> CaseFollower::dataSetNames() const
{
    std::vector<std::string> names;
    for (const auto &[name, set] : dataSets_)
        names.push_back(name);
    for (std::string &name : logs_.dataSetNames())
        if (!dataSets_.count(name))
            names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    return names;
}

model::ReadFile CaseFollower::readFile(const std::string &name) const
{
    return readWith(name, foam::MissingValues::Carried);
}

model::ReadFile CaseFollower::readFileAsRead(const std::string &name) const
{
    return readWith(name, foam::MissingValues::Kept);
}

model::ReadFile CaseFollower::readWith(const std::string &name, foam::MissingValues missing) const
{
    if (!dataSets_.count(name) && logs_.contains(name))
        return logs_.readFile(name, missing);
    std::vector<foam::DataSetPart> parts;
    if (auto it = dataSets_.find(name); it != dataSets_.end())
        for (const auto &[entry, series] : it->second.parts)
            parts.push_back({entry->reader.get(), series, entry->startTime, entry->continuation});
    return foam::dataSetReadFile(name, std::move(parts), missing);
}

std::vector<fs::path> CaseFollower::dataSetFiles(const std::string &name) const
{
    if (!dataSets_.count(name) && logs_.contains(name))
        return logs_.dataSetFiles(name);
    std::vector<fs::path> files;
    if (auto it = dataSets_.find(name); it != dataSets_.end())
        for (const auto &[entry, series] : it->second.parts)
            if (std::find(files.begin(), files.end(), entry->reader->path()) == files.end())
                files.push_back(entry->reader->path());
    return files;
}

} // namespace korvane::session
