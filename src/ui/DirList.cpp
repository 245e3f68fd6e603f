/*
 * Shows the current folder's ancestors as a nested chain from the root, then the current folder's
 * sorted subfolders, and can mark folders with an icon and tip through a predicate. fill()
 * rebuilds every item from path_, and setPath, setMarker and refresh each call it. Double-click
 * and Enter open an entry through setPath; a single click and Space only emit entryClicked with
 * the entry's path. Each item keeps its full path under kPathRole.
 */
#include "ui/DirList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace korvane::ui {

namespace {

// The list shows only a folder's name (or a root's path), so signals and entryPaths read the full
// path from this role instead.
constexpr int kPathRole = Qt::UserRole;

bool listable(const QString &folder)
{
    const QFileInfo info(folder);
    // On folders the executable permission is what allows entering them; without it entryList
    // would give nothing.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString absoluteFolder(const QString &folder)
{
    // cleanPath turns "/a/b/../c" into "/a/c", so setPath's moved test compares equal folders as
    // equal.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The folder and its ancestors, root first.
QStringList chainTo(const QString &folder)
{
    QStringList chain;
    QString p = folder;
    // The chain is capped at 4096 entries; it also ends at a root or at a folder that is its own
    // parent.
    for (int guard = 0; guard < 4096; ++guard) {
        chain.prepend(p);
        if (QDir(p).isRoot())
            break;
        // For "/a/b" the parent is "/a", so the chain is "/", "/a", "/a/b".
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    return chain;
}

QString entryText(const QString &folder)
{
    // A root has no file name, so it shows its native path; any other folder shows its last part.
    return QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
}

} // namespace

DirList::DirList(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(12);
    // The list starts on the process's working folder.
    path_ = absoluteFolder(QDir::currentPath());
    fill();
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit entryClicked(item->data(0, kPathRole).toString());
    });
}

void DirList::setMarker(std::function<bool(const QString &)> marked, const QIcon &icon, const QString &tip)
{
    marked_ = std::move(marked);
    markIcon_ = icon;
    markTip_ = tip;
    fill();
}

bool DirList::isMarked(const QString &path) const { return marked_ && marked_(path); }

bool DirList::setPath(const QString &folder)
{
    // A refused folder leaves path_ and the items unchanged.
    if (folder.isEmpty() || !listable(folder))
        return false;
    const QString cleaned = absoluteFolder(folder);
    // pathChanged is emitted only on a real move, but the same folder is still refilled, which
    // picks up new subfolders.
    const bool moved = cleaned != path_;
    path_ = cleaned;
    fill();
    if (moved)
        emit pathChanged(path_);
    return true;
}

void DirList::refresh() { fill(); }

void DirList::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QTreeWidgetItem *parent = nullptr;
    for (const QString &folder : chainTo(path_)) {
        // Each ancestor becomes the child of the one before, so the current folder ends as the
        // deepest item and parent points at it.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, entryText(folder));
        item->setData(0, kPathRole, folder);
        item->setIcon(0, openIcon);
        parent = item;
    }
    QTreeWidgetItem *current = parent;

    QStringList subfolders = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(subfolders.begin(), subfolders.end(), [](const QString &a, const QString &b) {
        // Case-insensitive order first; an exact comparison breaks ties, so "data" and "Data"
        // always come in the same order.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    const QDir here(path_);
    for (const QString &name : subfolders) {
        auto *item = new QTreeWidgetItem(current);
        item->setText(0, name);
        item->setData(0, kPathRole, QDir::cleanPath(here.absoluteFilePath(name)));
        item->setIcon(0, closedIcon);
    }
    if (marked_) {
        // The current folder and its subfolders: the ancestors are no cases a user clicks.
        auto mark = [&](QTreeWidgetItem *item) {
            if (item && marked_(item->data(0, kPathRole).toString())) {
                item->setIcon(0, markIcon_);
                item->setToolTip(0, markTip_);
            }
        };
        mark(current);
        for (int i = 0; current && i < current->childCount(); ++i)
            mark(current->child(i));
    }
    // The user cannot expand or collapse items, so every level is opened here.
    expandAll();
    if (current) {
        setCurrentItem(current);
        // In a short list, the current folder and as many of its subfolders as fit; the
        // ancestors take what room is left above.
        if (current->childCount() > 0)
            scrollToItem(current->child(current->childCount() - 1));
        scrollToItem(current);
    }
}

QStringList DirList::entryPaths() const
{
    QStringList paths;
    // The iterator needs a non-const widget; it walks in pre-order, giving the root, the
    // ancestors, the current folder, then its subfolders.
    for (QTreeWidgetItemIterator it(const_cast<DirList *>(this)); *it; ++it)
        paths << (*it)->data(0, kPathRole).toString();
    return paths;
}

void DirList::openItem(const QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString target = item->data(0, kPathRole).toString();
    // A folder removed since the list was filled is refused; the list shows what is there now.
    if (!setPath(target))
        fill();
}

void DirList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first because openItem's fill() deletes every item, the clicked one
    // included.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        openItem(itemAt(event->position().toPoint()));
}

void DirList::keyPressEvent(QKeyEvent *event)
{
    // Enter opens like a double-click; the accepted event is not passed on to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        event->accept();
        return;
    }
    // Space only reports the entry, as a single click does, without moving the list.
    if (event->key() == Qt::Key_Space && currentItem()) {
        emit entryClicked(currentItem()->data(0, kPathRole).toString());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace korvane::ui
