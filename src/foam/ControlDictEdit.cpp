#include "foam/ControlDictEdit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/TextFile.h"
#include "foam/DictionaryScan.h"

namespace korvane::foam {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFile = "system/controlDict";

std::size_t lineOf(std::string_view text, std::size_t pos)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
}

bool switchIsOn(const std::string &word)
{
    static constexpr std::array<std::string_view, 5> on = {"true", "on", "yes", "y", "t"};
    return std::find(on.begin(), on.end(), word) != on.end();
}

bool isPlainWord(const std::string &token)
{
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token.front())) != 0) &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string lineEndOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos)
        return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    return text.find('\r') != std::string_view::npos ? "\r" : "\n";
}

std::optional<std::string> readAll(const fs::path &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string(std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return std::string("a read error");
    text = ss.str();
    return std::nullopt;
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
    auto refuse = [&](std::string why) {
        edit.refusal = std::move(why);
        return edit;
    };
    const DictionaryScan scan = scanDictionary(text);
    if (scan.error)
        return refuse(std::string(kFile) + " cannot be read as an OpenFOAM dictionary: " + *scan.error);

    const DictionaryItem *stopAt = nullptr, *endTime = nullptr, *modifiable = nullptr, *last = nullptr;
    for (const DictionaryItem &item : scan.items) {
        if (item.kind == DictionaryItem::Kind::Directive) {
            const std::string &d = item.keyword;
            const bool include = d.rfind("#include", 0) == 0 && d != "#includeFunc" &&
                                 d != "#includeFunction" && d != "#includeModel";
            const bool removesStopAt =
                d == "#remove" && std::any_of(item.tokens.begin(), item.tokens.end(), [](const auto &t) {
                    return t.text.find("stopAt") != std::string::npos;
                });
            if (include || removesStopAt) {
                const std::string line = std::to_string(lineOf(text, item.begin));
                return refuse(std::string(kFile) + " " +
                              (include ? "includes another file" : "removes the stopAt entry") +
                              " (" + d + (item.tokens.empty() ? "" : " " + item.tokens.front().text) +
                              " on line " + line + "), which can set when the run stops: Korvane does "
                              "not edit such a file; set \"stopAt writeNow;\" yourself to stop the run");
            }
            continue;
        }
        last = &item;
        if (item.keyword == "stopAt")
            stopAt = &item;
        else if (item.keyword == "endTime")
            endTime = &item;
        else if (item.keyword == "runTimeModifiable")
            modifiable = &item;
    }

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
        edit.unchanged = value.text == "writeNow";
        edit.text = std::string(text.substr(0, value.begin)) + "writeNow" + std::string(text.substr(value.end));
        return edit;
    }
    // No stopAt (it then means endTime): the entry goes on a line of its own.
    const DictionaryItem *after = endTime ? endTime : last;
    const std::size_t at = after ? after->end : text.size();
    const std::string eol = lineEndOf(text);
    edit.text = std::string(text.substr(0, at)) + eol + eol + "stopAt          writeNow;" +
                std::string(text.substr(at));
    return edit;
}

std::optional<std::string> checkStoppable(const fs::path &caseFolder)
{
    const fs::path file = controlDictPath(caseFolder);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return "there is no file " + std::string(kFile) + " in " + caseFolder.string();
    std::string text;
    if (auto why = readAll(file, text))
        return std::string(kFile) + " cannot be read: " + *why;
    return planWriteNow(text).refusal;
}

WriteNowOutcome requestWriteNow(const fs::path &caseFolder)
{
    WriteNowOutcome out;
    const fs::path file = controlDictPath(caseFolder);
    // A file that another program changes meanwhile is read and checked again (a few times).
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string original;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            out.message = "there is no file " + std::string(kFile) + " in " + caseFolder.string();
            return out;
        }
        if (auto why = readAll(file, original)) {
            out.message = std::string(kFile) + " cannot be read: " + *why;
            return out;
        }
        const WriteNowEdit edit = planWriteNow(original);
        if (edit.refusal) {
            out.message = *edit.refusal;
            return out;
        }
        if (edit.unchanged) {
            out.requested = true;
            return out;
        }
        if (auto why = writeTextFile(controlDictBackupPath(caseFolder).string(), original)) {
            out.message = "the copy " + std::string(kFile) + kBackupSuffix + " cannot be written: " + *why;
            return out;
        }
        std::string now;
        if (readAll(file, now) || now != original)
            continue;   // changed since it was read: read it again
        if (auto why = writeTextFile(file.string(), edit.text)) {
            out.message = std::string(kFile) + " cannot be written: " + *why;
            return out;
        }
        out.requested = true;
        return out;
    }
    out.message = std::string(kFile) + " kept changing while Korvane was editing it";
    return out;
}

} // namespace korvane::foam
