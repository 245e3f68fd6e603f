// The histogram panel's picture: the panel as shown, at its own size or a chosen one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/FileList.h"
#include "ui/TextBox.h"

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

} // namespace

TEST(HistogramPanel, PictureIsThePanelAsShownAtItsSizeOrAChosenOne)
{
    ScopedSeparators us(".", ",");
    PictureFixture f;
    f.makeHistogram();
    app::HistogramPanel &panel = *f.window->Frame1;

    const QImage shown = panel.picture();
    EXPECT_EQ(shown.size(), app::HistogramPanel::kDesignedSize);
    EXPECT_EQ(shown, panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
    expectBarsFillTheWidth(shown);

    // A POI box with the focus and a selection: no cursor, focus frame or highlight in the picture.
    QApplication::setActiveWindow(f.window.get());
    panel.pVal[2]->setFocus();
    panel.pVal[2]->selectAll();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.pVal[2]->hasFocus());
    EXPECT_EQ(panel.picture(), shown);

    // Larger and smaller: the table keeps its place, the bars, axis and name take the rest.
    for (const QSize size : {QSize(1600, 600), QSize(800, 298), QSize(900, 1200)}) {
        const QImage picture = panel.picture(size);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.copy(0, 0, 436, 286), shown.copy(0, 0, 436, 286)) << size.width();
        expectBarsFillTheWidth(picture);
    }
    EXPECT_TRUE(panel.picture({799, 600}).isNull());
    EXPECT_TRUE(panel.picture({1600, 297}).isNull());
    EXPECT_EQ(panel.size(), app::HistogramPanel::kDesignedSize);  // the window's panel stays
}
