#pragma once
// The y+ histogram of an OpenFOAM case: its wall faces at one time banded exactly as the faces
// of a y+ csv file, with the names, messages and report that belong to a case.
#include <string>
#include <vector>

#include "foam/CaseWallFaces.h"
#include "yplus/YPlusHistogram.h"

namespace korvane::foam {

struct CaseYPlusRun {
    std::string message;   // empty when the histogram was made; else what the user is told
    WallFaces faces;       // the case, time and patches read (ys and areas emptied after banding)
    yplus::YPlusRun run;   // Ok when message is empty
};

// Reads the case's faces (see CaseWallFaces::read) and bands them.
CaseYPlusRun computeCaseYPlus(const std::string &caseDir, const std::string &time,
                              const std::vector<std::string> &patches, const yplus::PoiSet &pois);

// What the histogram names as its source: "airFoil2D time 313 (walls)".
std::string caseSourceName(const WallFaces &faces);
// The report beside the case folder: airFoil2D_313_yPlusAve_7,593.121.txt
std::string caseReportFileName(const WallFaces &faces, const std::string &ypAveCaption);
// The histogram's picture: airFoil2D_313-yplus.png
std::string casePictureFileName(const WallFaces &faces);
// The folder the report goes into: the one that holds the case folder.
std::string caseReportFolder(const std::string &caseDir);

} // namespace korvane::foam
