// One main for every window test: offscreen platform with a screen of a known size, fixed font
// DPI, one QApplication. KORVANE_TEST_SCREEN ("1024x700") sets the screen; without it the screen
// is 1920 x 1080, larger than any window as designed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    int width = 1920, height = 1080;
    if (const char *screen = std::getenv("KORVANE_TEST_SCREEN"))
        if (std::sscanf(screen, "%dx%d", &width, &height) != 2)
            width = 1920, height = 1080;
    QTemporaryDir config;
    const QString file = config.filePath("screen.json");
    QFile json(file);
    if (json.open(QIODevice::WriteOnly))
        json.write(QString(R"({"screens": [{"name": "TestScreen", "x": 0, "y": 0, "width": %1,)"
                           R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    json.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
