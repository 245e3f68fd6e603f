#pragma once
// Finding the boundary-layer table in a pasted meshing log and cutting it out, with the mesh
// identifier derived from the cell count and the table's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::meshlog {

inline constexpr std::string_view kNoPatchMessage =
    "Can not find 'patch     ' in the Windows Clipboard which is what I need to see so that I can "
    "believe that the Meshing Log layer table is in ths clipboard text.\r\n\r\n"
    "Please put the complete end of the meshing Log from 'Edge intersection testing:' to the end "
    "of the LAYERED meshing log in the Windows Clipboard and try again...";
inline constexpr std::string_view kNoAchievedTableMessage =
    "Can not find the table of achieved layers (a line starting with 'patch' over a line with "
    "'[m]' and '[%]') in the Windows Clipboard: no layers were added in this log, there is no "
    "table of achieved layers, or the text ends before it.\r\n\r\n"
    "Please put the complete end of the meshing Log from 'Edge intersection testing:' to the end "
    "of the LAYERED meshing log in the Windows Clipboard and try again...";
inline constexpr std::string_view kNoRunEndMessage =
    "Can not find 'Finalising parallel run' (parallel run) or 'Finished meshing' or 'End' "
    "(serial run) in the Windows Clipboard which is what I need to see so that I can believe "
    "that the full Meshing Log layer table is in ths clipboard text.\r\n\r\n"
    "Please put the complete end of the meshing Log from 'Edge intersection testing:' to the end "
    "of the LAYERED meshing log in the Windows Clipboard and try again...";
inline constexpr std::string_view kNoHeaderEndMessage =
    "Can not find the end of the 'layering table' headers '---' with vbCrLf after it in the "
    "Windows Clipboard, please paste text this in it";
inline constexpr std::string_view kNoCellsMessage =
    "Can not find 'cells:' in the Windows Clipboard, please paste text with 'cells:' in it";

struct LayerTableCut {
    // Not empty: the analysis stops here with this message and nothing is shown or written.
    std::string message;
    std::string clipText;   // sClipText: the log from the table marker to the end (CR LF)
    std::string layerTable; // sLayerTable: from the first row to the end marker (exclusive)
    int32_t nCells = 0;     // the number after "cells:"
    int32_t nChars = 0;     // non-space characters among the first 999 of the table text
    std::string meshId;     // sMeshID, e.g. 1234567v612
    std::string meshReport; // sMeshReport: so far its identifier line
    // The largest number of layers the request table before the achieved one asked for; empty
    // when the text holds no request table (a paste that starts after it).
    std::optional<float> requestedLayers;

    bool ok() const { return message.empty(); }
};

// Every line end (CR LF, LF or a lone CR) becomes CR LF, so that a log copied from a terminal
// gives the same cut and the same identifier as one copied on Windows.
std::string normaliseLineEnds(std::string_view text);

// Takes the pasted text as it is (line ends are normalised first) and finds, in this order:
// - the last table of achieved layers: a line starting with "patch" whose next line holds
//   "[m]" and "[%]" (the table of requested layers printed earlier has "near-wall overall"
//   there and is never analysed);
// - the end of the run: "Finalising parallel run" (parallel), or "Finished meshing" or a line
//   "End" after the table (serial);
// - the dashed line right under the units line;
// - the cell count: "cells:" of the first "Layer mesh :" or "Mesh with layers :" line after the
//   table header, else the first "cells:" after it.
// The table text runs from the first row to "Converting baffles" or else "Doing final
// balancing" when one follows the header (the layout of a pasted end of a parallel log, whose
// identifiers users have saved files under), otherwise to the end of the rows.
LayerTableCut CutLayerTable(std::string_view pastedText);

} // namespace korvane::meshlog

namespace korvane::meshlog {

// A refusal of CutLayerTable told about a log that was not pasted: the clipboard it speaks of
// becomes `source` ("the file 'run.log'", "the standard input"), and the request to paste
// becomes one to give a log. Other texts come back as they are.
std::string messageForLogSource(std::string_view message, std::string_view source);

} // namespace korvane::meshlog
