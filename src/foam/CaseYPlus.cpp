/*
 * Runs the y+ banding for an OpenFOAM case. It reads the faces with CaseWallFaces::read, passes
 * their y+ values and areas to yplus::computeYPlusFaces, and turns read failures and the empty or
 * degenerate outcomes into messages for the user. It also builds the source name and the report
 * and picture file names from the case name, time and patch list.
 */
#include "foam/CaseYPlus.h"

#include <filesystem>

#include "foam/FoamInput.h"
#include "yplus/YPlusTexts.h"

namespace korvane::foam {

namespace {

std::string patchNames(const WallFaces &faces)
{
    std::string text;
    for (const auto &p : faces.patches)
        text += (text.empty() ? "" : " ") + p;
    return text;
}

std::string stem(const WallFaces &faces) { return faces.caseName + "_" + faces.time; }

std::string outcomeMessage(const CaseYPlusRun &r)
{
    using Outcome = yplus::YPlusRun::Outcome;
    const std::string what = "the case '" + r.faces.caseName + "' at time " + r.faces.time;
    // Only NoDataLines, ZeroArea and NumbersOutOfRange get a message; every other outcome gives an
    // empty one.
    switch (r.run.outcome) {
    case Outcome::NoDataLines:
        return "The patches read of " + what + " (" +
               (r.faces.patches.empty() ? std::string("none") : patchNames(r.faces)) +
               ") have no faces.\r\nNo histogram was made.";
    case Outcome::ZeroArea:
        return "The wall faces of " + what + " add up to an area of 0." + "\r\n" +
               "Without an area there are no area averages or area shares, so no histogram was made.";
    case Outcome::NumbersOutOfRange:
        return yplus::numbersOutOfRangeMessage(caseSourceName(r.faces));
    default:
        return {};
    }
}

} // namespace

CaseYPlusRun computeCaseYPlus(const std::string &caseDir, const std::string &time,
                              const std::vector<std::string> &patches, const yplus::PoiSet &pois)
{
    CaseYPlusRun r;
    try {
        r.faces = CaseWallFaces::read(caseDir, time, patches);
    } catch (const FoamReadError &e) {
        // Read failures do not propagate: they become a CannotOpen run whose message is the
        // error's text.
        r.message = e.what();
        r.run.outcome = yplus::YPlusRun::Outcome::CannotOpen;
        return r;
    } catch (const std::bad_alloc &) {
        r.message = "The case '" + caseDir + "' is too large to read in the memory there is.";
        r.run.outcome = yplus::YPlusRun::Outcome::CannotOpen;
        return r;
    }
    r.run = yplus::computeYPlusFaces(r.faces.ys.data(), r.faces.areas.data(), r.faces.ys.size(), pois);
    // After banding, only the case name, time, patch names and processor count are kept in faces.
    r.faces.ys = {};
    r.faces.areas = {};
    r.message = outcomeMessage(r);
    return r;
}

std::string caseSourceName(const WallFaces &faces)
{
    return faces.caseName + " time " + faces.time + " (" + patchNames(faces) + ")";
}

std::string caseReportFileName(const WallFaces &faces, const std::string &ypAveCaption)
{
    return stem(faces) + "_yPlusAve_" + ypAveCaption + ".txt";
}

std::string casePictureFileName(const WallFaces &faces) { return stem(faces) + "-yplus.png"; }

std::string caseReportFolder(const std::string &caseDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The path is resolved where possible, made absolute otherwise, and stripped of a trailing
    // separator. Its parent is then taken, so "runs/airFoil2D/" gives the path of "runs".
    fs::path dir = fs::weakly_canonical(fs::path(caseDir), ec);
    if (ec)
        dir = fs::absolute(fs::path(caseDir), ec);
    if (dir.filename().empty())
        dir = dir.parent_path();
    return dir.parent_path().string();
}

} // namespace korvane::foam
