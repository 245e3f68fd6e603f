#pragma once
// The platform seam over Qt: clipboard, document viewer through a file URL, program folder.
#include "ui/Platform.h"

namespace korvane::ui {

class QtPlatform : public Platform {
public:
    std::string clipboardText() override;
    void setClipboardText(const std::string &text) override;
    void setClipboardImage(const QImage &image) override;
    // NotFound when no such file exists; else the desktop's viewer is asked to open it.
    OpenResult openDocument(const std::string &path) override;
    std::string programFolder() override;
    std::string userConfigFolder() override;
    std::string userDataFolder() override;
    std::string installedDataFolder() override;
    std::string currentFolder() override;
    // org.freedesktop.Notifications on the session bus, sent without waiting for an answer.
    void notify(const std::string &summary, const std::string &body) override;
};

} // namespace korvane::ui
