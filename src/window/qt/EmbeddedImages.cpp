#include "window/qt/EmbeddedImages.h"

#include "window/qt/JpegImage.h"

#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <span>
#include <stdexcept>
#include <string>

namespace velquarin {

QImage productPhotograph()
{
    // The resource is stored uncompressed, so the file is read where it lies
    // in the program.
    const QByteArray file = QResource(QStringLiteral(":/velquarin-photo.jpg")).uncompressedData();
    try {
        return decodeJpeg(std::as_bytes(std::span(file.constData(), static_cast<std::size_t>(file.size()))));
    } catch (const JpegError& error) {
        throw std::runtime_error(
            std::string("the photograph built into the program cannot be decoded: ") + error.what());
    }
}

std::vector<std::uint32_t> windowIconData()
{
    const QByteArray bytes = QResource(QStringLiteral(":/com.tolbrena.velquarin.icon")).uncompressedData();
    // Every number the file holds is a 32-bit little-endian one.
    std::vector<std::uint32_t> data(static_cast<std::size_t>(bytes.size()) / sizeof(std::uint32_t));
    qFromLittleEndian<std::uint32_t>(bytes.constData(), qsizetype(data.size()), data.data());
    return data;
}

QIcon programIcon()
{
    const std::vector<std::uint32_t> data = windowIconData();
    QIcon icon;
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const auto width = static_cast<int>(data[at]);
        const auto height = static_cast<int>(data[at + 1]);
        const std::size_t pixels = std::size_t(width) * std::size_t(height);
        at += 2;
        if (width <= 0 || height <= 0 || at + pixels > data.size())
            break;
        // QImage::Format_ARGB32 holds each pixel as such a number, in the
        // machine's own byte order; the copy owns its pixels.
        const QImage image(reinterpret_cast<const uchar*>(data.data() + at), width, height, qsizetype(width) * 4,
            QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image.copy()));
        at += pixels;
    }
    return icon;
}

} // namespace velquarin
