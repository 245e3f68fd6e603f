// Folder and drive lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <unistd.h>

#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/DriveList.h"
#include "ui/Strings.h"

using korvane::test::TempDir;
using korvane::ui::DirList;
using korvane::ui::DriveList;
using korvane::ui::qs;

namespace {

// Counts parent links up to a top-level item, so a top-level item gives 0, its child 1, and so on.
int depth(const QTreeWidgetItem *item)
{
    int d = 0;
    for (; item->parent(); item = item->parent())
        ++d;
    return d;
}

// Builds a temp folder with three visible subfolders in mixed case, a dot-folder and a plain file,
// then points the list at it and shows it.
class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ".hidden" and file.csv give the list entries it must leave out: the first test expects
        // only Alpha, beta and gamma under the folder.
        for (const char *name : {"beta", "Alpha", "gamma", ".hidden"})
            std::filesystem::create_directory(dir.path() / name);
        dir.write("file.csv", "x");
        // cleanPath drops trailing separators and "." parts, so root is in the same form as the
        // paths the list reports back.
        root = QDir::cleanPath(qs(dir.str()));
        // The pathChanged connection is made after this first setPath, so changes records only the
        // tests' own path changes.
        ASSERT_TRUE(list.setPath(root));
        QObject::connect(&list, &DirList::pathChanged, [this](const QString &p) { changes << p; });
        list.resize(300, 600);
        list.show();
        // Showing the list and running the event loop lays the items out, so visualItemRect
        // returns real positions for the mouse tests.
        QApplication::processEvents();
    }

    // Walks every item, children included, comparing the path kept in column 0 under Qt::UserRole;
    // returns nullptr when no item matches.
    QTreeWidgetItem *itemFor(const QString &path)
    {
        for (QTreeWidgetItemIterator it(&list); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == path)
                return *it;
        return nullptr;
    }

    TempDir dir;
    QString root;
    DirList list;
    QStringList changes;
};

} // namespace

TEST_F(DirListTest, ShowsAncestorsThenTheFolderThenItsSubfoldersIndented)
{
    QStringList expected;
    // Climbs from root to the filesystem root, prepending each parent so the list ends up
    // top-down; for example "/tmp/x" gives "/", "/tmp", "/tmp/x".
    for (QString p = root;; p = QFileInfo(p).absolutePath()) {
        expected.prepend(p);
        if (QDir(p).isRoot())
            break;
    }
    // Root's own tree depth equals the number of ancestors above it, because each ancestor is
    // nested one level under the one before.
    const int folderDepth = static_cast<int>(expected.size()) - 1;
    expected << root + "/Alpha" << root + "/beta" << root + "/gamma";
    EXPECT_EQ(list.entryPaths(), expected);
    EXPECT_EQ(expected.front(), "/");

    int expectedDepth = 0;
    for (const QString &p : expected) {
        const QTreeWidgetItem *item = itemFor(p);
        ASSERT_NE(item, nullptr) << p.toStdString();
        // The ancestors and root take depths 0, 1, ..., folderDepth; min pins the three subfolders
        // at folderDepth + 1, as siblings one level under root.
        EXPECT_EQ(depth(item), std::min(expectedDepth++, folderDepth + 1)) << p.toStdString();
    }
    EXPECT_EQ(list.currentItem(), itemFor(root));
    EXPECT_EQ(itemFor(root + "/Alpha")->text(0), "Alpha");
}

// A deep folder in a list a few entries high: the folder and its first subfolders are in view,
// not hidden under the ancestors.
TEST_F(DirListTest, AShortListShowsTheFolderAndItsSubfolders)
{
    // Seven levels below root, so the ancestors alone would more than fill a list five lines high.
    const QString deep = root + "/Alpha/one/two/three/four/five/six";
    ASSERT_TRUE(QDir().mkpath(deep + "/sub1"));
    ASSERT_TRUE(QDir().mkpath(deep + "/sub2"));
    // Five text lines of height, plus the frame on the top and bottom edges.
    list.resize(300, 5 * list.fontMetrics().height() + 2 * list.frameWidth());
    ASSERT_TRUE(list.setPath(deep));
    const QRect view = list.viewport()->rect();
    for (const QString &p : {deep, deep + "/sub1", deep + "/sub2"})
        EXPECT_TRUE(view.contains(list.visualItemRect(itemFor(p)))) << p.toStdString();
}

TEST_F(DirListTest, SetPathRefusesMissingFoldersAndReportsOnlyRealChanges)
{
    EXPECT_FALSE(list.setPath(root + "/missing"));
    EXPECT_FALSE(list.setPath(qs(dir.write("plain.txt", "x"))));
    EXPECT_FALSE(list.setPath(""));
    EXPECT_EQ(list.path(), root);
    EXPECT_TRUE(list.setPath(root + "/beta/")); // trailing separator dropped
    EXPECT_EQ(list.path(), root + "/beta");
    EXPECT_TRUE(list.setPath(root + "/beta/../beta"));
    EXPECT_TRUE(list.setPath("/"));
    EXPECT_EQ(list.path(), "/");
    // Only the two real moves appear: refusals and the same-path call add nothing.
    EXPECT_EQ(changes, (QStringList{root + "/beta", "/"}));
}

TEST_F(DirListTest, UnreadableFolderIsRefused)
{
    // The superuser ignores permission bits, so the refusal could not be observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    // With no permission bits the folder exists but cannot be listed.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_FALSE(list.setPath(qs(locked.string())));
    EXPECT_EQ(list.path(), root);
}

TEST_F(DirListTest, DoubleClickOrEnterOpensAnEntry)
{
    QTreeWidgetItem *gamma = itemFor(root + "/gamma");
    ASSERT_NE(gamma, nullptr);
    const QPoint at = list.visualItemRect(gamma).center();
    // The event sequence a real double click produces; on each release no button is still held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
        // Item views handle mouse input on their viewport, not on the widget itself.
        QApplication::sendEvent(list.viewport(), &ev);
    }
    EXPECT_EQ(list.path(), root + "/gamma");
    // gamma has no subfolders, so the folder itself is the last entry.
    EXPECT_EQ(list.entryPaths().back(), root + "/gamma"); // no subfolders

    list.setCurrentItem(itemFor(root));
    // Return opens the current item, here the root line, moving back up from gamma.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &enter);
    EXPECT_EQ(list.path(), root);
    EXPECT_EQ(changes, (QStringList{root + "/gamma", root}));
}

TEST_F(DirListTest, OpeningAFolderRemovedMeanwhileKeepsThePath)
{
    // The folder is removed after the list was built, so its item is still shown when Return is
    // pressed.
    std::filesystem::remove(dir.path() / "beta");
    list.setCurrentItem(itemFor(root + "/beta"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &enter);
    EXPECT_EQ(list.path(), root);
    // Opening it rebuilds the list, so beta's item is gone even though the path stays root.
    EXPECT_EQ(itemFor(root + "/beta"), nullptr); // the list shows what is there now
    EXPECT_TRUE(changes.isEmpty());
}

TEST(DriveList, ListsTheRootAndRefusesUnknownDrives)
{
    DriveList drives;
    QStringList changes;
    QObject::connect(&drives, &DriveList::driveChanged, [&](const QString &d) { changes << d; });
    ASSERT_GE(drives.count(), 1);
    // The drive list starts on the first entry of QDir::drives.
    EXPECT_EQ(drives.drive(), QDir::drives().front().absoluteFilePath());
    EXPECT_TRUE(drives.setDrive(drives.drive()));
    EXPECT_TRUE(drives.setDrive(QDir::currentPath())); // a path chooses the root it lies on
    EXPECT_FALSE(drives.setDrive("Q:"));
    EXPECT_FALSE(drives.setDrive(""));
    EXPECT_TRUE(changes.isEmpty());
}
