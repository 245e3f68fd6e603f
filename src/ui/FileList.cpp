#include "ui/FileList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace korvane::ui {

namespace {

QString folderText(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool listable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false); // filled in our own order
    path_ = folderText(QDir::currentPath());
}

void FileList::setPattern(const QString &pattern)
{
    pattern_ = pattern;
    refresh();
}

bool FileList::setPath(const QString &folder)
{
    if (folder.isEmpty() || !listable(folder))
        return false;
    const QString cleaned = folderText(folder);
    const bool moved = cleaned != path_;
    const QString keep = moved ? QString() : fileName();
    path_ = cleaned;
    fill(keep);
    if (moved)
        emit pathChanged(path_);
    return true;
}

void FileList::refresh() { fill(fileName()); }

void FileList::fill(const QString &keepSelected)
{
    QStringList patterns;
    for (const QString &p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        // "*.*" names every file, also those without a dot.
        patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    QDir dir(path_);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files); // regular files (and links to them); hidden files stay hidden
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    clear();
    addItems(names);
    setCurrentRow(-1);
    if (!keepSelected.isEmpty()) {
        const auto found = findItems(keepSelected, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            setCurrentItem(found.front());
    }
}

QString FileList::fileName() const
{
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool FileList::setFileName(const QString &name)
{
    QString file = name;
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) {
        if (!setPath(name.left(slash == 0 ? 1 : slash)))
            return false;
        file = name.mid(slash + 1);
    }
    if (file.isEmpty()) {
        setCurrentRow(-1);
        clearSelection();
        return true;
    }
    const auto found = findItems(file, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.front());
    return true;
}

QStringList FileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}

void FileList::emitClicked()
{
    // A handler that opens a message box runs an event loop; a click arriving through it must
    // not start the handler a second time inside the first.
    if (emitting_ || fileName().isEmpty())
        return;
    emitting_ = true;
    emit fileClicked();
    emitting_ = false;
}

void FileList::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects, as in the classic list.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    leftPressed_ = true;
    rowAtPress_ = currentRow();
    QListWidget::mousePressEvent(event);
}

void FileList::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = leftPressed_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        leftPressed_ = false;
    QListWidget::mouseReleaseEvent(event);
    // One event per click: on an item, or wherever the press-and-drag left the selection.
    if (wasPressed && (itemAt(event->position().toPoint()) != nullptr || currentRow() != rowAtPress_))
        emitClicked();
}

void FileList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is not a new click: its release sends nothing.
    leftPressed_ = false;
    QListWidget::mouseDoubleClickEvent(event);
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    const bool selectedBefore = !fileName().isEmpty();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before || (!selectedBefore && !fileName().isEmpty()))
        emitClicked();
}

} // namespace korvane::ui
