#pragma once

#include <QImage>

#include <cstddef>
#include <span>
#include <stdexcept>

namespace velquarin {

// A JPEG file that cannot be decoded, with libjpeg's own reason or ours.
class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest image decodeJpeg takes, in pixels (64 MiB as RGB32), and the
// most scans of a progressive file: each scan is another pass over the whole
// image, so a small file of many scans could keep libjpeg busy for minutes.
inline constexpr std::size_t jpegMaximumPixels = std::size_t{16} * 1024 * 1024;
inline constexpr int jpegMaximumScans = 100;

// Decodes a JPEG file with libjpeg straight into a QImage::Format_RGB32 image,
// which Qt draws without a conversion, with the settings Qt's reader gives
// libjpeg, so that the pixels are the ones Qt would show. Throws JpegError
// where the file is no JPEG, is damaged (even where libjpeg would only warn),
// has colours libjpeg does not turn into RGB (CMYK), or passes the limits above.
QImage decodeJpeg(std::span<const std::byte> file);

} // namespace velquarin
