#include <QApplication>

#include "ui/QtLocale.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    korvane::ui::useSystemLocaleSeparators();
    return 0;
}
