#pragma once
// A window of the program that shows a help document itself, for a desktop that has no viewer
// for it: a text file in a read-only text view, a picture scaled to the window's width with
// scroll bars for the rest.
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace korvane::ui {

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget *parent = nullptr);

    // Reads the file: ".txt" as text, anything else as a picture. False when it cannot be read.
    bool load(const QString &path);

    QPlainTextEdit *textView() const { return text_; }
    QScrollArea *pictureView() const { return scroll_; }
    QLabel *picture() const { return picture_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPicture();
    void fitToScreen(int width, int height);

    QPlainTextEdit *text_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *picture_ = nullptr;
    QPixmap original_;
};

} // namespace korvane::ui
