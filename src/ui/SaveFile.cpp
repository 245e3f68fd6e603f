#include "ui/SaveFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSaveFile>

namespace korvane::ui {
namespace {

std::optional<std::string> saveBytes(const QByteArray &bytes, const std::string &path)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    if (file.write(bytes) != bytes.size()) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString().toStdString();
    return std::nullopt;
}

} // namespace

std::optional<std::string> savePng(const QImage &image, const std::string &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return std::string("the picture could not be made");
    return saveBytes(bytes, path);
}

std::optional<std::string> saveText(const std::string &text, const std::string &path)
{
    return saveBytes(QByteArray::fromStdString(text), path);
}

} // namespace korvane::ui
