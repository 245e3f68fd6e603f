#include <QApplication>
#include <QDir>

#include "app/YPlusFrm.h"
#include "ui/QtDialogs.h"
#include "ui/QtLocale.h"
#include "ui/QtPlatform.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Korvane");
    korvane::ui::useSystemLocaleSeparators();
    // The folder watch and the archive live in the program folder, wherever it was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    korvane::ui::QtDialogs dialogs;
    korvane::ui::QtPlatform platform;
    korvane::app::YPlusFrm window(dialogs, platform);
    window.show();
    return app.exec();
}
