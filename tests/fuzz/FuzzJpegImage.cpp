// decodeJpeg on any bytes: it decodes or throws JpegError with a reason, and
// never crashes, leaks or hangs. What it decodes is an opaque RGB32 image of
// the size the file's frame header states, found here by a plain walk over
// its marker segments, within the size limit. The product photograph decodes
// at 158 x 157 pixels.
#include "window/qt/JpegImage.h"

#include <QFile>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

namespace {

// The width and height in the first frame header (SOF0 to SOF15), walking
// from SOI over segments as libjpeg does where it reads them without a
// warning: fill bytes before each marker, no length after RSTn or TEM,
// segment lengths below 2 taken as 2.
std::optional<QSize> statedSize(std::span<const std::uint8_t> file)
{
    if (file.size() < 2 || file[0] != 0xff || file[1] != 0xd8)
        return std::nullopt;
    std::size_t at = 2;
    while (at < file.size() && file[at] == 0xff) {
        while (at < file.size() && file[at] == 0xff)
            ++at;
        if (at >= file.size())
            return std::nullopt;
        const std::uint8_t marker = file[at++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (at + 2 > file.size())
            return std::nullopt;
        const std::size_t length = std::size_t{file[at]} << 8 | file[at + 1];
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 7 > file.size())
                return std::nullopt;
            return QSize(file[at + 5] << 8 | file[at + 6], file[at + 3] << 8 | file[at + 4]);
        }
        at += length < 2 ? 2 : length;
    }
    return std::nullopt;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

QImage decoded(std::span<const std::byte> file)
{
    try {
        return velquarin::decodeJpeg(file);
    } catch (const velquarin::JpegError& error) {
        check(*error.what() != '\0');
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QFile photograph(QStringLiteral(VELQUARIN_PHOTOGRAPH));
    check(photograph.open(QIODevice::ReadOnly));
    const QByteArray file = photograph.readAll();
    const QImage image = decoded(std::as_bytes(std::span(file.constData(), static_cast<std::size_t>(file.size()))));
    check(image.size() == QSize(158, 157));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    const QImage image = decoded(std::as_bytes(file));
    if (image.isNull())
        return 0;
    const std::optional<QSize> stated = statedSize(file);
    check(stated.has_value() && !stated->isEmpty() && image.size() == *stated);
    check(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height())
        <= velquarin::jpegMaximumPixels);
    check(image.format() == QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            check(qAlpha(row[x]) == 0xff);
    }
    return 0;
}
