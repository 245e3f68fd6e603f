#include "ui/SaveFile.h"

#include "common/TextFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <charconv>
#include <cstdint>

namespace korvane::ui {
namespace {

// Every write, the flush to the disk and the close are checked before the new file takes the
// name (a buffered writer only learns of a full disk when it flushes).
std::optional<std::string> saveBytes(const QByteArray &bytes, const std::string &path)
{
    return writeTextFile(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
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
