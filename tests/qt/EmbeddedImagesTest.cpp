/*
 * Compares the images built into the program with the product's source files, which are reached as
 * resources under :/source, so no working directory matters. The photograph is checked first as
 * stored bytes, then as the picture that productPhotograph() returns, and the icon through
 * programIcon(). The last test reads the source photograph alone, so a wrong source file shows up
 * apart from a wrong embedding.
 */
#include "window/qt/EmbeddedImages.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <gtest/gtest.h>

// The photograph and the icons the program carries, against the product's
// own files as Qt reads them.

namespace velquarin {
namespace {

TEST(EmbeddedImages, HoldsThePhotographAsItsJpegFileByteForByte)
{
    const QResource held(":/velquarin-photo.jpg");
    ASSERT_TRUE(held.isValid());
    // uncompressedData() would unpack a compressed entry as well, so the byte comparison below
    // cannot tell how the entry is stored; this check does.
    EXPECT_EQ(held.compressionAlgorithm(), QResource::NoCompression);
    QFile source(":/source/velquarin-photo.jpg");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(held.uncompressedData(), source.readAll());
}

TEST(EmbeddedImages, PhotographIsTheProductsJpegOf158By157PixelsIn24BitColour)
{
    const QByteArray held = QResource(":/velquarin-photo.jpg").uncompressedData();
    EXPECT_EQ(held.size(), 6294);
    EXPECT_TRUE(held.startsWith("\xff\xd8\xff")) << "not a JPEG file";
    // The buffer is left closed because QImageReader opens a closed device itself.
    QBuffer buffer;
    buffer.setData(held);
    QImageReader reader(&buffer, "jpeg");
    EXPECT_EQ(reader.size(), QSize(158, 157));
    // Qt reads a three-component JPEG as RGB32 and a one-component one as greyscale.
    EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32);
}

TEST(EmbeddedImages, PhotographIsDecodedExactlyAsQtsJpegReaderDecodesIt)
{
    const QImage decoded = productPhotograph();
    // QImage compares unequal when the formats differ, so both sides must be RGB32.
    const QImage byQt = QImage(":/source/velquarin-photo.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(158, 157));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, byQt);
    // The resolution is held in whole dots per metre, so it is rounded back: 3780 * 0.0254 is
    // 96.012, which gives 96.
    EXPECT_EQ(qRound(decoded.dotsPerMeterX() * 0.0254), 96);
    EXPECT_EQ(qRound(decoded.dotsPerMeterY() * 0.0254), 96);
}

TEST(EmbeddedImages, IconComesAtTheSizesWindowManagersShowWithItsTransparency)
{
    const QIcon icon = programIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    const QImage decoded = icon.pixmap(48).toImage();
    // Going through QPixmap gives this side the same conversion that the icon's pixmap has had.
    const QImage byQt = QPixmap(":/source/icons/hicolor/48x48/apps/com.tolbrena.velquarin.png").toImage();
    EXPECT_EQ(decoded, byQt);
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0) << "transparent corner";
    EXPECT_EQ(qAlpha(decoded.pixel(24, 24)), 255) << "opaque middle";
}

TEST(Form1Photograph, IsA158By157ColourJpegAt96DotsPerInch)
{
    QImageReader reader(":/source/velquarin-photo.jpg");
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage photo = reader.read();
    ASSERT_FALSE(photo.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(photo.size(), QSize(158, 157));
    EXPECT_EQ(qRound(photo.dotsPerMeterX() * 0.0254), 96);
    EXPECT_EQ(qRound(photo.dotsPerMeterY() * 0.0254), 96);
    EXPECT_FALSE(photo.isGrayscale());
    QFile file(":/source/velquarin-photo.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 4000);
    EXPECT_LT(file.size(), 8000);
}

} // namespace
} // namespace velquarin
