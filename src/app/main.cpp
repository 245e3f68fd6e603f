#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/StartArguments.h"
#include "app/YPlusFrm.h"
#include "ui/QtDialogs.h"
#include "ui/QtLocale.h"
#include "ui/QtPlatform.h"
#include "ui/Strings.h"

namespace {

// Without a window system Qt would abort the program; say so plainly instead.
bool displayAvailable(const std::vector<std::string> &args)
{
    for (const std::string &a : args)
        if (a == "-platform" || a == "--platform")
            return true;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// 0 when what was printed reached its reader, else 1 and why (a full disk, /dev/full).
int printed()
{
    errno = 0;
    std::cout.flush();
    if (std::cout)
        return 0;
    const int err = errno;
    std::cerr << "korvane: could not write the output"
              << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    using korvane::app::StartArguments;
    // Read before any window system is needed, so that usage, help and version work over ssh
    // and a wrong argument is told as such.
    const std::vector<std::string> rawArgs(argv + (argc > 0 ? 1 : 0), argv + argc);
    const StartArguments start = korvane::app::readStartArguments(rawArgs);
    switch (start.action) {
    case StartArguments::Action::Version:
        std::cout << "korvane " KORVANE_VERSION "\n";
        return printed();
    case StartArguments::Action::Help:
        korvane::app::printUsage(std::cout);
        return printed();
    case StartArguments::Action::Refuse:
        std::cerr << "korvane: " << start.refusal << "\n";
        korvane::app::printUsage(std::cerr);
        return 1;
    case StartArguments::Action::Run:
        break;
    }
    if (!displayAvailable(rawArgs)) {
        std::cerr << "korvane: no display to show the window on (DISPLAY is not set); "
                     "korvane-cli works without one\n";
        return 1;
    }

    QApplication app(argc, argv);  // takes Qt's own options out of the arguments
    app.setApplicationName("Korvane");
    app.setApplicationVersion(KORVANE_VERSION);
    const QString caseFolder =
        start.caseFolder.empty()
            ? QString()
            : QFileInfo(QString::fromStdString(start.caseFolder)).absoluteFilePath();
    // Taken before the current folder may change.
    QString given = start.path.empty()
                        ? QString()
                        : QFileInfo(QString::fromStdString(start.path)).absoluteFilePath();
    const QString startedIn = QDir::currentPath();
    korvane::ui::useSystemLocaleSeparators();

    korvane::ui::QtDialogs dialogs;
    korvane::ui::QtPlatform platform;
    korvane::app::YPlusFrm window(dialogs, platform);
    // A portable program works in its own folder, wherever it was started from.
    if (window.paths().portable())
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    // `korvane` typed in a case folder opens the browser there; started from the desktop menu
    // (in the home folder) it shows the folder of the last run.
    const bool named = !given.isEmpty();
    if (!window.paths().portable() && !named && QDir(startedIn) != QDir::home())
        given = startedIn;
    window.show();
    if (!given.isEmpty())
        window.openPath(korvane::ui::ss(given), named);
    if (!caseFolder.isEmpty())
        window.followCase(korvane::ui::ss(caseFolder));
    const int code = app.exec();
    return code != 0 ? code : window.settingsLost() ? 2 : 0;
}
