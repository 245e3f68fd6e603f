// The picture of the histogram panel, for reports: saved as a PNG file or put on the clipboard.
#include <QImage>
#include <QLabel>
#include <filesystem>

#include "app/YPlusFrm.h"
#include "ui/Dialogs.h"
#include "ui/Platform.h"
#include "ui/SaveFile.h"
#include "yplus/YPlusTexts.h"

namespace korvane::app {

void YPlusFrm::SavePicture_Click()
{
    if (!Frame1->hasRun()) {
        dialogs_.message(yplus::noHistogramYetMessage());
        return;
    }
    // Suggested beside the csv file; in the browser's folder when that folder has gone.
    namespace fs = std::filesystem;
    const fs::path csv(histogramCsv_);
    std::error_code ec;
    const fs::path folder =
        fs::is_directory(csv.parent_path(), ec) ? csv.parent_path() : fs::path(browserFolder());
    const std::string start =
        (folder / yplus::pictureFileName(csv.filename().string())).string();
    const std::string chosen =
        dialogs_.saveFileName("Save the histogram picture", start, "PNG pictures (*.png)");
    if (chosen.empty())
        return;
    const std::string path = yplus::withPngEnding(chosen);
    if (auto reason = ui::savePng(Frame1->picture(), path))
        dialogs_.message(yplus::pictureNotWrittenMessage(path, *reason));
}

void YPlusFrm::CopyPicture_Click()
{
    if (!Frame1->hasRun()) {
        dialogs_.message(yplus::noHistogramYetMessage());
        return;
    }
    platform_.setClipboardImage(Frame1->picture());
}

} // namespace korvane::app
