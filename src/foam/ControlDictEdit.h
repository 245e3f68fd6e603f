#pragma once
// Asking a running OpenFOAM solver to write and stop, the way OpenFOAM's own tools do: the
// case's system/controlDict gets "stopAt writeNow;". Only that entry changes (every other byte of
// the file stays as it was); the file is replaced through a temporary file and a rename, after a
// copy of it is kept as system/controlDict.korvane-orig. The solver reads the file again only
// when runTimeModifiable is on; a controlDict with directives that may set stopAt or guard it
// (includes, #inputMode protect, $dict insertions) is refused rather than edited, and so is one
// that is not this case's own file (see ControlDictFile.h). Nothing else of the case is written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::foam {

inline constexpr const char *kBackupSuffix = ".korvane-orig";

std::filesystem::path controlDictPath(const std::filesystem::path &caseFolder);
std::filesystem::path controlDictBackupPath(const std::filesystem::path &caseFolder);

// The text of a controlDict with "stopAt writeNow;", or why it must not be edited.
struct WriteNowEdit {
    std::optional<std::string> refusal;   // why Korvane cannot stop the run through this file
    std::string text;                     // the edited text (when there is no refusal)
    bool unchanged = false;               // stopAt already says writeNow
};

// The edit on the text alone: the value of the last top-level stopAt entry becomes writeNow
// (a file without one gets the entry on a line of its own after endTime, or after its last
// entry, with the file's own line end). Refused: a text that is no dictionary, runTimeModifiable
// missing or off, any top-level directive but #includeFunc, #inputMode merge/overwrite and
// #remove of plain keywords other than stopAt, any top-level $ insertion, a stopAt whose value is
// not one plain word ($variable, #calc, a sub-dictionary).
WriteNowEdit planWriteNow(std::string_view text);

// Whether the case can be stopped now: nullopt, or the reason it cannot (the same checks as the
// edit, on the file as it is on disk).
std::optional<std::string> checkStoppable(const std::filesystem::path &caseFolder);

struct WriteNowOutcome {
    bool requested = false;     // the file says stopAt writeNow now
    std::string message;        // why not, when it does not
    std::string written;        // the text Korvane wrote (empty when it wrote nothing)
};

// Reads system/controlDict afresh, keeps its copy and writes the edited file in its place. A
// file that changes on disk while this runs is read again and checked again before it is
// replaced.
WriteNowOutcome requestWriteNow(const std::filesystem::path &caseFolder);

// Puts the kept copy back in place of system/controlDict, but only while controlDict is exactly
// `written` (what requestWriteNow wrote) and the copy is the file that edit was made from; the
// reason when it does not.
std::optional<std::string> restoreOriginal(const std::filesystem::path &caseFolder, const std::string &written);

} // namespace korvane::foam
