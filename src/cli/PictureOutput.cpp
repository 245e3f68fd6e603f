#include "cli/PictureOutput.h"

#include <QApplication>
#include <charconv>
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

std::optional<QSize> parsePictureSize(const std::string &text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const char *begin = text.data(), *end = text.data() + text.size();
    const auto a = std::from_chars(begin, begin + x, w);
    const auto b = std::from_chars(begin + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end || x == 0)
        return std::nullopt;
    if (w < 16 || h < 16 || w > 20000 || h > 20000)
        return std::nullopt;
    return QSize(w, h);
}

std::string fileSafeName(const std::string &name)
{
    std::string out = name;
    for (char &c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    return out.empty() ? std::string("_") : out;
}

std::string picturePathFor(const std::string &out, const std::string &piece)
{
    const std::size_t slash = out.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (out.size() >= nameStart + 4 + 1 && out.compare(out.size() - 4, 4, ".png") == 0)
        return out.substr(0, out.size() - 4) + "-" + piece + ".png";
    return out + "-" + piece + ".png";
}

} // namespace korvane::cli
