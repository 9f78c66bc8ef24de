#include "window/qt/JpegImage.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace velquarin {
namespace {

// One decoding: the decompressor (destroying one never created does nothing)
// and what the handlers below need. libjpeg ends an error by calling
// error_exit, which must not return: it jumps back into decompress().
struct Decoding {
    Decoding()
    {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
    }
    ~Decoding() { jpeg_destroy_decompress(&info); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf back{};
    char reason[JMSG_LENGTH_MAX]{};
};

Decoding& decodingOf(j_common_ptr info)
{
    return *static_cast<Decoding*>(info->client_data);
}

// Blue, green, red, then 0xff (libjpeg fills it so for an alpha channel):
// 0xffRRGGBB as a native 32-bit number, QImage::Format_RGB32.
constexpr J_COLOR_SPACE rgb32Order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

extern "C" {

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    (*info->err->format_message)(info, decodingOf(info).reason);
    std::longjmp(decodingOf(info).back, 1);
}

// Warnings (level -1) are of damaged data, which libjpeg would decode around
// with grey blocks: a failure too. Trace messages are not printed.
void leaveOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        leaveOnError(info);
}

void limitScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= jpegMaximumScans)
        return;
    std::snprintf(decodingOf(info).reason, JMSG_LENGTH_MAX, "more than %d scans", jpegMaximumScans);
    std::longjmp(decodingOf(info).back, 1);
}

} // extern "C"

// The one function libjpeg may leave by longjmp: nothing in it has a
// destructor that the jump could skip, and what it makes lives in the caller.
// jpeg_create_decompress can fail too, so it is here. False, with the reason
// in decoding.reason, where the file cannot be decoded.
bool decompress(Decoding* decoding, const std::byte* file, std::size_t size, QImage* image)
{
    if (setjmp(decoding->back) != 0)
        return false;
    j_decompress_ptr info = &decoding->info;
    jpeg_create_decompress(info);
    info->progress = &decoding->progress;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(file), static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    info->out_color_space = rgb32Order;
    jpeg_calc_output_dimensions(info);
    if (std::uint64_t{info->output_width} * info->output_height > jpegMaximumPixels) {
        std::snprintf(
            decoding->reason, JMSG_LENGTH_MAX, "%u x %u pixels is too large", info->output_width, info->output_height);
        return false;
    }
    *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height), QImage::Format_RGB32);
    if (image->isNull()) {
        std::snprintf(decoding->reason, JMSG_LENGTH_MAX, "no memory for the image");
        return false;
    }
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    // Rounded down, as by Qt's reader.
    if (info->density_unit == 1) {
        image->setDotsPerMeterX(static_cast<int>(100.0 * info->X_density / 2.54));
        image->setDotsPerMeterY(static_cast<int>(100.0 * info->Y_density / 2.54));
    } else if (info->density_unit == 2) {
        image->setDotsPerMeterX(info->X_density * 100);
        image->setDotsPerMeterY(info->Y_density * 100);
    }
    return true;
}

} // namespace

QImage decodeJpeg(std::span<const std::byte> file)
{
    Decoding decoding;
    decoding.errors.error_exit = leaveOnError;
    decoding.errors.emit_message = leaveOnWarning;
    decoding.progress.progress_monitor = limitScans;
    QImage image;
    if (!decompress(&decoding, file.data(), file.size(), &image))
        throw JpegError(decoding.reason);
    return image;
}

} // namespace velquarin
