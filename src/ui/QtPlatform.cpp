#include "ui/QtPlatform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include "ui/Strings.h"

namespace korvane::ui {

std::string QtPlatform::clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? ss(clipboard->text()) : std::string();
}

void QtPlatform::setClipboardText(const std::string &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(qs(text));
}

void QtPlatform::setClipboardImage(const QImage &image)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
}

Platform::OpenResult QtPlatform::openDocument(const std::string &path)
{
    const QFileInfo info(qs(path));
    if (path.empty() || !info.exists() || info.isDir())
        return OpenResult::NotFound;
    // A file URL, never a command line: nothing in the name is interpreted by a shell.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? OpenResult::Opened
                                                                                 : OpenResult::Failed;
}

std::string QtPlatform::programFolder()
{
    return ss(QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

// The generic locations with our own lower-case folder name: the same folders as the application
// locations of a program named "korvane" without an organisation, whatever the window title says.
std::string QtPlatform::userConfigFolder()
{
    return ss(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/korvane");
}

std::string QtPlatform::userDataFolder()
{
    return ss(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/korvane");
}

std::string QtPlatform::installedDataFolder()
{
    return ss(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" KORVANE_BIN_TO_DATA));
}

std::string QtPlatform::currentFolder() { return ss(QDir::cleanPath(QDir::currentPath())); }

void QtPlatform::notify(const std::string &summary, const std::string &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;   // no desktop session: nothing to tell
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    call << QStringLiteral("Korvane") << 0u << QString() << qs(summary) << qs(body) << QStringList()
         << QVariantMap() << -1;
    // Sent without waiting (a desktop may start its service on demand); where no notification
    // service runs, the bus's error answer is dropped.
    bus.send(call);
}

} // namespace korvane::ui
