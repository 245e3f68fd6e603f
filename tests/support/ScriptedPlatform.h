#pragma once
// Test double of the platform seam: a chosen program folder, an in-memory clipboard, and a record
// of the documents asked to be opened (nothing is started). A portable program folder gets its
// marker file; an installed one reads and writes only the user and data folders given here.
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ProgramPaths.h"
#include "ui/Platform.h"

namespace korvane::test {

class ScriptedPlatform : public ui::Platform {
public:
    explicit ScriptedPlatform(std::string folder, bool portable = true) : folder_(std::move(folder))
    {
        if (portable && std::filesystem::is_directory(folder_))
            std::ofstream(std::filesystem::path(folder_) / ProgramPaths::kPortableMarker);
    }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string &text) override { clipboard = text; }
    void setClipboardImage(const QImage &image) override { clipboardImage = image; }
    OpenResult openDocument(const std::string &path) override
    {
        opened.push_back(path);
        if (!std::filesystem::exists(path))
            return OpenResult::NotFound;
        return hasViewer ? OpenResult::Opened : OpenResult::Failed;
    }
    std::string programFolder() override { return folder_; }
    std::string userConfigFolder() override { return userConfig; }
    std::string userDataFolder() override { return userData; }
    std::string installedDataFolder() override { return installedData; }
    std::string currentFolder() override { return current.empty() ? folder_ : current; }
    void notify(const std::string &summary, const std::string &body) override
    {
        notifications.push_back(summary + ": " + body);
    }

    std::string clipboard;
    QImage clipboardImage;
    bool hasViewer = true;   // false: the desktop has no viewer for any document
    std::vector<std::string> opened;
    std::vector<std::string> notifications;   // "summary: body", in order
    // The folders of an installed program; empty unless a test sets them.
    std::string userConfig, userData, installedData, current;

private:
    std::string folder_;
};

} // namespace korvane::test
