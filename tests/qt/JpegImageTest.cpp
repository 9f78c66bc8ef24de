/*
 * Compares decodeJpeg with Qt's own JPEG reader on files it must take, and checks the reason in
 * the JpegError for files it must refuse. The files are made in memory by Qt's writer or by
 * libjpeg, or come from the photograph in the resources, whole or damaged by the test. Each
 * reaches the decoder as a view made by bytesOf.
 */
#include "window/qt/JpegImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

namespace velquarin {
namespace {

// The span only looks into the array's storage, so the array must outlive it and stay unchanged
// meanwhile.
std::span<const std::byte> bytesOf(const QByteArray& file)
{
    return std::as_bytes(std::span(file.constData(), static_cast<std::size_t>(file.size())));
}

// Smooth gradients and fine detail in every colour, for the encoder to keep.
QImage testPicture(QSize size, QImage::Format format)
{
    // Red grows with x and green with y, while blue jumps from pixel to pixel: at x = 2, y = 3 it
    // is 42 ^ 65 = 107. The mask keeps blue within one byte.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(
                x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * y * 7 ^ (x + y) * 13) & 0xff));
    return picture.convertToFormat(format);
}

QByteArray writtenByQt(const QImage& picture, bool progressive, int quality)
{
    // The buffer writes straight into this array, which is declared first so that it outlives the
    // buffer.
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return file;
}

// A 16 x 16 file written by libjpeg itself, for what Qt's writer does not
// write: other colour spaces, and progressive files of a chosen number of
// scans (all DC coefficients, then one AC coefficient of one component per
// scan).
QByteArray writtenByLibjpeg(int components, J_COLOR_SPACE colours, int scans = 0)
{
    constexpr JDIMENSION side = 16;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report an
    // error. The standard handler ends the process on a fatal one.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null pointer jpeg_mem_dest allocates the output itself and may move it as it grows,
    // so pointer and size are read only after jpeg_finish_compress.
    unsigned char* written = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &written, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = components;
    info.in_color_space = colours;
    // The defaults depend on the input colour space and clear any scan script, so this call stands
    // between the two.
    jpeg_set_defaults(&info);
    // libjpeg keeps only a pointer to the script, so the vector must live until compression ends,
    // and its address is taken after the last push_back.
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        jpeg_scan_info dc{};
        dc.comps_in_scan = components;
        for (int c = 0; c < components; ++c)
            dc.component_index[c] = c;
        script.push_back(dc);
        // For 100 scans of three components, i runs to 98; the last scan holds component 98 % 3 =
        // 2 and coefficient 98 / 3 + 1 = 33. Coefficient 0 is the DC scan's, hence the + 1.
        for (int i = 0; i + 1 < scans; ++i) {
            jpeg_scan_info ac{};
            ac.comps_in_scan = 1;
            ac.component_index[0] = i % components;
            ac.Ss = ac.Se = i / components + 1;
            script.push_back(ac);
        }
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(side * static_cast<JDIMENSION>(components));
    // jpeg_write_scanlines advances next_scanline, which ends this loop and also shifts the
    // pattern from row to row.
    while (info.next_scanline < side) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>((i * 37 + info.next_scanline * 11) & 0xff);
        JSAMPROW at = row.data();
        jpeg_write_scanlines(&info, &at, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The array copies the bytes, so libjpeg's buffer can be freed next; jpeg_destroy_compress
    // leaves that buffer to the caller.
    QByteArray file(reinterpret_cast<const char*>(written), static_cast<qsizetype>(size));
    std::free(written);
    return file;
}

QByteArray photograph()
{
    QFile file(":/source/velquarin-photo.jpg");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The expected size is passed in, so it is checked independently of Qt's reader. Image equality
// does not cover the resolution, which is therefore compared separately.
void expectDecodedAsByQt(const QByteArray& file, QSize size)
{
    const QImage byQt = QImage::fromData(file, "jpeg");
    ASSERT_FALSE(byQt.isNull());
    const QImage decoded = decodeJpeg(bytesOf(file));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded.size(), size);
    EXPECT_EQ(decoded, byQt.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(decoded.dotsPerMeterX(), byQt.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), byQt.dotsPerMeterY());
}

TEST(JpegImage, DecodesFilesAsQtsJpegReaderDoes)
{
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        bool progressive;
        int quality;
    };
    // Sizes such as 17 x 9 are no multiple of the 8 x 8 JPEG block, so the decoder has to cut the
    // padding off the last blocks.
    const Case cases[] = {
        {"colour, odd size", {158, 157}, QImage::Format_RGB32, false, 75},
        {"one pixel", {1, 1}, QImage::Format_RGB32, false, 75},
        {"grey", {17, 9}, QImage::Format_Grayscale8, false, 75},
        {"progressive", {33, 31}, QImage::Format_RGB32, true, 75},
        {"finest", {40, 24}, QImage::Format_RGB32, false, 100},
        {"coarsest", {40, 24}, QImage::Format_RGB32, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectDecodedAsByQt(writtenByQt(testPicture(c.size, c.format), c.progressive, c.quality), c.size);
    }
    SCOPED_TRACE("the product photograph");
    expectDecodedAsByQt(photograph(), {158, 157});
}

// Exactly the limit must pass; the refusal test below goes one scan beyond it.
TEST(JpegImage, TakesProgressiveFilesOfUpToOneHundredScans)
{
    expectDecodedAsByQt(writtenByLibjpeg(3, JCS_RGB, jpegMaximumScans), {16, 16});
}

TEST(JpegImage, RefusesWhatIsNoWholeJpegFile)
{
    const QByteArray photo = photograph();
    // The start of a baseline frame; the next marker starts the scan. indexOf gives -1 when a
    // marker is absent, which the assertions catch before the offsets are used.
    const qsizetype frame = photo.indexOf("\xff\xc0");
    const qsizetype scan = photo.indexOf("\xff\xda");
    ASSERT_GT(frame, 0);
    ASSERT_GT(scan, frame);
    QByteArray huge = photo;
    // Marker, segment length and precision take 2 + 2 + 1 bytes, so height and width start at
    // offset 5, two big-endian bytes each; 0xfde8 is 65000.
    huge.replace(frame + 5, 4, "\xfd\xe8\xfd\xe8"); // 65000 x 65000
    QByteArray extraneous = photo;
    extraneous.insert(frame, "xx");
    struct Case {
        const char* name;
        QByteArray file;
        std::string reason; // part of it; empty where libjpeg gives its own
    };
    // The GIF needs its length spelled out because it contains zero bytes. Dropping the last two
    // bytes of the photograph removes exactly the end marker.
    const Case cases[] = {
        {"nothing", {}, ""},
        {"a GIF", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "Not a JPEG file"},
        {"only the headers", photo.left(scan), "Premature end"},
        {"cut in the middle of the pixels", photo.left(photo.size() / 2), "Premature end"},
        {"without its end marker", photo.chopped(2), "Premature end"},
        {"bytes between segments, which libjpeg only warns of", extraneous, "extraneous bytes"},
        {"65000 x 65000 pixels", huge, "too large"},
        {"CMYK", writtenByLibjpeg(4, JCS_CMYK), ""},
        {"one scan too many", writtenByLibjpeg(3, JCS_RGB, jpegMaximumScans + 1), "more than 100 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QImage decoded = decodeJpeg(bytesOf(c.file));
            ADD_FAILURE() << "decoded as " << decoded.width() << " x " << decoded.height();
        } catch (const JpegError& error) {
            const std::string reason = error.what();
            EXPECT_FALSE(reason.empty());
            // An empty expected reason is found in any text, so for those cases the check above is
            // the one that counts.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

} // namespace
} // namespace velquarin
