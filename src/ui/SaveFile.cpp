#include "ui/SaveFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <charconv>
#include <cstdint>

namespace korvane::ui {
namespace {

std::optional<std::string> saveBytes(const QByteArray &bytes, const std::string &path)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    // A short write sets no error; the write of the rest then says why (a full disk, a file
    // larger than the user may write).
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const std::string reason = file.errorString().toStdString();
            file.cancelWriting();
            return reason;
        }
        written += n;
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
    // Quality 80 is zlib's fastest compression: plots are large flat areas, so the file stays
    // small and writing it takes a fraction of the time of the default level.
    if (image.isNull() || !image.save(&buffer, "PNG", 80))
        return std::string("the picture could not be made");
    return saveBytes(bytes, path);
}

std::optional<std::string> saveText(const std::string &text, const std::string &path)
{
    return saveBytes(QByteArray::fromStdString(text), path);
}

std::optional<QSize> parsePictureSize(const std::string &text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0)
        return std::nullopt;
    int w = 0, h = 0;
    const char *begin = text.data(), *end = text.data() + text.size();
    const auto a = std::from_chars(begin, begin + x, w);
    const auto b = std::from_chars(begin + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end)
        return std::nullopt;
    // A picture is held a few times while it is drawn and written: 40 million pixels (160 MB
    // each time) is as much as a poster needs.
    if (w < 16 || h < 16 || w > 20000 || h > 20000 || int64_t{w} * h > 40'000'000)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace korvane::ui
