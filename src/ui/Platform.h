#pragma once
// What the windows ask of the desktop: clipboard, opening a document with its viewer, the
// program folder and the current folder.
#include <string>

namespace korvane::ui {

class Platform {
public:
    enum class OpenResult { Opened, NotFound, Failed };
    virtual ~Platform() = default;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string &text) = 0;
    // Opens a document with the user's viewer through a file URL, never a shell command line.
    virtual OpenResult openDocument(const std::string &path) = 0;
    // The program's folder, without a trailing separator.
    virtual std::string programFolder() = 0;
};

} // namespace korvane::ui
