#include "ui/DocumentWindow.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace korvane::ui {

DocumentWindow::DocumentWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("DocumentWindow");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("DocumentText");
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("DocumentPicture");
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture_ = new QLabel(scroll_);
    picture_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(picture_);
    scroll_->installEventFilter(this);
    layout->addWidget(text_);
    layout->addWidget(scroll_);
    text_->hide();
    scroll_->hide();
}

bool DocumentWindow::load(const QString &path)
{
    const QFileInfo info(path);
    setWindowTitle("Korvane - " + info.fileName());
    text_->setAccessibleName(info.fileName());
    picture_->setAccessibleName(info.fileName());
    if (info.suffix().compare("txt", Qt::CaseInsensitive) == 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text_->setPlainText(QString::fromUtf8(file.readAll()));
        text_->show();
        scroll_->hide();
        // Wide enough for a line of 100 characters, as tall as most screens allow.
        const int charW = text_->fontMetrics().horizontalAdvance('x');
        fitToScreen(charW * 100 + 40, 700);
        return true;
    }
    QPixmap pixmap;
    if (!pixmap.load(path))
        return false;
    original_ = pixmap;
    scroll_->show();
    text_->hide();
    fitToScreen(std::min(original_.width(), 900) + 30, 700);
    fitPicture();
    return true;
}

// The wanted size, within the free area of the screen (room left for the frame).
void DocumentWindow::fitToScreen(int width, int height)
{
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        width = std::min(width, area.width() - 20);
        height = std::min(height, area.height() - 60);
    }
    resize(std::max(200, width), std::max(150, height));
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_ && event->type() == QEvent::Resize)
        fitPicture();
    return QWidget::eventFilter(watched, event);
}

// The picture takes the width of the window (never more than its own) and scrolls down.
void DocumentWindow::fitPicture()
{
    if (original_.isNull() || !scroll_->isVisibleTo(this))
        return;
    // The room left of a vertical scroll bar, whether it shows or not, so the width never flips.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const int frame = 2 * scroll_->frameWidth();
    const int width = std::max(1, std::min(original_.width(), scroll_->width() - frame - bar));
    picture_->setPixmap(original_.scaledToWidth(width, Qt::SmoothTransformation));
    picture_->resize(picture_->pixmap().size());
}

} // namespace korvane::ui
