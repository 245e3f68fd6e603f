#pragma once
// The dialogs seam over Qt's message and input boxes, titled "Korvane".
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/Dialogs.h"

namespace korvane::ui {

class QtDialogs : public Dialogs {
public:
    // The boxes are centred over the owner window when one is given.
    explicit QtDialogs(QWidget *owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget *owner) { owner_ = owner; }

    void message(const std::string &text) override;
    void notice(const std::string &text) override;
    bool noticeOpen() const override;
    Answer askYesNo(const std::string &text) override;
    std::string input(const std::string &prompt, const std::string &defaultText) override;
    std::string chooseFolder(const std::string &caption, const std::string &start) override;
    std::string saveFileName(const std::string &caption, const std::string &start,
                             const std::string &filter) override;
    void beep() override;

    static QString title() { return QStringLiteral("Korvane"); }
    // CR LF (or a lone CR) becomes a line break of the box.
    static QString boxText(const std::string &text);

private:
    QPointer<QWidget> owner_;
    QPointer<QMessageBox> notice_;
};

} // namespace korvane::ui
