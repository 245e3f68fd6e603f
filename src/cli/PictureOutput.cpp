#include "cli/PictureOutput.h"

#include <QApplication>
#include <cstdio>

namespace korvane::cli {

bool startPictureApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    // The pictures never need a display: the same pixels with or without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes (no runtime folder, no fonts folder of its own) are not the user's
    // business; real faults still come through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "korvane-cli: %s\n", qPrintable(text));
    });
    static int argc = 1;
    static char name[] = "korvane-cli";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return true;
}

std::string pathWithPiece(const std::string &out, const std::string &piece, const std::string &ending)
{
    if (piece.empty())
        return out;
    const std::size_t slash = out.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (out.size() > nameStart + ending.size() && out.ends_with(ending))
        return out.substr(0, out.size() - ending.size()) + "-" + piece + ending;
    return out + "-" + piece + ending;
}

} // namespace korvane::cli
