#pragma once
// The meshing-log fixtures and the texts the layer analysis is expected to show, written out
// here once so that a changed message text shows up as a failing test.
#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace korvane::test {

inline std::string meshLog(const std::string &name)
{
    return readFile(KORVANE_TEST_DATA "/meshlog/" + name);
}

// A whole real snappyHexMesh log of tests/data/meshlog/real/ (kept gzipped), as the mesher
// wrote it.
inline std::string realLog(const std::string &name)
{
    const std::string command = "gzip -dc '" KORVANE_TEST_DATA "/meshlog/real/" + name + "'";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buf[65536];
        for (std::size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;)
            text.append(buf, got);
        pclose(pipe);
    }
    return text;
}

// The log from the table marker on, with CR LF line ends.
inline std::string excerptFrom(std::string log)
{
    std::string crlf;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] == '\n' && (i == 0 || log[i - 1] != '\r'))
            crlf += '\r';
        crlf += log[i];
    }
    return crlf.substr(crlf.find("patch    "));
}

inline const std::string kPleasePaste =
    "\r\n\r\nPlease put the complete end of the meshing Log from 'Edge intersection testing:' to "
    "the end of the LAYERED meshing log in the Windows Clipboard and try again...";
inline const std::string kExpectNoPatch =
    "Can not find 'patch     ' in the Windows Clipboard which is what I need to see so that I "
    "can believe that the Meshing Log layer table is in ths clipboard text." + kPleasePaste;
inline const std::string kExpectNoAchievedTable =
    "Can not find the table of achieved layers (a line starting with 'patch' over a line with "
    "'[m]' and '[%]') in the Windows Clipboard: no layers were added in this log, there is no "
    "table of achieved layers, or the text ends before it." + kPleasePaste;
inline const std::string kExpectNoRunEnd =
    "Can not find 'Finalising parallel run' (parallel run) or 'Finished meshing' or 'End' "
    "(serial run) in the Windows Clipboard which is what I need to see so that I can believe "
    "that the full Meshing Log layer table is in ths clipboard text." + kPleasePaste;
inline const std::string kExpectNoHeaderEnd =
    "Can not find the end of the 'layering table' headers '---' with vbCrLf after it in the "
    "Windows Clipboard, please paste text this in it";
inline const std::string kExpectNoCells =
    "Can not find 'cells:' in the Windows Clipboard, please paste text with 'cells:' in it";
inline const std::string kExpectPrompt =
    "My best guess at the most numbers of layers per face for any face would be this (if it is "
    "incorrect, then please enter the correct number)";
inline const std::string kExpectTooSmall = "Can't have Most Layers less than my best guess";

// parallel_*.log: four rows, 78830 faces, 1791204 cells after the table marker.
inline const std::string kParallelIdLine =
    "*** Tolvars Unique Mesh Identifier = 1791204v278  (1791204 is the number of cells in the "
    "mesh and 278 is the number of non-space characters in the first 1000 characters of the "
    "layer table)";

} // namespace korvane::test
