#include "meshlog/LayerTableCut.h"

#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "common/TextRoutines.h"
#include "common/Utf8.h"
#include "meshlog/Rounding.h"

namespace korvane::meshlog {
namespace {

constexpr std::string_view kTableMarker = "patch    ";
constexpr std::string_view kParallelEnd = "Finalising parallel run";
constexpr std::string_view kBalancing = "Doing final balancing";
constexpr std::string_view kBaffles = "Converting baffles";
constexpr std::string_view kHeaderEnd = "---\r\n";
constexpr std::string_view kCells = "cells:";

// The identifier counts characters, not bytes: the byte length of the first `count` of them.
std::size_t bytesOfFirstChars(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += utf8CharLength(text, pos);
    return pos;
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
    const std::string text = normaliseLineEnds(pastedText);
    const auto a = text.find(kTableMarker);
    if (a == std::string::npos)
        return stop(kNoPatchMessage);
    if (text.find(kParallelEnd) == std::string::npos)
        return stop(kNoParallelEndMessage);
    // An end marker standing before the table (an earlier balancing step) is not its end.
    auto end = text.find(kBalancing, a);
    if (end == std::string::npos)
        return stop(kNoBalancingMessage);
    if (const auto baffles = text.find(kBaffles, a); baffles != std::string::npos)
        end = baffles;

    const std::string_view table = std::string_view(text).substr(a, end - a);
    const auto d = table.find(kHeaderEnd);
    if (d == std::string_view::npos)
        return stop(kNoHeaderEndMessage);

    LayerTableCut cut;
    cut.layerTable = std::string(table.substr(d + kHeaderEnd.size()));
    cut.clipText = text.substr(a);
    const auto f = cut.clipText.find(kCells);
    if (f == std::string::npos)
        return stop(kNoCellsMessage);

    cut.nCells = roundToInt32(readNumber(std::string_view(cut.clipText).substr(f + kCells.size())));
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
