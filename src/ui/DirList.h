#pragma once
// The folder list of a folder browser: the ancestors of the current folder from the root down,
// each one step further in, the current folder, and below it its subfolders sorted by name.
// A double click or Enter on an entry makes it the current folder.
#include <QString>
#include <QStringList>
#include <QIcon>
#include <QTreeWidget>
#include <functional>

namespace korvane::ui {

class DirList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    // False, and nothing changes, when the folder does not exist or cannot be read.
    bool setPath(const QString &folder);
    // Absolute, without a trailing separator except for a root ("/").
    QString path() const { return path_; }
    // Lists the subfolders again.
    void refresh();
    // Full paths of the entries from top to bottom: ancestors, current folder, subfolders.
    QStringList entryPaths() const;

    // Folders for which `marked` is true (the current one and its subfolders) show `icon` and
    // `tip` instead of the folder icon; the list is filled again with the marks.
    void setMarker(std::function<bool(const QString &)> marked, const QIcon &icon, const QString &tip);
    bool isMarked(const QString &path) const;

signals:
    // Every change of the folder, by code or by the user; never for the same folder again.
    void pathChanged(const QString &path);
    // A single click (or Space) on an entry, with its full path; the current folder stays.
    void entryClicked(const QString &path);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Every entry is always open: no expand arrows, only the indentation.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}

private:
    void fill();
    void openItem(const QTreeWidgetItem *item);

    QString path_;
    std::function<bool(const QString &)> marked_;
    QIcon markIcon_;
    QString markTip_;
};

} // namespace korvane::ui
