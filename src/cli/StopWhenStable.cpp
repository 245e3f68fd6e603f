/*
 * Drives the stop of a followed OpenFOAM run. start runs once: it requires the follower's path to
 * lie in a case that RunStopper accepts and, when --watch sets are given, builds the stopper from
 * them. tick runs after each tick of the follower: it builds the default Cd and Cl stopper if
 * there is none yet, passes the grown data sets to it and turns its event into messages and an
 * exit status. The told flags make each waiting message appear only once.
 */
#include "cli/StopWhenStable.h"

#include "cli/CommandLine.h"
#include "session/CaseFollower.h"

namespace korvane::cli {

namespace {

bool hasColumn(const model::ReadFile &file, const std::string &title)
{
    // Titles are searched from column 2 through nCols; the columns before 2 are not compared.
    for (int32_t c = 2; c <= file.nCols; ++c)
        if (file.ColTitle[static_cast<std::size_t>(c)][0] == title)
            return true;
    return false;
}

} // namespace

std::optional<std::string> parseStopRange(const std::string &text, StopOptions &options)
{
    // Exactly one digit from 1 to 5; "05" or "10" are refused.
    if (text.size() != 1 || text[0] < '1' || text[0] > '5')
        return "--range needs the number of a range, 1 (the smallest) to 5; got '" + text + "'";
    // Kept counted from 0: "3" gives range 2.
    options.range = text[0] - '1';
    return std::nullopt;
}

StopWhenStable::StopWhenStable(StopOptions options, model::MonParmTexts boxes, std::ostream &out,
                               std::ostream &err)
    : options_(std::move(options)), boxes_(std::move(boxes)), out_(out), err_(err)
{
}

StopWhenStable::~StopWhenStable() = default;

std::optional<int> StopWhenStable::start(const session::CaseFollower &follower)
{
    const auto folder = session::caseFolderOf(follower);
    if (!folder) {
        err_ << "--stop-when-stable needs an OpenFOAM case: " << follower.path().string()
             << " is not inside a case folder (the folder that holds postProcessing)\n";
        return InputRefused;
    }
    case_ = *folder;
    // checkCase gives back a reason only when the case cannot be stopped.
    if (auto why = session::RunStopper::checkCase(case_)) {
        err_ << withLfLineEnds(*why) << '\n';
        return InputRefused;
    }
    if (!options_.watch.empty()) {
        analysis::StopRule rule;
        rule.range = options_.range;
        rule.scales = options_.scales;
        for (const std::string &watch : options_.watch) {
            const analysis::WatchList list = analysis::parseWatchList(watch);
            if (list.error) {
                err_ << "--watch: " << *list.error << '\n';
                return UsageError;
            }
            // The first --watch becomes the rule's main set of conditions; each further one is
            // added as another set.
            if (rule.columns.empty())
                rule.columns = list.columns;
            else
                rule.otherSets.push_back(list.columns);
        }
        stopper_ = std::make_unique<session::RunStopper>(case_, std::move(rule), boxes_);
    }
    return std::nullopt;
}

std::optional<int> StopWhenStable::tick(const session::CaseFollower &follower, const std::vector<std::string> &grown)
{
    // Without --watch the search is repeated on each tick until a data set has both Cd and Cl; the
    // first such name in dataSetNames order is watched.
    if (!stopper_) {
        for (const std::string &name : follower.dataSetNames()) {
            const model::ReadFile file = follower.readFile(name);
            if (hasColumn(file, "Cd") && hasColumn(file, "Cl")) {
                stopper_ = std::make_unique<session::RunStopper>(
                    case_, analysis::StopRule{{{name, "Cd"}, {name, "Cl"}}, options_.range}, boxes_);
                break;
            }
        }
        if (!stopper_) {
            if (!toldWaiting_)
                err_ << "waiting for a data set with columns Cd and Cl (or name the columns with "
                        "--watch \"DATASET:COLUMN,...\")\n";
            toldWaiting_ = true;
            return std::nullopt;
        }
    }
    // Printed once, on the first tick that has a stopper.
    if (!announced_) {
        out_ << "Korvane stops the run when " << stopper_->ruleText() << ".\n";
        announced_ = true;
    }
    const session::RunStopper::Event e = stopper_->tick(follower, grown, session::RunStopper::Clock::now());
    using Kind = session::RunStopper::Event::Kind;
    switch (e.kind) {
    case Kind::None:
        // Each waiting status is printed at most once and flushed, so it shows at once in a
        // followed output.
        if (stopper_->waitingForGrowth() && !toldGrowth_) {
            out_ << withLfLineEnds(stopper_->statusText()) << '\n';
            out_.flush();
            toldGrowth_ = true;
        }
        if (stopper_->waitingForAge() && !toldAge_) {
            out_ << withLfLineEnds(stopper_->statusText()) << '\n';
            out_.flush();
            toldAge_ = true;
        }
        return std::nullopt;
    // A requested stop is not final: following goes on until the stopper reports Stopped or a
    // failure.
    case Kind::Requested:
        // With means known within their tolerance, a line of what they are and where they were cut.
        if (const std::string known = analysis::knownMeansText(stopper_->judgement()); !known.empty())
            out_ << known << ": stop requested at " << stopper_->judgement().iteration << '\n';
        out_ << withLfLineEnds(e.message) << '\n';
        out_.flush();
        return std::nullopt;
    case Kind::Stopped:
        out_ << withLfLineEnds(e.message) << '\n';
        return Success;
    case Kind::Ended:
    case Kind::NoReaction:
    case Kind::Refused:
        err_ << withLfLineEnds(e.message) << '\n';
        return InputRefused;
    }
    // Reached only for a kind outside the cases listed above.
    return std::nullopt;
}

} // namespace korvane::cli
