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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize textSize(int width) const;  // of the wrapped text within `width` pixels of button
    QSize margins() const;            // what the button's bevel and padding take
    int lines_ = 1;
};

} // namespace korvane::ui
