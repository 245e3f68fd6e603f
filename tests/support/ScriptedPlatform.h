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
        return std::filesystem::exists(path) ? OpenResult::Opened : OpenResult::NotFound;
    }
    std::string programFolder() override { return folder_; }

    std::string clipboard;
    std::vector<std::string> opened;

private:
    std::string folder_;
};

} // namespace korvane::test
