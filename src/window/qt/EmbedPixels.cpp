// Runs while the program is built: decodes the window's icons (PNG) into the
// raw pixels the window embeds, so that the program itself needs no PNG
// decoder at start-up.
//   velquarin_embed_pixels OUTPUT IMAGE.png...
// OUTPUT holds, for each image, its width and its height, then its pixels
// row by row as 0xAARRGGBB (alpha not premultiplied), all as 32-bit
// little-endian numbers: what X11 window managers take as a window's icon
// (_NET_WM_ICON).
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> bytes;
};

// Blue, green, red and alpha bytes: 0xAARRGGBB as a little-endian number.
Pixels decodePng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw std::runtime_error(path + ": " + image.message);
    image.format = PNG_FORMAT_BGRA;
    Pixels pixels{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, pixels.bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        throw std::runtime_error(path + ": " + image.message);
    }
    return pixels;
}

void putNumber(std::ostream& out, std::uint32_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.put(static_cast<char>((number >> shift) & 0xff));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " OUTPUT IMAGE.png...\n";
        return 2;
    }
    try {
        std::ofstream out(argv[1], std::ios::binary);
        for (int i = 2; i < argc; ++i) {
            const Pixels pixels = decodePng(argv[i]);
            putNumber(out, pixels.width);
            putNumber(out, pixels.height);
            out.write(
                reinterpret_cast<const char*>(pixels.bytes.data()), static_cast<std::streamsize>(pixels.bytes.size()));
        }
        if (!out.flush())
            throw std::runtime_error(std::string(argv[1]) + ": cannot write the file");
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
