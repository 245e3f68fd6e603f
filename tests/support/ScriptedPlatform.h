#pragma once
// Test double of the platform seam: a chosen program folder, an in-memory clipboard, and a record
// of the documents asked to be opened (nothing is started).
#include <filesystem>
#include <string>
#include <vector>

#include "ui/Platform.h"

namespace korvane::test {

class ScriptedPlatform : public ui::Platform {
public:
    explicit ScriptedPlatform(std::string folder) : folder_(std::move(folder)) {}
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string &text) override { clipboard = text; }
    OpenResult openDocument(const std::string &path) override
    {
        opened.push_back(path);
        if (!std::filesystem::exists(path))
            return OpenResult::NotFound;
        return hasViewer ? OpenResult::Opened : OpenResult::Failed;
    }
    std::string programFolder() override { return folder_; }

    std::string clipboard;
    bool hasViewer = true;   // false: the desktop has no viewer for any document
    std::vector<std::string> opened;

private:
    std::string folder_;
};

} // namespace korvane::test
