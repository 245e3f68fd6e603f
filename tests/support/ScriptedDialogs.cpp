#include "support/ScriptedDialogs.h"

namespace korvane::test {

void ScriptedDialogs::message(const std::string &text)
{
    messages.push_back(text);
    if (!whileMessageOpen || open_)
        return;
    open_ = true;
    const std::size_t index = messages.size() - 1;
    openIndex_ = index;
    whileMessageOpen();
    open_ = false;
}

bool ScriptedDialogs::addToOpenMessage(const std::string &text)
{
    if (!open_)
        return false;
    messages[openIndex_] += "\r\n\r\n" + text;
    return true;
}

ui::Dialogs::Answer ScriptedDialogs::askYesNo(const std::string &text)
{
    questions.push_back(text);
    if (yesNoAnswers.empty())
        return Answer::No;
    Answer a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

std::string ScriptedDialogs::input(const std::string &prompt, const std::string &defaultText)
{
    prompts.push_back(prompt);
    inputDefaults.push_back(defaultText);
    if (inputAnswers.empty())
        return {};
    std::string a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

} // namespace korvane::test
