#pragma once
// Program-wide values of the application shell, set at start-up and read by the panels.
#include <cstdint>
#include <string>

namespace korvane::app {

struct ShellState {
    std::string sAppDir;            // the program folder with a trailing "/"
    std::string sVersionCaption = "Korvane v2.05";
    std::string sCaptionHint = " => First line in a y+ csv file must be 'yPlus,Area', followed by "
                               "data lines of 2 comma separated values.";
    int16_t bActivated = 0;
    // Designed geometry of the main window in twips, taken at the first activation.
    double dStartWidth = 0, dStartHeight = 0, dStartLeft = 0, dStartTop = 0;
    int16_t nCaptionH = 0;          // title bar plus one horizontal border, twips
    int16_t nFrameH = 0;            // one horizontal border, twips
    int16_t nFrameW = 0;            // one vertical border, twips
    float fFullHeight = 0;          // outer height that shows the whole client area, twips
    std::string sLastDir, sLastDrive;
};

} // namespace korvane::app
