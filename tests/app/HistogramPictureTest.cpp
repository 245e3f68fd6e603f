// The histogram panel's picture: drawn by the panel, saved or copied from the main window, and
// drawn again by korvane-cli without any display, pixel for pixel the same.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "support/CliRunner.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/TextBox.h"
#include "yplus/YPlusTexts.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A main window over a fresh program folder that holds seven_bands.csv (one face in each band).
struct PictureFixture {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> window;
    std::string csv;

    PictureFixture()
    {
        csv = (folder.path() / "seven_bands.csv").string();
        fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv", csv);
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        window = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        window->show();
    }
    void makeHistogram()
    {
        window->File1->refresh();
        window->File1->setFileName("seven_bands.csv");
        window->File1_Click();
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    }
};

// Pixels in `area` that differ from the colour at its top-left corner.
int marks(const QImage &image, const QRect &area)
{
    const QRgb back = image.pixel(area.topLeft());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != back;
    return n;
}

// The band colours at the foot of the bars of a picture of that size.
void expectBarsFillTheWidth(const QImage &picture)
{
    const QColor bar[7] = {Qt::black, QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0),
                           QColor(255, 165, 0), QColor(255, 0, 0), Qt::black};
    const int left = 440, width = picture.width() - 460;
    const int foot = picture.height() - 4 - 20 - 2 - 26 - 2 - 2;
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(picture.pixelColor(left + (2 * k + 1) * width / 14, foot), bar[k])
            << k << " in " << picture.width() << "x" << picture.height();
    // The POI axis and the file name under the bars.
    EXPECT_GT(marks(picture, {left, foot + 4, width, 24}), 50);
    EXPECT_GT(marks(picture, {left, picture.height() - 24, width, 20}), 50);
}

// Keeps files the process writes below `bytes` while it lives (a full disk in small).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

TEST(HistogramPanel, PictureIsThePanelAsShownAtItsSizeOrAChosenOne)
{
    ScopedSeparators us(".", ",");
    PictureFixture f;
    f.makeHistogram();
    app::HistogramPanel &panel = *f.window->Frame1;

    const QImage shown = panel.picture();
    EXPECT_EQ(shown.size(), panel.size());   // as laid out in the window
    EXPECT_EQ(shown, panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
    expectBarsFillTheWidth(shown);

    // A POI box with the focus and a selection: no cursor, focus frame or highlight in the picture.
    QApplication::setActiveWindow(f.window.get());
    panel.pVal[2]->setFocus();
    panel.pVal[2]->selectAll();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.pVal[2]->hasFocus());
    EXPECT_EQ(panel.picture(), shown);
    // A POI typed after the run is not yet the histogram's: the picture keeps the run's POIs.
    panel.pVal[2]->setText("9");
    EXPECT_EQ(panel.picture(), shown);

    // Larger and smaller: the table keeps its place, the bars, axis and name take the rest.
    for (const QSize size : {QSize(1600, 600), QSize(800, 298), QSize(900, 1200)}) {
        const QImage picture = panel.picture(size);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.copy(0, 0, 436, 286), shown.copy(0, 0, 436, 286)) << size.width();
        expectBarsFillTheWidth(picture);
    }
    // At the least width the bars' separators next to the middle ones stop below the titles too.
    const QImage narrow = panel.picture({800, 298});
    for (const int boundary : {440 + 2 * 340 / 7, 440 + 5 * 340 / 7})
        for (int x = boundary - 2; x <= boundary + 2; ++x)
            for (int y = 22; y < 43; ++y)
                ASSERT_NE(narrow.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    EXPECT_TRUE(panel.picture({799, 600}).isNull());
    EXPECT_TRUE(panel.picture({1600, 297}).isNull());
    EXPECT_EQ(panel.size(), shown.size());  // drawing pictures leaves the window's panel as it was
}

TEST(MainWindowPicture, SavedAndCopiedFromThePanelsMenuAndCtrlS)
{
    ScopedSeparators us(".", ",");
    PictureFixture f;
    f.makeHistogram();
    app::YPlusFrm &w = *f.window;

    // A right click anywhere on the panel, here on the bars, opens its menu.
    const QPoint at(30, 30);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w.pb->mapToGlobal(at));
    QApplication::sendEvent(w.pb, &click);
    ASSERT_TRUE(w.HistogramMenu->isVisible());
    QStringList texts;
    for (QAction *a : w.HistogramMenu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Save picture...", "Copy picture"}));
    w.HistogramMenu->hide();
    EXPECT_EQ(w.SavePicture->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(w.SavePicture->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(w.actions().contains(w.SavePicture));

    // Suggested beside the csv; ".png" is added to a name without it.
    f.dialogs.saveAnswers = {f.folder.str() + "/for the report"};
    w.SavePicture->trigger();
    ASSERT_EQ(f.dialogs.saveStarts.size(), 1u);
    EXPECT_EQ(f.dialogs.saveStarts[0], f.folder.str() + "/seven_bands-yplus.png");
    EXPECT_EQ(f.dialogs.saveFilters[0], "PNG pictures (*.png)");
    const QImage saved(QString::fromStdString(f.folder.str() + "/for the report.png"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), w.Frame1->picture());

    w.SavePicture->trigger();  // cancelled: nothing written, nothing said
    EXPECT_EQ(f.dialogs.saveStarts.size(), 2u);

    w.CopyPicture->trigger();
    EXPECT_EQ(f.platform->clipboardImage, w.Frame1->picture());
    EXPECT_TRUE(f.dialogs.messages.empty());

    QDir().mkpath(KORVANE_SHOTS);
    saved.save(QString(KORVANE_SHOTS) + "/histogram-picture.png");
}

TEST(MainWindowPicture, BeforeAnyHistogramSavingAndCopyingSaySo)
{
    PictureFixture f;
    f.window->SavePicture->trigger();
    f.window->CopyPicture->trigger();
    EXPECT_EQ(f.dialogs.messages,
              std::vector<std::string>(2, yplus::noHistogramYetMessage()));
    EXPECT_TRUE(f.dialogs.saveStarts.empty());
    EXPECT_TRUE(f.platform->clipboardImage.isNull());
}

TEST(MainWindowPicture, AFailedSaveSaysWhyAndKeepsTheFileAndTheHistogram)
{
    ScopedSeparators us(".", ",");
    PictureFixture f;
    f.makeHistogram();
    const std::string earlier = f.folder.write("earlier.png", "the earlier picture");
    const std::string noFolder = f.folder.str() + "/no such folder/x.png";

    f.dialogs.saveAnswers = {noFolder};
    f.window->SavePicture->trigger();
    {
        FileSizeLimit full(1024);
        f.dialogs.saveAnswers = {earlier};
        f.window->SavePicture->trigger();
    }
    ASSERT_EQ(f.dialogs.messages.size(), 2u);
    const std::string paths[2] = {noFolder, earlier};
    for (int k = 0; k < 2; ++k) {
        const std::string start = "The picture '" + paths[k] + "' could not be written: ";
        EXPECT_EQ(f.dialogs.messages[k].rfind(start, 0), 0u) << f.dialogs.messages[k];
        EXPECT_GT(f.dialogs.messages[k].size(), start.size()) << "a reason is given";
    }
    EXPECT_EQ(test::readFile(earlier), "the earlier picture");
    EXPECT_FALSE(fs::exists(noFolder));
    EXPECT_TRUE(f.window->Frame1->hasRun());
    EXPECT_EQ(f.window->FilenameLab[1]->text(), "seven_bands.csv");
}

TEST(HistogramPictureCli, SamePixelsAsTheWindowWithoutADisplay)
{
    ScopedSeparators us(".", ",");
    PictureFixture f;
    f.makeHistogram();
    const std::string fromWindow = f.folder.str() + "/window.png";
    f.dialogs.saveAnswers = {fromWindow};
    f.window->SavePicture->trigger();
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();

    // No display, no platform chosen, no font DPI: what a remote shell has.
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_FONT_DPI; ";
    const struct {
        std::string size;
        QSize expected;
    } runs[] = {{"", app::HistogramPanel::kDesignedSize}, {"1600x600", {1600, 600}}};
    for (const auto &run : runs) {
        const std::string out = f.folder.str() + "/cli" + run.size + ".png";
        const test::CliResult r = test::runCliIn({},
            "yplus " + test::quoted(f.csv) + " --png " + test::quoted(out) +
                (run.size.empty() ? "" : " --size " + run.size),
            "C", noDisplay);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("\npicture: " + out + "\n"), std::string::npos) << r.out;
        const QImage cli = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(cli.size(), run.expected);
        EXPECT_EQ(cli, f.window->Frame1->picture(run.expected)) << run.size;
    }
    // The window saves its panel as laid out, the same drawing at the window's size.
    EXPECT_EQ(QImage(QString::fromStdString(fromWindow)).convertToFormat(QImage::Format_RGB32),
              f.window->Frame1->picture(f.window->Frame1->size()));
}
