// The program's one PNG writer: any reader (libpng here) decodes its files, deflated or stored,
// greyscale or indexed, to exactly the pixels given.
#include "console/frontend/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tsbox {
namespace {

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> rgb; // an indexed file's colours
};

Decoded decodeIndexedWithLibpng(const std::string& file) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
    const bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0 && indexed;
    png_image_free(&image);
    return d;
}

Decoded decodeWithLibpng(const std::string& file) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
    // The file's own format must be plain 8-bit grey, so nothing is converted on reading.
    const bool grey8 = image.format == PNG_FORMAT_GRAY;
    image.format = PNG_FORMAT_GRAY;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.grey.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.grey.data(), 0, nullptr) != 0 && grey8;
    png_image_free(&image);
    return d;
}

TEST(PngWriter, ChecksumsOfKnownData) {
    const std::string nine = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(nine.data());
    EXPECT_EQ(crc32(p, nine.size()), 0xCBF43926u);
    EXPECT_EQ(crc32(p + 4, 5, crc32(p, 4)), 0xCBF43926u); // in pieces
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size()),
              0x11E60398u);
    EXPECT_EQ(crc32(nullptr, 0), 0u);
    EXPECT_EQ(adler32(nullptr, 0), 1u);
}

TEST(PngWriter, DecodesToTheSamePixels) {
    struct Size {
        int width;
        int height;
    };
    // A screen (its raw data spans several stored blocks), a single pixel, a single row just over
    // one block, and a narrow column.
    const Size sizes[] = {{720, 348}, {1, 1}, {65536, 1}, {3, 200}};
    std::mt19937 rng(7);
    for (const PngData data : {PngData::kStored, PngData::kBest}) {
        for (const Size s : sizes) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.width) * s.height);
            for (auto& p : pixels) p = static_cast<std::uint8_t>(rng());
            const Decoded d =
                decodeWithLibpng(encodeGreyPng(pixels.data(), s.width, s.height, data));
            ASSERT_TRUE(d.ok) << s.width << " x " << s.height;
            EXPECT_EQ(d.width, s.width);
            EXPECT_EQ(d.height, s.height);
            EXPECT_EQ(d.grey, pixels) << s.width << " x " << s.height;
        }
    }
}

TEST(PngWriter, IndexedDecodesToThePaletteColours) {
    const std::array<std::uint8_t, 3> palette[3] = {{0, 0, 0}, {0xFF, 0xB0, 0x00}, {1, 2, 3}};
    std::vector<std::uint8_t> pixels(720 * 348);
    std::mt19937 rng(11);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(rng() % 3);
    for (const PngData data : {PngData::kStored, PngData::kBest}) {
        const Decoded d =
            decodeIndexedWithLibpng(encodePng(pixels.data(), 720, 348, palette, data));
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.rgb.size(), pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(d.rgb[i * 3 + k], palette[pixels[i]][k]) << "pixel " << i;
            }
        }
    }
}

TEST(PngWriter, AScreenIsDeflatedWhereTheBuildCan) {
    // A screen is long runs of one value: deflated it is a small part of its stored size.
    std::vector<std::uint8_t> screen(720 * 348, 0);
    for (int x = 40; x < 720; ++x) screen[90 * 720 + x] = 255;
    const std::size_t stored = encodeGreyPng(screen.data(), 720, 348, PngData::kStored).size();
    const std::size_t best = encodeGreyPng(screen.data(), 720, 348).size();
    EXPECT_GT(stored, 720u * 348u);
    if (pngDeflates()) {
        EXPECT_LT(best * 20, stored);
    } else {
        EXPECT_EQ(best, stored);
    }
}

TEST(PngWriter, AFlippedByteIsCaught) {
    std::vector<std::uint8_t> pixels(720 * 348, 255);
    std::string file = encodeGreyPng(pixels.data(), 720, 348);
    ASSERT_TRUE(decodeWithLibpng(file).ok);
    file[file.size() / 2] ^= 0x10; // inside the image data: the Adler-32 or the CRC no longer match
    const Decoded d = decodeWithLibpng(file);
    EXPECT_FALSE(d.ok && d.grey == pixels);
}

} // namespace
} // namespace tsbox
