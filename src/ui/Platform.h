#pragma once
// What the windows ask of the desktop: clipboard, opening a document with its viewer, the
// program folder, the user's folders for Korvane and the installed data folder, and a note in
// the desktop's notifications.
#include <string>

class QImage;

namespace korvane::ui {

class Platform {
public:
    enum class OpenResult { Opened, NotFound, Failed };
    virtual ~Platform() = default;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string &text) = 0;
    virtual void setClipboardImage(const QImage &image) = 0;
    // Opens a document with the user's viewer through a file URL, never a shell command line.
    virtual OpenResult openDocument(const std::string &path) = 0;
    // The program's folder, without a trailing separator.
    virtual std::string programFolder() = 0;
    // Korvane's folder in the user's configuration folders (~/.config/korvane) and in the user's
    // data folders (~/.local/share/korvane); they need not exist yet.
    virtual std::string userConfigFolder() = 0;
    virtual std::string userDataFolder() = 0;
    // The data folder of an installed program (<prefix>/share/korvane beside <prefix>/bin).
    virtual std::string installedDataFolder() = 0;
    // The folder the program was started in.
    virtual std::string currentFolder() = 0;
    // A notification through the desktop's notification service; nothing (and no error) where
    // none is running. Never waits for the desktop.
    virtual void notify(const std::string &summary, const std::string &body) = 0;
};

} // namespace korvane::ui
