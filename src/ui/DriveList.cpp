/*
 * Fills a combo box with the roots from QDir::drives() and reports a chosen root through
 * driveChanged only when it differs from last_, the root reported before. Filling blocks the box's
 * own signals, so a refresh or setDrive reaches chosen() once, where the comparison with last_
 * decides whether anything is sent.
 */
#include "ui/DriveList.h"

#include <QDir>
#include <QFileInfo>

namespace korvane::ui {

namespace {

// "C:\" and "c:" and "C:/" all become "c:"; "/" stays "/".
QString normalised(const QString &drive)
{
    QString d = QDir::fromNativeSeparators(drive.trimmed());
    // Stops at one character, so "/" stays "/" while "C:/" becomes "C:" and then "c:".
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    return d.toLower();
}

} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    fill();
    last_ = drive();
    connect(this, &QComboBox::currentIndexChanged, this, [this] { chosen(); });
}

void DriveList::fill()
{
    // Without the blocker, clear() and addItem() would move the index and reach chosen() in
    // mid-fill.
    const QSignalBlocker block(this);
    const QString keep = currentText();
    clear();
    for (const QFileInfo &root : QDir::drives())
        addItem(root.absoluteFilePath());
    // Falls back to the first root, or to -1 when there are no roots.
    const int index = keep.isEmpty() ? -1 : findText(keep);
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

void DriveList::refresh()
{
    fill();
    // Reports a change when the kept root has vanished and the first root took its place.
    chosen();
}

QString DriveList::drive() const { return currentText(); }

bool DriveList::setDrive(const QString &drive)
{
    const QString wanted = normalised(drive);
    if (wanted.isEmpty())
        return false;
    int best = -1;
    qsizetype bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        const QString root = normalised(itemText(i));
        const bool exact = root == wanted;
        // A path on a drive: "/home/x" lies on "/", "c:/data" on "c:".
        const bool under = wanted.startsWith(root) &&
                           (root.endsWith(QLatin1Char('/')) || wanted.size() == root.size() ||
                            wanted.at(root.size()) == QLatin1Char('/'));
        // The longest matching root wins, so of "/" and "/mnt" (if both were listed) a path
        // "/mnt/x" chooses "/mnt".
        if ((exact || under) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return false;
    setCurrentIndex(best); // chosen() reports a change
    return true;
}

void DriveList::chosen()
{
    const QString now = drive();
    if (now == last_)
        return;
    last_ = now;
    emit driveChanged(now);
}

} // namespace korvane::ui
