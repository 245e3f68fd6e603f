#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include "ui/Strings.h"

namespace korvane::ui {

QString QtDialogs::boxText(const std::string &text)
{
    QString t = qs(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {

// The results window stays on top of other windows; a box must show above it and every other
// window of the program, with the keyboard focus, or half its text hides behind it.
int execOnTop(QDialog &box)
{
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    return box.exec();
}

} // namespace

// Texts carry file names and pasted log text: they are shown as plain text, never as markup.
void QtDialogs::message(const std::string &text)
{
    QMessageBox box(QMessageBox::NoIcon, title(), boxText(text), QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    execOnTop(box);
}

// A modal box runs its own event loop inside the handler that opened it, and Qt does not fire a
// timer again while its handler runs: a box opened by a timer's tick would stop that timer for as
// long as the box is open. This one returns at once and deletes itself when closed.
void QtDialogs::notice(const std::string &text)
{
    if (noticeOpen()) {
        notice_->setText(boxText(text));
        return;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, title(), boxText(text), QMessageBox::Ok, owner_);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
    notice_ = box;
}

bool QtDialogs::noticeOpen() const { return notice_ && notice_->isVisible(); }

Dialogs::Answer QtDialogs::askYesNo(const std::string &text)
{
    QMessageBox box(QMessageBox::Question, title(), boxText(text), QMessageBox::Yes | QMessageBox::No,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return execOnTop(box) == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtDialogs::input(const std::string &prompt, const std::string &defaultText)
{
    QInputDialog box(owner_);
    box.setWindowTitle(title());
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(boxText(prompt));
    box.setTextValue(qs(defaultText));
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (execOnTop(box) != QDialog::Accepted)
        return {};
    return ss(box.textValue());
}

std::string QtDialogs::chooseFolder(const std::string &caption, const std::string &start)
{
    QFileDialog box(owner_, qs(caption), qs(start));
    box.setFileMode(QFileDialog::Directory);
    box.setOption(QFileDialog::ShowDirsOnly);
    if (execOnTop(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return ss(box.selectedFiles().constFirst());
}

std::string QtDialogs::saveFileName(const std::string &caption, const std::string &start,
                                    const std::string &filter)
{
    QFileDialog box(owner_, qs(caption), qs(start), qs(filter));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    if (execOnTop(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return ss(box.selectedFiles().constFirst());
}

void QtDialogs::beep() { QApplication::beep(); }

} // namespace korvane::ui
