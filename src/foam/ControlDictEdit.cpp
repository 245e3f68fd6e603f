/*
 * Asks a running solver to stop by setting stopAt writeNow in system/controlDict, and puts the
 * file back afterwards. planWriteNow works on text alone: it refuses files whose directives or
 * substitutions could set stopAt or hide the edit, and files without runTimeModifiable on.
 * Otherwise it replaces the stopAt value in place or inserts a new entry. requestWriteNow holds
 * the system folder lock, writes the original to the backup path, checks that the file did not
 * change meanwhile, then writes the edit. restoreOriginal writes the backup back only when
 * controlDict still holds exactly the edited text and editing the backup reproduces it.
 */
#include "foam/ControlDictEdit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "foam/ControlDictFile.h"
#include "foam/DictionaryScan.h"

namespace korvane::foam {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFile = "system/controlDict";

std::size_t lineOf(std::string_view text, std::size_t pos)
{
    // One-based: a position on the first line gives 1, and each newline before pos adds one.
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
}

bool switchIsOn(const std::string &word)
{
    // Only these lowercase words count as on, so "True" or "1" leaves runTimeModifiable treated as
    // off and the edit is refused.
    static constexpr std::array<std::string_view, 5> on = {"true", "on", "yes", "y", "t"};
    return std::find(on.begin(), on.end(), word) != on.end();
}

bool isPlainWord(const std::string &token)
{
    // A letter followed only by letters and digits: "writeNow" passes, while "\"writeNow\"",
    // "$stop" or "write_now" do not.
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token.front())) != 0) &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Why a top-level directive or substitution can set stopAt, or keep an edit of it from taking
// effect; nullopt for those known to do neither.
std::optional<std::string> defeatsTheEdit(const DictionaryItem &item)
{
    const std::string &d = item.keyword;
    if (d.front() == '$')
        return std::string("inserts the entries of another dictionary");
    // The prefix test catches every directive that starts with "#include" or "#sinclude"; only the
    // two function-object forms are let through.
    if (d.rfind("#include", 0) == 0 || d.rfind("#sinclude", 0) == 0) {
        if (d == "#includeFunc" || d == "#includeFunction")
            return std::nullopt;   // adds a function object to the functions dictionary
        return std::string("includes another file");
    }
    if (d == "#inputMode") {
        // Only a single token of merge, overwrite or default passes; anything else is refused.
        const bool harmless = item.tokens.size() == 1 && (item.tokens.front().text == "merge" ||
                                                          item.tokens.front().text == "overwrite" ||
                                                          item.tokens.front().text == "default");
        return harmless ? std::nullopt : std::optional<std::string>("keeps entries from being changed");
    }
    if (d == "#remove") {
        // Plain keywords other than stopAt are harmless; a pattern or a list may name stopAt.
        const bool harmless = !item.tokens.empty() &&
                              std::all_of(item.tokens.begin(), item.tokens.end(), [](const auto &t) {
                                  return t.text == "(" || t.text == ")" || (isPlainWord(t.text) && t.text != "stopAt");
                              });
        if (harmless)
            return std::nullopt;
        const bool named = std::any_of(item.tokens.begin(), item.tokens.end(),
                                       [](const auto &t) { return t.text == "stopAt"; });
        return std::string(named ? "removes the stopAt entry" : "can remove the stopAt entry");
    }
    // Any other top-level directive refuses the edit.
    return std::string("has a directive");
}

std::string lineEndOf(std::string_view text)
{
    // The first line ending sets the style, CRLF or LF; a file with only CRs uses CR, and a file
    // with no line break uses LF.
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos)
        return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    return text.find('\r') != std::string_view::npos ? "\r" : "\n";
}

} // namespace

fs::path controlDictPath(const fs::path &caseFolder) { return caseFolder / "system" / "controlDict"; }

fs::path controlDictBackupPath(const fs::path &caseFolder)
{
    return caseFolder / "system" / (std::string("controlDict") + kBackupSuffix);
}

WriteNowEdit planWriteNow(std::string_view text)
{
    WriteNowEdit edit;
    // A refusal returns the plan with its text still empty.
    auto refuse = [&](std::string why) {
        edit.refusal = std::move(why);
        return edit;
    };
    const DictionaryScan scan = scanDictionary(text);
    if (scan.error)
        return refuse(std::string(kFile) + " cannot be read as an OpenFOAM dictionary: " + *scan.error);

    const DictionaryItem *stopAt = nullptr, *endTime = nullptr, *modifiable = nullptr, *last = nullptr;
    for (const DictionaryItem &item : scan.items) {
        // Directives and substitutions that pass the check are skipped and never become the
        // insertion point.
        if (item.kind == DictionaryItem::Kind::Directive || item.keyword.front() == '$') {
            if (auto why = defeatsTheEdit(item)) {
                const std::string line = std::to_string(lineOf(text, item.begin));
                std::string shown(text.substr(item.begin, item.end - item.begin));
                // The quoted item is its own source text, with trailing blanks and CRs trimmed.
                shown.erase(shown.find_last_not_of(" \t\r") + 1);
                return refuse(std::string(kFile) + " " + *why + " (" + shown + " on line " + line +
                              "), which can decide when the run stops: Korvane does not edit such a file; "
                              "set \"stopAt writeNow;\" yourself to stop the run");
            }
            continue;
        }
        // When a keyword appears more than once, the later entry is the one kept.
        last = &item;
        if (item.keyword == "stopAt")
            stopAt = &item;
        else if (item.keyword == "endTime")
            endTime = &item;
        else if (item.keyword == "runTimeModifiable")
            modifiable = &item;
    }

    // runTimeModifiable must be a plain entry of exactly one token that is on; otherwise the
    // solver would not see the edit.
    if (!modifiable || modifiable->kind != DictionaryItem::Kind::Entry ||
        modifiable->tokens.size() != 1 || !switchIsOn(modifiable->tokens.front().text))
        return refuse(std::string("runTimeModifiable is ") + (modifiable ? "not on" : "not set") +
                      " in " + std::string(kFile) +
                      ", so the solver does not read the file again while it runs; set "
                      "\"runTimeModifiable true;\" before the next run");

    if (stopAt) {
        if (stopAt->kind != DictionaryItem::Kind::Entry || stopAt->tokens.size() != 1 ||
            !isPlainWord(stopAt->tokens.front().text))
            return refuse("the stopAt entry of " + std::string(kFile) + " (line " +
                          std::to_string(lineOf(text, stopAt->begin)) +
                          ") is not one plain word: Korvane does not edit it; set \"stopAt "
                          "writeNow;\" yourself to stop the run");
        const DictionaryItem::Token &value = stopAt->tokens.front();
        // Only the value token is replaced, so spacing and comments around it stay. A value
        // already writeNow still yields the same text, marked unchanged.
        edit.unchanged = value.text == "writeNow";
        edit.text = std::string(text.substr(0, value.begin)) + "writeNow" + std::string(text.substr(value.end));
        return edit;
    }
    // No stopAt (it then means endTime): the entry goes on a line of its own.
    const DictionaryItem *after = endTime ? endTime : last;
    // The entry goes after endTime, else after the last entry, else at the end. "endTime 100;"
    // becomes that line, a blank line, then the new stopAt line.
    const std::size_t at = after ? after->end : text.size();
    const std::string eol = lineEndOf(text);
    edit.text = std::string(text.substr(0, at)) + eol + eol + "stopAt          writeNow;" +
                std::string(text.substr(at));
    return edit;
}

std::optional<std::string> checkStoppable(const fs::path &caseFolder)
{
    ControlDictFile file;
    // Nullopt only when the file reads and an edit could be planned.
    if (auto why = readControlDict(caseFolder, file))
        return why;
    return planWriteNow(file.text).refusal;
}

WriteNowOutcome requestWriteNow(const fs::path &caseFolder)
{
    WriteNowOutcome out;
    // The lock is held until the function returns, so every read, the backup and the write happen
    // under it.
    const SystemFolderLock lock(caseFolder);
    if (lock.refusal()) {
        out.message = *lock.refusal();
        return out;
    }
    // A file that another program changes meanwhile is read and checked again (a few times).
    for (int attempt = 0; attempt < 3; ++attempt) {
        ControlDictFile original;
        if (auto why = readControlDict(caseFolder, original)) {
            out.message = *why;
            return out;
        }
        const WriteNowEdit edit = planWriteNow(original.text);
        if (edit.refusal) {
            out.message = *edit.refusal;
            return out;
        }
        if (edit.unchanged) {
            out.requested = true;
            return out;
        }
        // The backup is written from the original text, with the original's owner, group and mode,
        // before controlDict is touched.
        if (auto why = replaceKeepingOwner(controlDictBackupPath(caseFolder), original.text, original.owner,
                                           original.group, original.mode)) {
            out.message = "the copy " + std::string(kFile) + kBackupSuffix + " cannot be written: " + *why;
            return out;
        }
        ControlDictFile now;
        // A failed re-read, different text or a new inode starts the attempt over. This way the
        // backup and the edit always come from the same text.
        if (readControlDict(caseFolder, now) || now.text != original.text || now.inode != original.inode)
            continue;   // changed since it was read: read it again
        if (auto why = replaceKeepingOwner(controlDictPath(caseFolder), edit.text, original.owner,
                                           original.group, original.mode)) {
            out.message = std::string(kFile) + " cannot be written: " + *why;
            return out;
        }
        out.requested = true;
        out.written = edit.text;
        return out;
    }
    // Reached only after three attempts in which the file changed between reading and writing.
    out.message = std::string(kFile) + " kept changing while Korvane was editing it";
    return out;
}

std::optional<std::string> restoreOriginal(const fs::path &caseFolder, const std::string &written)
{
    const SystemFolderLock lock(caseFolder);
    if (lock.refusal())
        return lock.refusal();
    ControlDictFile current;
    if (auto why = readControlDict(caseFolder, current))
        return why;
    // Later edits by anyone else are left alone: only the exact text written is undone.
    if (current.text != written)
        return std::string(kFile) + " was changed since Korvane wrote it, so it stays as it is";
    std::string reason;
    const std::optional<std::string> kept = readNoLink(controlDictBackupPath(caseFolder), reason);
    if (!kept)
        return "the copy " + std::string(kFile) + kBackupSuffix + " cannot be read: " + reason;
    // The copy is the original only when the edit of it gives what controlDict holds.
    const WriteNowEdit edit = planWriteNow(*kept);
    // The backup is trusted only if editing it yields exactly what was written, which ties it to
    // this edit.
    if (edit.refusal || edit.text != written)
        return "the copy " + std::string(kFile) + kBackupSuffix + " is not the file Korvane edited";
    if (auto why = replaceKeepingOwner(controlDictPath(caseFolder), *kept, current.owner, current.group,
                                       current.mode))
        return std::string(kFile) + " cannot be written: " + *why;
    return std::nullopt;
}

} // namespace korvane::foam
