// The Qt dialogs and platform behind the seams the windows use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "support/TempDir.h"
#include "ui/QtDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/Strings.h"
#include "ui/Twips.h"

using korvane::test::TempDir;
using korvane::ui::Dialogs;
using korvane::ui::Platform;
using korvane::ui::QtDialogs;
using korvane::ui::QtPlatform;

namespace {

// Acts on the modal box as soon as the event loop of exec() runs.
void whenShown(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

} // namespace

TEST(QtDialogs, MessageShowsPlainTextWithLineBreaksUnderTheTitle)
{
    QtDialogs dialogs;
    QString shown, title;
    // This starts as AutoText so that, if no box ever shows, the last expectation fails instead of
    // passing by default.
    Qt::TextFormat format = Qt::AutoText;
    whenShown([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    // The lambda was queued just before this call, so it runs inside message()'s modal loop, and
    // the click on Ok is what lets message() return. The expected text below shows the CR LF
    // turned into a single LF and the tags left as literal characters.
    dialogs.message("Can not find the file: '<b>x</b>.jpg'\r\nsecond line");
    EXPECT_EQ(title, "Korvane");
    EXPECT_EQ(shown, "Can not find the file: '<b>x</b>.jpg'\nsecond line");
    EXPECT_EQ(format, Qt::PlainText);
}

// The results window stays on top; every box must show above it and take the focus.
TEST(QtDialogs, EveryBoxShowsAboveAWindowThatStaysOnTopAndTakesTheFocus)
{
    // The stay-on-top window is shown and activated first, so each box has to rise above it and
    // pull activation away from it.
    QWidget topmost;
    topmost.setWindowFlags(topmost.windowFlags() | Qt::WindowStaysOnTopHint);
    topmost.resize(400, 300);
    topmost.show();
    topmost.activateWindow();
    QtDialogs dialogs;
    // Each lambda opens one kind of box. The loop below checks the same three properties for each
    // kind in turn.
    const std::function<void()> boxes[] = {
        [&] { dialogs.message("text"); },
        [&] { dialogs.askYesNo("Sure?"); },
        [&] { dialogs.input("Most layers?", "3"); },
    };
    for (const auto &open : boxes) {
        // These flags are reset for every box, so one box's result cannot carry over to the next.
        bool onTop = false, active = false, focused = false;
        whenShown([&](QWidget *box) {
            // Activation reaches the application through the event queue.
            for (int i = 0; i < 10 && QApplication::activeWindow() != box; ++i)
                QCoreApplication::processEvents();
            // These checks are read after waiting up to ten event passes for the box to become the
            // active window.
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            active = QApplication::activeWindow() == box;
            focused = QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget());
            // Closing the box ends its modal loop, so open() returns and the expectations can run.
            box->close();
        });
        // This blocks until the lambda queued just above closes the box.
        open();
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(active);
        EXPECT_TRUE(focused);
    }
}

// A notice returns at once; its box shows above a window that stays on top, takes the focus, and
// takes the new text while it is open.
TEST(QtDialogs, ANoticeReturnsAtOnceAndShowsAboveAWindowThatStaysOnTop)
{
    QWidget topmost;
    topmost.setWindowFlags(topmost.windowFlags() | Qt::WindowStaysOnTopHint);
    topmost.resize(400, 300);
    topmost.show();
    topmost.activateWindow();
    // The window is passed as the parent so that findChild below can locate the notice box as its
    // child.
    QtDialogs dialogs(&topmost);
    EXPECT_FALSE(dialogs.noticeOpen());
    // notice() is not modal: it returns with the box still open. That is why activeModalWidget()
    // is expected to be null while the box is active.
    dialogs.notice("first '<b>x</b>'\r\nline");
    ASSERT_TRUE(dialogs.noticeOpen());
    auto *box = topmost.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 10 && QApplication::activeWindow() != box; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeWindow(), box);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "first '<b>x</b>'\nline");
    // A second notice while the box is open reuses that box and replaces its text rather than
    // opening another one.
    dialogs.notice("first and second");
    EXPECT_EQ(topmost.findChildren<QMessageBox *>().size(), 1);
    EXPECT_EQ(box->text(), "first and second");
    box->button(QMessageBox::Ok)->click();
    // noticeOpen() turns false as soon as Ok is clicked, before any deferred deletion has run.
    EXPECT_FALSE(dialogs.noticeOpen());
    // This runs the pending deleteLater deletions now, so the check below sees whether the closed
    // box was actually freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(topmost.findChildren<QMessageBox *>().isEmpty());   // closed boxes do not pile up
}

TEST(QtDialogs, YesNoGivesTheAnswerClicked)
{
    QtDialogs dialogs;
    for (auto answer : {Dialogs::Answer::Yes, Dialogs::Answer::No}) {
        whenShown([answer](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            // Each pass clicks the button that matches the expected answer, so askYesNo must
            // return exactly the answer clicked.
            box->button(answer == Dialogs::Answer::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.askYesNo("Sure?"), answer);
    }
}

TEST(QtDialogs, InputGivesTheTextOrEmptyWhenCancelled)
{
    QtDialogs dialogs;
    QString prompt, preset;
    whenShown([&](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(box, nullptr);
        prompt = box->labelText();
        preset = box->textValue();
        // Changing the text before accepting shows that input() returns the edited value, not the
        // preset.
        box->setTextValue("mesh_01");
        box->accept();
    });
    EXPECT_EQ(dialogs.input("Mesh name?\r\n(no spaces)", "mesh"), "mesh_01");
    EXPECT_EQ(prompt, "Mesh name?\n(no spaces)");
    EXPECT_EQ(preset, "mesh");

    // Rejecting the dialog stands for Cancel, and the expected result is an empty string.
    whenShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(dialogs.input("Mesh name?", "mesh"), "");
}

// setUrlHandler calls the slot by its name "open", so it must be declared under slots. The moc
// include at the end of the file builds its meta object.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

TEST(QtPlatform, OpensExistingDocumentsThroughAFileUrlOnly)
{
    TempDir dir;
    // The name holds spaces and a semicolon. The caught URL must still equal the file URL of
    // exactly the path that write returned.
    const std::string file = dir.write("Making CSVs; rm -rf x.jpg", "jpg");
    QtPlatform platform;
    UrlCatcher catcher;
    // File URLs go to the catcher, so nothing is handed to the desktop while the test runs.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    // A missing file and a folder both give NotFound and never reach the handler. That is why
    // exactly one URL is caught.
    EXPECT_EQ(platform.openDocument(dir.str() + "/MakingCSVs.mp4"), Platform::OpenResult::NotFound);
    EXPECT_EQ(platform.openDocument(dir.str()), Platform::OpenResult::NotFound);
    EXPECT_EQ(platform.openDocument(file), Platform::OpenResult::Opened);
    // The handler is unset before the ASSERT, so an early return cannot leave it pointing at the
    // catcher after the catcher is destroyed.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(korvane::ui::qs(file)));
}

TEST(QtPlatform, ClipboardRoundTripAndProgramFolder)
{
    QtPlatform platform;
    // A tab, a CR LF and a non-ASCII character must all come back unchanged.
    platform.setClipboardText("patch\tfaces\r\nwall 12 ü");
    EXPECT_EQ(platform.clipboardText(), "patch\tfaces\r\nwall 12 ü");
    EXPECT_EQ(platform.programFolder(), korvane::ui::ss(QCoreApplication::applicationDirPath()));
    // With no trailing slash, callers can append "/" and a file name.
    EXPECT_NE(platform.programFolder().back(), '/');
}

TEST(Twips, FifteenTwipsPerPixelAtNinetySixDpi)
{
    // At 96 dpi, 1440 twips per inch divided by 96 pixels gives 15.
    EXPECT_DOUBLE_EQ(korvane::ui::twipsPerPixelX(), 15);
    EXPECT_DOUBLE_EQ(korvane::ui::twipsPerPixelY(), 15);
    EXPECT_EQ(korvane::ui::twipsToPixels(1440), 96);
    // 22.5 twips / 15 = 1.5 px, which rounds half to even, giving 2.
    EXPECT_EQ(korvane::ui::twipsToPixels(22.5), 2); // 1.5 px, half to even
    EXPECT_DOUBLE_EQ(korvane::ui::pixelsToTwips(10), 150);
    QWidget w;
    EXPECT_DOUBLE_EQ(korvane::ui::twipsPerPixelX(&w), 15);
}

#include "QtSeamsTest.moc"
