#pragma once
// Message box, input box and beep. The windows talk to the user only through this seam, so a
// test can queue the answers and read back every text that was shown.
#include <string>

namespace korvane::ui {

class Dialogs {
public:
    enum class Answer { Ok, Yes, No };
    virtual ~Dialogs() = default;
    // OK-only message box with the program's title.
    virtual void message(const std::string &text) = 0;
    // OK-only message box that does not wait for its OK: it shows `text` and returns, and the
    // program goes on while the user reads it. While it is open (not yet closed by the user),
    // notice() replaces its text instead of opening another box.
    virtual void notice(const std::string &text) = 0;
    virtual bool noticeOpen() const = 0;
    // Yes/No question with the program's title.
    virtual Answer askYesNo(const std::string &text) = 0;
    // Input box; the empty text when cancelled.
    virtual std::string input(const std::string &prompt, const std::string &defaultText) = 0;
    // Folder chooser opened on `start`; the empty text when cancelled.
    virtual std::string chooseFolder(const std::string &caption, const std::string &start) = 0;
    // Save-file chooser opened on `start` (a folder or a suggested file), showing the files of
    // `filter` ("PNG pictures (*.png)"); asks itself before an existing file is replaced. The
    // empty text when cancelled.
    virtual std::string saveFileName(const std::string &caption, const std::string &start,
                                     const std::string &filter) = 0;
    virtual void beep() = 0;
};

} // namespace korvane::ui
