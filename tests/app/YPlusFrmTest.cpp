/*
 * Tests drive the main window through a fixture that builds it over a fresh temporary program
 * folder, with scripted dialogs and a scripted platform, and check start-up, loading and saving of
 * the POIs, the histogram and report made for a clicked CSV file, the messages for refused input,
 * the help documents and the two panels. Each test writes its files into the folder before
 * start(), which builds and shows the window that reads them. Messages, questions, beeps and
 * opened documents are then read back from the scripted objects. Most tests run under
 * ScopedSeparators, so the separators shown in boxes and titles are known in advance.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScreen>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>
#include <memory>

#include "app/HistogramPainter.h"
#include "app/YPlusFrm.h"
#include <QPainter>
#include "yplus/YPlusHistogram.h"
#include "ui/VbColor.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/DocumentWindow.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A main window over a fresh program folder, with scripted dialogs.
struct MainWindowFixture {
    // The temporary folder given to the scripted platform; the window treats it as the program
    // folder, and its file list starts there.
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    // Held by pointer so that platform and window are built only in start(), after a test has
    // prepared the folder. The window is declared after the platform, so it is destroyed first,
    // while the platform it refers to still exists.
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> window;

    // Builds the platform first because the window's constructor takes it by reference, then shows
    // the window; call it once per fixture, after writing any POI or data files.
    void start()
    {
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        window = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        window->show();
    }
    // Returns the six POI boxes' texts as shown, so an expected value carries the separator in
    // use, e.g. "0,1" under a comma decimal.
    std::array<std::string, 6> pois() const
    {
        std::array<std::string, 6> t;
        for (int k = 0; k < 6; ++k)
            t[k] = window->pVal[k]->text().toStdString();
        return t;
    }
    // refresh() comes first so that a file copied or written after start() is in the list before
    // it is selected; File1_Click then runs the analysis as a user's click would.
    void clickFile(const std::string &name)
    {
        window->File1->refresh();
        window->File1->setFileName(QString::fromStdString(name));
        window->File1_Click();
    }
};

using Pois = std::array<std::string, 6>;

} // namespace

TEST(MainWindowStartUp, FreshFolderGetsArchiveFolderAndBuiltInPoisUnderEitherSeparator)
{
    // Each separator pair gets its own fixture and folder; the third value is the first built-in
    // POI as it should appear under that decimal separator.
    for (const auto &[dec, thou, first] : {std::tuple{".", ",", "0.1"}, {",", ".", "0,1"}}) {
        ScopedSeparators seps(dec, thou);
        MainWindowFixture f;
        f.start();
        EXPECT_TRUE(fs::is_directory(f.folder.path() / "OldCSVs"));
        EXPECT_EQ(f.pois(), (Pois{first, "1", "8", "20", "30", "300"}));
        // The frame's title ends with the thousands separator followed by the decimal one.
        EXPECT_EQ(f.window->Frame1->title().toStdString(), std::string("Korvane ") + thou + dec);
        EXPECT_EQ(f.window->windowTitle().toStdString(),
                  "Korvane v2.05 => First line in a y+ csv file must be 'yPlus,Area', followed by "
                  "data lines of 2 comma separated values.");
        EXPECT_EQ(f.window->File1->path().toStdString(), f.folder.str());
        EXPECT_FALSE(f.window->MonitoringFrame->isVisible());
        EXPECT_FALSE(f.window->MeshLogFrame->isVisible());
        EXPECT_TRUE(f.window->Frame1->isVisible());
    }
}

TEST(MainWindowStartUp, RestoresLastPoisAndFolderAndWritesThemBackOnClose)
{
    ScopedSeparators de(",", ".");
    MainWindowFixture f;
    fs::create_directory(f.folder.path() / "case");
    const std::string caseDir = (f.folder.path() / "case").string();
    // The last-session file holds six POIs, then the browsed folder, then a "/" line, with CRLF
    // endings and "." decimals whatever the locale; ".01" is therefore expected in the box as
    // ",01" under a comma decimal.
    f.folder.write("POIs-last.txt", ".01\r\n1\r\n2.5\r\n11.5\r\n30\r\n300\r\n" + caseDir + "\r\n/\r\n");
    // A defaults file of all nines proves it is not read while the last-session file is usable.
    f.folder.write("POIs-defaults.txt", "9\n9\n9\n9\n9\n9\n");
    f.start();
    EXPECT_EQ(f.pois(), (Pois{",01", "1", "2,5", "11,5", "30", "300"}));
    EXPECT_EQ(f.window->Dir1->path().toStdString(), caseDir);
    EXPECT_EQ(f.window->File1->path().toStdString(), caseDir);

    // After "3,25" is typed into the third box, closing writes it back as "3.25"; the other lines
    // are written back unchanged.
    f.window->pVal[2]->setText("3,25");
    f.window->close();
    EXPECT_EQ(f.folder.read("POIs-last.txt"),
              ".01\r\n1\r\n3.25\r\n11.5\r\n30\r\n300\r\n" + caseDir + "\r\n/\r\n");
}

// POIs read from a file are checked like typed ones: a file with a POI that is no number or with
// POIs that decrease is named in a message and nothing is loaded from it.
TEST(MainWindowStartUp, PoiFilesWithBadValuesLoadNothing)
{
    ScopedSeparators us(".", ",");
    {
        MainWindowFixture f;
        // Under "." decimals, "0,5" is no number, so this file is refused; the defaults file below
        // is refused as well, because its fourth POI (2) is less than the third (3).
        f.folder.write("POIs-last.txt", "1\r\n2\r\n0,5\r\n4\r\n5\r\n6\r\n/\r\n/\r\n");
        f.folder.write("POIs-defaults.txt", "1\n2\n3\n2\n5\n6\n");
        f.start();
        // Both files refused: the built-in set is shown and exactly two messages were raised, one
        // for the last-session file and then one for the defaults file.
        EXPECT_EQ(f.pois(), (Pois{"0.1", "1", "8", "20", "30", "300"}));
        ASSERT_EQ(f.dialogs.messages.size(), 2u);
        // rfind with a start position of 0 matches only at the beginning, so this checks that the
        // message starts with the given text.
        EXPECT_EQ(f.dialogs.messages[0].rfind("The POIs in '" + (f.folder.path() / "POIs-last.txt").string() +
                                                  "' were not loaded:\r\nPOI 3 is '0,5'",
                                              0),
                  0u)
            << f.dialogs.messages[0];
        EXPECT_NE(f.dialogs.messages[1].find("POIs-defaults.txt' were not loaded:\r\nI see your 5 POI "
                                             "values as 1, 2, 3, 2, 5, 6."),
                  std::string::npos)
            << f.dialogs.messages[1];
    }
}

// A box is a number only when its whole text is one: "0,5" under "." is not 5, and an empty box
// is not 0. Both turn red, and the histogram names them instead of using them.
TEST(MainWindowPois, ABoxIsANumberOnlyAsAWhole)
{
    ScopedSeparators us(".", ",");
    MainWindowFixture f;
    f.start();
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv", f.folder.path() / "good.csv");
    const QColor normal = f.window->pVal[2]->palette().color(QPalette::Base);
    // Each text is typed into the third box, which must turn a different colour from the normal
    // base and make the click raise a message that starts with "POI 3 is '<text>'".
    for (const char *text : {"0,5", ""}) {
        f.window->pVal[2]->setText(text);
        EXPECT_NE(f.window->pVal[2]->palette().color(QPalette::Base), normal) << text;
        f.clickFile("good.csv");
        ASSERT_FALSE(f.dialogs.messages.empty());
        EXPECT_EQ(f.dialogs.messages.back().rfind(std::string("POI 3 is '") + text + "'", 0), 0u)
            << f.dialogs.messages.back();
        // Reports are named with "_yPlusAve_" (see the seven-band test), so no such file name in
        // the folder means no histogram was written.
        for (const auto &e : fs::directory_iterator(f.folder.path()))   // no histogram was made
            EXPECT_EQ(e.path().filename().string().find("_yPlusAve_"), std::string::npos) << text;
    }
    f.window->pVal[2]->setText("8");
    EXPECT_EQ(f.window->pVal[2]->palette().color(QPalette::Base), normal);
}

TEST(MainWindowStartUp, FallbacksWhenTheLastFileCannotBeUsed)
{
    ScopedSeparators us(".", ",");
    {   // the stored folder is gone: the browser shows the program folder, the POIs are kept
        MainWindowFixture f;
        // Six valid POIs, a folder that does not exist, and the closing "/": the POIs are kept,
        // and only the folder falls back to the program folder.
        f.folder.write("POIs-last.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n/no/such/folder\r\n/\r\n");
        f.start();
        EXPECT_EQ(f.pois(), (Pois{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(f.window->Dir1->path().toStdString(), f.folder.str());
    }
    {   // a short last file falls back to the defaults file, only its first six lines
        MainWindowFixture f;
        // Only three lines, too few for the six POIs, so the defaults file is used instead.
        f.folder.write("POIs-last.txt", "1\r\n2\r\n3\r\n");
        // Seven lines: the seventh ("64") must be ignored.
        f.folder.write("POIs-defaults.txt", ".02\n2\n4\n8\n16\n32\n64\n");
        f.start();
        EXPECT_EQ(f.pois(), (Pois{".02", "2", "4", "8", "16", "32"}));
    }
    {   // a short defaults file falls back to the built-in set
        MainWindowFixture f;
        // Two lines, too few, and there is no last-session file, so the built-in set is shown.
        f.folder.write("POIs-defaults.txt", "1\n2\n");
        f.start();
        EXPECT_EQ(f.pois(), (Pois{"0.1", "1", "8", "20", "30", "300"}));
    }
    EXPECT_TRUE(MainWindowFixture().dialogs.messages.empty());
}

TEST(MainWindowHistogram, ClickingACsvShowsLabelsBarsAndWritesTheReport)
{
    ScopedSeparators us(".", ",");
    MainWindowFixture f;
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv",
                  f.folder.path() / "seven_bands.csv");
    f.start();
    f.clickFile("seven_bands.csv");
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    auto &w = *f.window;
    EXPECT_EQ(w.FilenameLab[0]->text(), "seven_bands.csv");
    EXPECT_EQ(w.FilenameLab[1]->text(), "seven_bands.csv");
    EXPECT_EQ(w.RowsT->text(), "7");
    EXPECT_EQ(w.areaTotLab->text(), "28.000");
    EXPECT_EQ(w.ypAveLab->text(), "127.895");
    EXPECT_EQ(w.ypCellAveLab->text(), "77.221");
    EXPECT_EQ(w.ypMaxLab->text(), "400.000");
    EXPECT_EQ(w.ypMinLab->text(), "0.05000");
    // The test file gives band k one face of area k+1, 28 in all: band 0 is 1/28 = 3.6 % of the
    // surface, band 6 is 7/28 = 25.0 %, and each band holds 1 of the 7 faces (14.3 %).
    const char *perS[8] = {"3.6%", "7.1%", "10.7%", "14.3%", "17.9%", "21.4%", "25.0%", "100.0%"};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(w.perSlab[k]->text().toStdString(), perS[k]) << k;
        EXPECT_EQ(w.numClab[k]->text().toStdString(), k < 7 ? "1 (14.3%)" : "7") << k;
    }

    // Bars: heights are area shares, colours by band; above a bar the grey background shows.
    const ui::PictureArea &pb = *w.pb;
    // Horizontal centre of bar k as a fraction of the bar area's width; pixelAt also takes the
    // vertical position as a fraction, growing downwards, so 0.99 lies at the foot of every bar.
    const auto mid = [](int k) { return (k + 0.5) / 7.0; };
    const QColor bar[7] = {Qt::black, QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0),
                           QColor(255, 165, 0), QColor(255, 0, 0), Qt::black};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(pb.pixelAt(mid(k), 0.99), bar[k]) << k;
    // Bar 6 stands 25 % high, so 0.80 from the top is inside it and 0.70 is above it, on the grey
    // background.
    EXPECT_EQ(pb.pixelAt(mid(6), 0.80), Qt::black);              // 25 % high
    EXPECT_EQ(pb.pixelAt(mid(6), 0.70), QColor(192, 192, 192));
    // Just left of bar 0's centre and 10 % up, above its 3.6 % height, the grey shows.
    EXPECT_EQ(pb.pixelAt(mid(0) - 0.03, 0.90), QColor(192, 192, 192));  // 3.6 % high

    // The report is named after the file and its area average to three decimals, while the
    // averages inside carry full precision, each line ending in CRLF.
    EXPECT_EQ(f.folder.read("seven_bands_yPlusAve_127.895.txt"),
              "seven_bands.csv\r\nCells = 7\r\nTotal Area = 28\r\n"
              "yPlus area Average = 127.894642857143\r\nyPlus cell Average = 77.2214285714286\r\n");

    // Without a window the same histogram paints the same pixels.
    app::HistogramPicture picture;
    const yplus::PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    const yplus::YPlusRun run = yplus::computeYPlus((f.folder.path() / "seven_bands.csv").string(), pois);
    picture.bandFrac = run.derived.BandFrac;
    picture.bandAvg = run.derived.BandAvg;
    picture.poiTexts = {"0.1", "1", "8", "20", "30", "300"};
    picture.bars = w.pb->size();
    picture.axis = w.pbt->size();
    // Vertical space between the bottom of the bar area and the top of the axis strip.
    picture.gap = w.pbt->y() - w.pb->y() - w.pb->height();
    picture.axisBack = ui::fromVbColor(w.pbt->backColor());
    picture.axisText = ui::fromVbColor(w.pbt->foreColor());
    // The image spans from the top of the bars to the bottom of the axis and is filled with
    // magenta first, so any pixel the painter left unpainted would differ from the widgets' grabs.
    QImage painted(picture.bars.width(), w.pbt->y() + w.pbt->height() - w.pb->y(), QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    {
        QPainter painter(&painted);
        app::paintHistogram(painter, {}, picture);
    }
    EXPECT_EQ(painted.copy(QRect(QPoint(), picture.bars)), w.pb->grabComposite().convertToFormat(QImage::Format_RGB32));
    // The axis part of the image starts at the same offset below the bar top as the axis strip
    // does in the window.
    EXPECT_EQ(painted.copy(QRect(QPoint(0, w.pbt->y() - w.pb->y()), picture.axis)),
              w.pbt->grabComposite().convertToFormat(QImage::Format_RGB32));

    QDir().mkpath(KORVANE_SHOTS);
    w.grab().save(QString(KORVANE_SHOTS) + "/main-window-histogram.png");
}

TEST(MainWindowHistogram, ValueLabelsGiveWhatTheyShowToAssistiveTechnology)
{
    ScopedSeparators us(".", ",");
    MainWindowFixture f;
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv", f.folder.path() / "good.csv");
    f.start();
    f.clickFile("good.csv");
    ASSERT_TRUE(f.dialogs.messages.empty());
    auto &w = *f.window;
    const struct {
        QLabel *label;
        const char *name;
    } labels[] = {{w.RowsT, "Faces"},
                  {w.ypAveLab, "y+ area average"},
                  {w.numClab[2], "Num Faces, band 2"},
                  {w.perSlab[7], "% of surface, totals"},
                  {w.FilenameLab[0], "Analysed file"}};
    // A value label's accessible name is the caption it stands for, and both its value and its
    // description are the text it shows.
    for (const auto &l : labels) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(l.label);
        ASSERT_NE(a, nullptr) << l.name;
        ASSERT_FALSE(l.label->text().isEmpty()) << l.name;
        EXPECT_EQ(a->text(QAccessible::Name), l.name);
        EXPECT_EQ(a->text(QAccessible::Value), l.label->text()) << l.name;
        EXPECT_EQ(a->text(QAccessible::Description), l.label->text()) << l.name;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.RowsT)->text(QAccessible::Value), "7");
    // A caption label keeps the usual reading: its text is its name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.Label3)->text(QAccessible::Name), "Faces:");
}

TEST(MainWindowStartUp, TheWindowFrameStartsInsideTheScreensFreeArea)
{
    MainWindowFixture f;
    f.start();
    QCoreApplication::processEvents();
    const QRect area = f.window->screen()->availableGeometry();
    const QRect frame = f.window->frameGeometry();
    // The frame's top edge meets the top of the free area; a frame wider than the free area is
    // pinned to its left edge instead of being kept inside on the right.
    EXPECT_EQ(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
    // As far right as designed, but not past the right edge where the window fits.
    if (frame.width() <= area.width())
        EXPECT_LE(frame.right(), area.right());
    else
        EXPECT_EQ(frame.left(), area.left());
}

TEST(MainWindowHistogram, RefusedInputsShowAMessageAndKeepTheShownResults)
{
    ScopedSeparators us(".", ",");
    MainWindowFixture f;
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv", f.folder.path() / "good.csv");
    f.folder.write("wrong.csv", "Yplus,Area\n1,1\n");
    f.folder.write("empty.csv", "yPlus,Area\n\n");
    f.folder.write("nocomma.csv", "yPlus,Area\n1,1\nfoo\n2,1\n");
    f.start();
    f.clickFile("good.csv");
    ASSERT_TRUE(f.dialogs.messages.empty());

    f.clickFile("wrong.csv");
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0],
              "The first line of the file must be 'yPlus,Area' or 'yPlus [-],Area' and this files' "
              "first line is 'Yplus,Area'.");
    EXPECT_TRUE(f.window->isVisible());
    // After the refusal, the earlier file's name and figures are still shown.
    EXPECT_EQ(f.window->FilenameLab[0]->text(), "good.csv");
    EXPECT_EQ(f.window->ypAveLab->text(), "127.895");

    f.clickFile("empty.csv");
    ASSERT_EQ(f.dialogs.messages.size(), 2u);
    EXPECT_NE(f.dialogs.messages[1].find("empty.csv"), std::string::npos);

    // A line without a comma is no face: named, and nothing of the file is shown or written.
    const QString faces = f.window->RowsT->text();
    f.clickFile("nocomma.csv");
    ASSERT_EQ(f.dialogs.messages.size(), 3u);
    EXPECT_NE(f.dialogs.messages[2].find("Line 3 of the file 'nocomma.csv' holds no comma: 'foo'"),
              std::string::npos) << f.dialogs.messages[2];
    EXPECT_EQ(f.window->RowsT->text(), faces);
    EXPECT_EQ(f.window->ypAveLab->text(), "127.895");
    for (const auto &e : fs::directory_iterator(f.folder.path()))
        EXPECT_EQ(e.path().filename().string().find("nocomma_yPlusAve"), std::string::npos);
    // The third message is removed so that the counts below go on from three.
    f.dialogs.messages.erase(f.dialogs.messages.begin() + 2);

    // A POI that is not a number: the box keeps the text, is marked, and names itself.
    const QColor normal = f.window->pVal[3]->palette().color(QPalette::Base);
    // The fourth box holds "1x": the click's message names POI 4, and typing "20" restores the
    // box's normal colour.
    f.window->pVal[3]->setText("1x");
    EXPECT_EQ(f.window->pVal[3]->text(), "1x");
    EXPECT_NE(f.window->pVal[3]->palette().color(QPalette::Base), normal);
    f.clickFile("good.csv");
    ASSERT_EQ(f.dialogs.messages.size(), 3u);
    EXPECT_NE(f.dialogs.messages[2].find("POI 4"), std::string::npos);
    f.window->pVal[3]->setText("20");
    EXPECT_EQ(f.window->pVal[3]->palette().color(QPalette::Base), normal);

    // With the POIs 0.1, 1, 0.5, 20, 30, 300, the third is less than the second, so the click is
    // refused with the message below.
    f.window->pVal[2]->setText("0.5");
    f.clickFile("good.csv");
    ASSERT_EQ(f.dialogs.messages.size(), 4u);
    EXPECT_EQ(f.dialogs.messages[3],
              "I see your 5 POI values as 0.1, 1, 0.5, 20, 30, 300.\r\nThere can be no POIs that "
              "are less than the previous POI, please fix and try again...");
}

TEST(MainWindowPois, DefaultsButtonAsksBeepsAndFallsBack)
{
    ScopedSeparators de(",", ".");
    MainWindowFixture f;
    f.start();
    f.window->pVal[0]->setText("7");
    // No defaults file exists: the first answer (No) keeps the typed "7", and the second (Yes)
    // loads the built-in set, shown as "0,1" under a comma decimal.
    f.dialogs.yesNoAnswers = {ui::Dialogs::Answer::No, ui::Dialogs::Answer::Yes};
    f.window->SetDefaults_Click();
    EXPECT_EQ(f.pois()[0], "7");
    f.window->SetDefaults_Click();
    EXPECT_EQ(f.pois()[0], "0,1");
    ASSERT_EQ(f.dialogs.questions.size(), 2u);
    EXPECT_EQ(f.dialogs.questions[0], "POIs-defaults.txt file not found in this directory.\r\n"
                                      "Do you want mw to load Tolvars Defaults for POIs?");

    // Once the file exists, it is loaded without a further question (there are still two), and one
    // beep has been recorded over the three clicks.
    f.folder.write("POIs-defaults.txt", "2.5\n3\n4\n5\n6\n7\n");
    f.window->SetDefaults_Click();
    EXPECT_EQ(f.pois(), (Pois{"2,5", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(f.dialogs.beeps, 1);
    EXPECT_EQ(f.dialogs.questions.size(), 2u);
}

TEST(MainWindowPois, FocusSelectsTheWholeText)
{
    MainWindowFixture f;
    f.start();
    f.window->activateWindow();
    f.window->pVal[4]->setFocus();
    // The focus handler is called directly, and events are processed before the check so that
    // anything queued by focusing has run.
    f.window->pVal_GotFocus(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window->pVal[4]->selectedText(), "30");
}

TEST(MainWindowHelp, MissingDocumentsAreNamedAndPresentOnesOpened)
{
    MainWindowFixture f;
    f.folder.write("ReadMe.txt", "guide");
    f.start();
    const std::string dir = f.folder.str() + "/";
    // Index 0 asks for the picture guide and index 1 for the video; neither file exists, so each
    // is named in a message, while the present ReadMe is handed to the platform to open.
    f.window->HowTo_Click(0);
    f.window->HowTo_Click(1);
    f.window->ViewReadMe_Click();
    EXPECT_EQ(f.dialogs.messages,
              (std::vector<std::string>{"Can not find the file: '" + dir + "MakingCSVs.jpg'",
                                        "Can not find the file: '" + dir + "MakingCSVs.mp4'"}));
    EXPECT_EQ(f.platform->opened.back(), dir + "ReadMe.txt");
}

TEST(MainWindowHelp, WithoutADesktopViewerTheProgramShowsTheDocumentItself)
{
    MainWindowFixture f;
    f.folder.write("ReadMe.txt", "Korvane guide\r\nsecond line\r\n");
    fs::copy_file(fs::path(KORVANE_SOURCE_DIR) / "resources/MakingCSVs.jpg",
                  f.folder.path() / "MakingCSVs.jpg");
    f.start();
    // Set after start(), so only the clicks below see a platform without a viewer.
    f.platform->hasViewer = false;
    const std::string dir = f.folder.str() + "/";

    f.window->ViewReadMe_Click();
    ui::DocumentWindow *readMe = f.window->documentWindow(dir + "ReadMe.txt");
    ASSERT_NE(readMe, nullptr);
    EXPECT_TRUE(readMe->isVisible());
    EXPECT_TRUE(readMe->textView()->isVisible());
    EXPECT_TRUE(readMe->textView()->isReadOnly());
    // The CRLF endings of the file appear as plain line feeds in the read-only text view.
    EXPECT_EQ(readMe->textView()->toPlainText(), "Korvane guide\nsecond line\n");

    f.window->HowTo_Click(0);
    ui::DocumentWindow *picture = f.window->documentWindow(dir + "MakingCSVs.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pictureView()->isVisible());
    // Scaled to the window's width; what does not fit in the window's height scrolls.
    picture->resize(500, 200);
    QCoreApplication::processEvents();
    EXPECT_LE(picture->picture()->width(), picture->pictureView()->viewport()->width());
    EXPECT_GT(picture->picture()->width(), 400);
    EXPECT_TRUE(picture->pictureView()->verticalScrollBar()->isVisible());
    QDir().mkpath(KORVANE_SHOTS);
    picture->grab().save(QString(KORVANE_SHOTS) + "/help-picture-window.png");
    readMe->grab().save(QString(KORVANE_SHOTS) + "/readme-window.png");

    f.window->HowTo_Click(1);   // no video on this machine, and no window for one
    EXPECT_EQ(f.window->documentWindow(dir + "MakingCSVs.mp4"), nullptr);
    EXPECT_EQ(f.dialogs.messages,
              std::vector<std::string>{"Can not find the file: '" + dir + "MakingCSVs.mp4'"});
}

TEST(MainWindowPanels, MonitoringPanelFitsTheWindowAndHelpImageGrowsIt)
{
    MainWindowFixture f;
    f.start();
    auto &w = *f.window;
    const int fullHeight = w.height();
    w.Monitoring_Click();
    EXPECT_TRUE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(w.windowTitle(), "Korvane v2.05");
    // While the monitoring panel is open and its help image hidden, the window ends at the top of
    // MonPic; each click on ShowHelpimage adds or removes MonPic's height, and closing the panel
    // restores the first height.
    EXPECT_EQ(w.height(), w.MonPic->y());
    w.ShowHelpimage->click();
    EXPECT_EQ(w.height(), w.MonPic->y() + w.MonPic->height());
    w.ShowHelpimage->click();
    EXPECT_EQ(w.height(), w.MonPic->y());
    w.CloseMonFrame_Click();
    EXPECT_FALSE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(w.height(), fullHeight);

    w.MeshLog_Click();
    EXPECT_TRUE(w.MeshLogFrame->isVisible());
    // The mesh log panel covers the whole window.
    EXPECT_EQ(w.MeshLogFrame->geometry(), w.rect());
    EXPECT_TRUE(w.MeshLogLab->isReadOnly());
    w.CloseMeshLog_Click(0);
    EXPECT_FALSE(w.MeshLogFrame->isVisible());
}
