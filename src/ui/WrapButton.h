#pragma once
// A push button whose text wraps onto as many lines as its width needs (the "Monitor Incoming
// Plot Data" button). It takes the focus and answers Space like any button; text() is the whole
// text, which screen readers read.
#include <QPushButton>

namespace korvane::ui {

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    // `lines`: on how many lines the text is shown when there is room for more.
    explicit WrapButton(const QString &text, QWidget *parent = nullptr, int lines = 1);

    // Always room for two lines, so that a row of such buttons keeps one height at any width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int twoLines() const;             // the height of two lines of text and the bevel
    QSize margins() const;            // what the button's bevel and padding take
    int lines_ = 1;
};

} // namespace korvane::ui
