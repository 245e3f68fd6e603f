#include "meshlog/LayerTableCut.h"

#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "common/TextRoutines.h"
#include "common/Utf8.h"
#include "meshlog/LayerTable.h"
#include "meshlog/Rounding.h"

#include <algorithm>
#include <optional>

namespace korvane::meshlog {
namespace {

constexpr std::string_view kParallelEnd = "Finalising parallel run";
constexpr std::string_view kFinished = "Finished meshing";
constexpr std::string_view kBalancing = "Doing final balancing";
constexpr std::string_view kBaffles = "Converting baffles";
constexpr std::string_view kCells = "cells:";

// The identifier counts characters, not bytes: the byte length of the first `count` of them.
std::size_t bytesOfFirstChars(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += utf8CharLength(text, pos);
    return pos;
}

// One line of the CR LF text: [begin, end) without its line break; next is where the next
// line starts (the text's size after the last line).
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
};

Line lineAt(std::string_view text, std::size_t begin)
{
    const auto br = text.find("\r\n", begin);
    if (br == std::string_view::npos)
        return {begin, text.size(), text.size()};
    return {begin, br, br + 2};
}

std::string_view textOf(std::string_view text, const Line &line)
{
    return text.substr(line.begin, line.end - line.begin);
}

// A table header: "patch" as the first word of the line. Its column widths follow the longest
// patch name, so the blanks after "patch" can be as few as one.
bool isTableHeader(std::string_view line)
{
    return line.size() > 5 && line.substr(0, 5) == "patch" && (line[5] == ' ' || line[5] == '\t');
}

bool isUnitsLine(std::string_view line)
{
    return line.find("[m]") != std::string_view::npos && line.find("[%]") != std::string_view::npos;
}

bool endsWithDashes(std::string_view line) { return line.size() >= 3 && line.substr(line.size() - 3) == "---"; }

struct Headers {
    bool anyTable = false;
    std::optional<Line> achieved;      // the last table of achieved layers
    std::optional<Line> lastRequest;   // the last other table header before it
};

Headers findHeaders(std::string_view text)
{
    Headers h;
    std::optional<Line> lastRequest;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        if (!isTableHeader(textOf(text, line)))
            continue;
        h.anyTable = true;
        if (isUnitsLine(textOf(text, lineAt(text, line.next)))) {
            h.achieved = line;
            h.lastRequest = lastRequest;
        } else {
            lastRequest = line;
        }
    }
    return h;
}

// Where the rows of a table start: after the dashed line that follows the header's second line.
std::optional<std::size_t> rowsStart(std::string_view text, const Line &header)
{
    const Line second = lineAt(text, header.next);
    const Line dashes = lineAt(text, second.next);
    if (dashes.next == dashes.end || !endsWithDashes(textOf(text, dashes)))
        return std::nullopt;
    return dashes.next;
}

// Just after the line break of the last row from `start` on (`start` when there is none).
std::size_t rowsEnd(std::string_view text, std::size_t start)
{
    std::size_t pos = start;
    while (pos < text.size()) {
        const Line line = lineAt(text, pos);
        if (line.next == line.end || !ParseLine(std::string(textOf(text, line))))
            break;
        pos = line.next;
    }
    return pos;
}

// The largest "layers" of the request table's rows; nothing when it has none.
std::optional<float> requestedLayers(std::string_view text, const Line &header)
{
    const auto start = rowsStart(text, header);
    if (!start)
        return std::nullopt;
    std::optional<float> most;
    for (const auto &row : ParseTable(text.substr(*start))) // rows up to the first other line
        if (!most || row.avg > *most)
            most = row.avg;
    return most;
}

bool runFinished(std::string_view text, std::size_t after)
{
    if (text.find(kParallelEnd) != std::string_view::npos ||
        text.find(kFinished, after) != std::string_view::npos)
        return true;
    for (std::size_t pos = after; pos < text.size();) {
        const Line line = lineAt(text, pos);
        std::string_view s = textOf(text, line);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        if (s == "End")
            return true;
        pos = line.next;
    }
    return false;
}

// The text after "cells:" of the final mesh: its "Layer mesh :" (or OpenCFD's "Mesh with
// layers :") line after the table, else the first "cells:" of the text.
std::optional<std::size_t> cellCountAt(std::string_view text)
{
    std::size_t from = 0;
    const auto layerMesh = text.find("Layer mesh :");
    const auto withLayers = text.find("Mesh with layers :");
    if (const auto line = std::min(layerMesh, withLayers); line != std::string_view::npos)
        if (const auto br = text.find("\r\n", line); text.substr(line, br - line).find(kCells) != std::string_view::npos)
            from = line;
    const auto f = text.find(kCells, from);
    if (f == std::string_view::npos)
        return std::nullopt;
    return f + kCells.size();
}

LayerTableCut stop(std::string_view message)
{
    LayerTableCut cut;
    cut.message = message;
    return cut;
}

} // namespace

std::string normaliseLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

LayerTableCut CutLayerTable(std::string_view pastedText)
{
    const std::string text = normaliseLineEnds(withoutBom(pastedText));
    const Headers headers = findHeaders(text);
    if (!headers.achieved) {
        const bool finishedLog = text.find(kParallelEnd) != std::string::npos ||
                                 text.find(kFinished) != std::string::npos;
        return stop(headers.anyTable || finishedLog ? kNoAchievedTableMessage : kNoPatchMessage);
    }
    const std::size_t a = headers.achieved->begin;
    if (!runFinished(text, headers.achieved->next))
        return stop(kNoRunEndMessage);
    const auto first = rowsStart(text, *headers.achieved);
    if (!first)
        return stop(kNoHeaderEndMessage);

    // A pasted end of a parallel log is cut at the marker after the table, as it always was, so
    // that its identifier stays the same; other logs end the table with its last row.
    auto end = text.find(kBaffles, a);
    if (end == std::string::npos)
        end = text.find(kBalancing, a);
    if (end == std::string::npos)
        end = rowsEnd(text, *first);

    LayerTableCut cut;
    cut.layerTable = text.substr(*first, end - *first);
    cut.clipText = text.substr(a);
    const auto cells = cellCountAt(cut.clipText);
    if (!cells)
        return stop(kNoCellsMessage);
    if (headers.lastRequest)
        cut.requestedLayers = requestedLayers(text, *headers.lastRequest);

    cut.nCells = roundToInt32(readNumber(std::string_view(cut.clipText).substr(*cells)));
    std::string head = cut.layerTable.substr(0, bytesOfFirstChars(cut.layerTable, 999));
    cut.nChars = noSpaces(head);
    cut.meshId = numberText(cut.nCells) + "v" + numberText(cut.nChars);
    cut.meshReport = "*** Tolvars Unique Mesh Identifier = " + cut.meshId + "  (" +
                     numberText(cut.nCells) + " is the number of cells in the mesh and " +
                     numberText(cut.nChars) +
                     " is the number of non-space characters in the first 1000 characters of "
                     "the layer table)";
    return cut;
}

} // namespace korvane::meshlog

namespace korvane::meshlog {
namespace {

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string messageForLogSource(std::string_view message, std::string_view source)
{
    std::string text(message);
    const std::string src(source);
    replaceAll(text, "Please put the complete end", "Please give a log with the complete end");
    replaceAll(text, " LAYERED meshing log in the Windows Clipboard and try again",
               " LAYERED meshing log and try again");
    replaceAll(text, "please paste text this in it", "please give a log with them in it");
    replaceAll(text, "please paste text with", "please give a log with");
    replaceAll(text, "is in ths clipboard text", "is in " + src);
    replaceAll(text, "the Windows Clipboard", src);
    return text;
}

} // namespace korvane::meshlog
