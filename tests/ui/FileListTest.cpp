// File list: which files it shows, in what order, and when it reports a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "support/TempDir.h"
#include "ui/FileList.h"
#include "ui/Strings.h"

using korvane::test::TempDir;
using korvane::ui::FileList;
using korvane::ui::qs;

namespace {

// The fixture files cover a capitalised name, an upper-case extension, a file named "csv" with no
// dot, a dot-file, a folder with a matching name and a non-matching file.
class FileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"b.csv", "A.csv", "c.CSV", "a2.csv", "notes.txt", "csv", ".hidden.csv"})
            dir.write(name, "x");
        std::filesystem::create_directory(dir.path() / "folder.csv");
        list.resize(200, 300);
        // The pattern is set before setPath, so the first listing is already filtered.
        list.setPattern("*.csv");
        ASSERT_TRUE(list.setPath(qs(dir.str())));
        // The connection is made after setPath, and the slot reads fileName when the signal fires,
        // so clicks holds the name selected at that moment.
        QObject::connect(&list, &FileList::fileClicked, [this] {
            clicks.push_back(list.fileName());
        });
        list.show();
        QApplication::processEvents(); // lays the items out
    }

    // Sends press and release at the centre of the row's item on the viewport, plus a double click
    // and a second release when asked.
    void click(int row, bool doubleClick = false)
    {
        // Needs the layout done in SetUp; before the list is shown, the item rectangles are not
        // yet valid.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent ev(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                           Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &ev);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (doubleClick) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    // Sends only a KeyPress, which is enough for the list to move its current row.
    void key(int qtKey)
    {
        QKeyEvent ev(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&list, &ev);
    }

    TempDir dir;
    FileList list;
    QStringList clicks;
};

} // namespace

TEST_F(FileListTest, ListsMatchingRegularFilesSortedWithoutRegardToCase)
{
    // Left out: notes.txt, csv, .hidden.csv and the folder. "A.csv" sorts before "a2.csv" because
    // '.' comes before '2'.
    EXPECT_EQ(list.fileNames(), (QStringList{"A.csv", "a2.csv", "b.csv", "c.CSV"}));
    EXPECT_EQ(list.path(), qs(dir.str()));
    EXPECT_TRUE(list.fileName().isEmpty());

    // Patterns are separated by ";": the four csv files plus notes.txt make 5.
    list.setPattern("*.txt;*.csv");
    EXPECT_EQ(list.fileNames().size(), 5);
    list.setPattern("*.*");
    // "*.*" also matches a file with no dot.
    EXPECT_TRUE(list.fileNames().contains("csv")); // every file, with or without a dot
}

TEST_F(FileListTest, RefreshShowsNewFilesAndKeepsTheSelection)
{
    ASSERT_TRUE(list.setFileName("b.csv"));
    dir.write("aa.csv", "x");
    // refresh rereads the folder, so the new aa.csv makes 5 files.
    list.refresh();
    EXPECT_EQ(list.fileNames().size(), 5);
    EXPECT_EQ(list.fileName(), "b.csv");
    EXPECT_FALSE(list.setFileName("gone.csv"));
    EXPECT_TRUE(clicks.isEmpty()); // code changes are not clicks
}

TEST_F(FileListTest, MissingFolderIsRefusedAndNothingChanges)
{
    ASSERT_TRUE(list.setFileName("A.csv"));
    // A missing folder leaves both the path and the selected file as they were.
    EXPECT_FALSE(list.setPath(qs(dir.str() + "/missing")));
    EXPECT_EQ(list.path(), qs(dir.str()));
    EXPECT_EQ(list.fileName(), "A.csv");

    TempDir other;
    other.write("z.csv", "x");
    // Moving to another folder clears the selection.
    ASSERT_TRUE(list.setPath(qs(other.str())));
    EXPECT_EQ(list.fileNames(), QStringList{"z.csv"});
    EXPECT_TRUE(list.fileName().isEmpty());
}

TEST_F(FileListTest, EachClickAndKeyboardMoveReportsOnce)
{
    // Row 2 in the sorted list is b.csv.
    click(2);
    EXPECT_EQ(clicks, QStringList{"b.csv"});
    click(2); // the same file again is a new click
    EXPECT_EQ(clicks.size(), 2);
    // The press, release, double-click and release sequence adds only one entry, for A.csv at row
    // 0.
    click(0, true); // a double click is one click here
    EXPECT_EQ(clicks, (QStringList{"b.csv", "b.csv", "A.csv"}));
    key(Qt::Key_Down);
    EXPECT_EQ(clicks.back(), "a2.csv");
    key(Qt::Key_Up);
    // The first Up returns to A.csv; the second finds no row above, so nothing is added.
    key(Qt::Key_Up); // already at the top: no move, no click
    EXPECT_EQ(clicks, (QStringList{"b.csv", "b.csv", "A.csv", "a2.csv", "A.csv"}));
}

TEST_F(FileListTest, AHandlerThatRefreshesTheListIsNotCalledAgain)
{
    int calls = 0;
    // This handler refreshes and reselects inside the signal; calls staying 1 shows that this does
    // not fire fileClicked again.
    QObject::connect(&list, &FileList::fileClicked, [&] {
        ++calls;
        list.refresh();
        list.setFileName(list.fileName());
    });
    click(1);
    EXPECT_EQ(calls, 1);
    // Row 1 is a2.csv, and it stays selected through the handler's refresh.
    EXPECT_EQ(list.fileName(), "a2.csv");
}
