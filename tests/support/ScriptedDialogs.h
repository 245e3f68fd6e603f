#pragma once
// Test double of the dialogs seam: answers come from queues, every shown text is recorded.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Dialogs.h"

namespace korvane::test {

class ScriptedDialogs : public ui::Dialogs {
public:
    void message(const std::string &text) override;
    // Recorded in `messages` like a message; the box stays open while whileMessageOpen runs, or
    // until closeNotice() when holdNotices is set. While open, its entry takes the new text.
    void notice(const std::string &text) override;
    bool noticeOpen() const override { return open_; }
    void closeNotice() { open_ = false; }
    Answer askYesNo(const std::string &text) override;
    std::string input(const std::string &prompt, const std::string &defaultText) override;
    std::string chooseFolder(const std::string &caption, const std::string &start) override
    {
        folderCaptions.push_back(caption);
        folderStarts.push_back(start);
        if (folderAnswers.empty())
            return {};
        std::string a = folderAnswers.front();
        folderAnswers.pop_front();
        return a;
    }
    std::string saveFileName(const std::string &caption, const std::string &start,
                             const std::string &filter) override
    {
        saveCaptions.push_back(caption);
        saveStarts.push_back(start);
        saveFilters.push_back(filter);
        if (saveAnswers.empty())
            return {};
        std::string a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    void beep() override { ++beeps; }

    std::deque<Answer> yesNoAnswers;      // an empty queue answers No
    std::deque<std::string> inputAnswers; // an empty queue answers as cancelled (empty text)
    std::vector<std::string> messages;    // OK message boxes, in order (with what was added)
    // Runs while a message box is open, as the events of a user reading it would.
    std::function<void()> whileMessageOpen;
    bool holdNotices = false;             // a notice stays open until closeNotice()
    int notices = 0;                      // boxes opened by notice()
    std::vector<std::string> questions;   // Yes/No questions, in order
    std::vector<std::string> prompts;     // input prompts, in order
    std::vector<std::string> inputDefaults;
    std::deque<std::string> folderAnswers; // an empty queue answers as cancelled (empty text)
    std::vector<std::string> folderCaptions, folderStarts;
    std::deque<std::string> saveAnswers; // an empty queue answers as cancelled (empty text)
    std::vector<std::string> saveCaptions, saveStarts, saveFilters;
    int beeps = 0;

private:
    bool open_ = false;        // a notice is open
    bool inMessage_ = false;   // whileMessageOpen runs
    std::size_t openIndex_ = 0;
};

} // namespace korvane::test
