#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/YPlusFrm.h"
#include "ui/QtDialogs.h"
#include "ui/QtLocale.h"
#include "ui/QtPlatform.h"
#include "ui/Strings.h"

namespace {

void printUsage(std::ostream &to)
{
    to << "usage: korvane [FILE.csv | FOLDER] [--case DIR]\n"
          "  FILE.csv    shows the y+ histogram of the file\n"
          "  FOLDER      opens the file browser in the folder\n"
          "  --case DIR  follows the OpenFOAM case DIR (or its postProcessing folder) at once\n"
          "  --version   prints the version\n"
          "  --help      prints this text\n"
          "Without an argument the file browser shows the folder of the last run; an installed\n"
          "korvane started in a folder other than the home folder shows that folder.\n";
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
    // Answered before any window system is needed, so that they work over ssh too.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--version") == 0) {
            std::cout << "korvane " KORVANE_VERSION "\n";
            return printed();
        }
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            printUsage(std::cout);
            return printed();
        }
    }

    QApplication app(argc, argv);  // takes Qt's own options out of the arguments
    app.setApplicationName("Korvane");
    app.setApplicationVersion(KORVANE_VERSION);
    QStringList args = app.arguments().mid(1);
    QString caseFolder;
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] != QLatin1String("--case"))
            continue;
        if (k + 1 == args.size()) {
            std::cerr << "korvane: --case needs a folder\n";
            printUsage(std::cerr);
            return 1;
        }
        caseFolder = QFileInfo(args[k + 1]).absoluteFilePath();  // before the folder may change
        args.remove(k, 2);
        break;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith('-'))) {
        std::cerr << "korvane: unexpected argument '" << korvane::ui::ss(args.last()) << "'\n";
        printUsage(std::cerr);
        return 1;
    }
    // Taken before the current folder may change.
    QString given = args.isEmpty() ? QString() : QFileInfo(args[0]).absoluteFilePath();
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
    else if (given.isEmpty() && QDir(startedIn) != QDir::home())
        given = startedIn;
    window.show();
    if (!given.isEmpty())
        window.openPath(korvane::ui::ss(given));
    if (!caseFolder.isEmpty())
        window.followCase(korvane::ui::ss(caseFolder));
    const int code = app.exec();
    return code != 0 ? code : window.settingsLost() ? 2 : 0;
}
