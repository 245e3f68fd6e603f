/*
 * Records each text shown and answers from queues, front first. message() and notice() run
 * whileMessageOpen as though a box were open, and inMessage_ keeps a nested call from running it
 * again.
 */
#include "support/ScriptedDialogs.h"

namespace korvane::test {

void ScriptedDialogs::message(const std::string &text)
{
    messages.push_back(text);
    // A message shown from inside whileMessageOpen is only recorded, so the callback never
    // recurses.
    if (!whileMessageOpen || inMessage_)
        return;
    inMessage_ = true;
    whileMessageOpen();
    inMessage_ = false;
}

void ScriptedDialogs::notice(const std::string &text)
{
    // While a notice is open, a new one overwrites that entry instead of adding one; `notices`
    // therefore counts boxes, not texts.
    if (open_) {
        messages[openIndex_] = text;
        return;
    }
    ++notices;
    messages.push_back(text);
    openIndex_ = messages.size() - 1;
    open_ = true;
    if (holdNotices)
        return;
    if (whileMessageOpen && !inMessage_) {
        inMessage_ = true;
        whileMessageOpen();
        inMessage_ = false;
    }
    open_ = false;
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
