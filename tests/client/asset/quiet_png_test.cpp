// The workers' quiet PNG decoder: for every colour type, bit depth,
// transparency and interlace a file can have, the pixels SFML's own loader
// gives for the same bytes; broken or foreign files are refused (the window's
// thread then reads them through SFML).

#include "client/asset/quiet_png.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Colour type and depth must be a pair that PNG allows, for instance no palette at 16 bits, or
// libpng refuses to write the file. A form with an alpha channel must leave transparent false,
// since PNG forbids a tRNS chunk there.
struct QuietPngForm {
    const char* name;
    int colorType;
    int depth;
    bool transparent; // a tRNS chunk
    bool interlaced;
    bool gamma; // a gAMA chunk far from sRGB (the reference ignores it)
};

// libpng's write callback. It is called many times with pieces of the file in order, and the
// pointer given to png_set_write_fn comes back as the vector to append to.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A 13 x 7 picture of pseudo-random samples in the given form, as file bytes.
std::vector<std::uint8_t> quietPngFile(const QuietPngForm& form, unsigned seed)
{
    // 13 is no multiple of 8, so rows of 1, 2 or 4 bits per pixel end inside a byte. Both sides
    // are at least 5, so each of the seven Adam7 passes has pixels.
    constexpr png_uint_32 width = 13;
    constexpr png_uint_32 height = 7;
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back to here, and the caller sees it as an empty vector, never
    // as a half-written file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, &appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, form.depth, form.colorType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A fixed seed gives the same bytes on each run, so a failing form can be repeated.
    std::mt19937 random(seed);
    // Grey and palette forms keep this one sample per pixel; for a palette it is the index.
    int channels = 1;
    if (form.colorType == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (form.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    else if (form.colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    // Rounded up to whole bytes: 13 pixels of 1 bit need (13 + 7) / 8 = 2 bytes, and 13 RGB pixels
    // of 16 bits need 78.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * form.depth + 7) / 8;
    std::vector<std::vector<std::uint8_t>> rows(height, std::vector<std::uint8_t>(rowBytes));
    for (auto& row : rows)
        for (auto& byte : row)
            byte = static_cast<std::uint8_t>(random());
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for each value an index can take, 4 at depth 2, because the rows are random
        // and a shorter palette would leave some pixels without a colour.
        palette.resize(std::size_t{1} << form.depth);
        for (png_color& colour : palette)
            colour = {static_cast<png_byte>(random()), static_cast<png_byte>(random()), static_cast<png_byte>(random())};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (form.transparent) {
        png_color_16 key{};
        // The key colour is taken from the first pixel, so at least that pixel matches it and the
        // transparency is really put to use.
        const std::uint8_t* first = rows[0].data();
        if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
            // Fewer alphas than entries: the rest stay opaque.
            paletteAlpha.resize(std::max<std::size_t>(1, palette.size() / 2));
            for (png_byte& alpha : paletteAlpha)
                alpha = static_cast<png_byte>(random());
        } else if (form.colorType == PNG_COLOR_TYPE_GRAY) {
            // The first pixel's grey: some pixels turn transparent.
            key.gray = form.depth == 16 ? static_cast<png_uint_16>(first[0] << 8 | first[1])
                                        : static_cast<png_uint_16>(first[0] >> (8 - form.depth));
        } else {
            // The i-th sample of the first pixel. RGB exists only at 8 and 16 bits, so no bits
            // need unpacking; 16-bit samples are stored high byte first.
            const auto sample = [&](int i) {
                return form.depth == 16 ? static_cast<png_uint_16>(first[2 * i] << 8 | first[2 * i + 1])
                                        : static_cast<png_uint_16>(first[i]);
            };
            key.red = sample(0);
            key.green = sample(1);
            key.blue = sample(2);
        }
        // libpng takes either a list of alphas for palette entries or one key colour. An empty
        // paletteAlpha selects the key, which is why a palette form always fills at least one
        // alpha.
        png_set_tRNS(png, info, paletteAlpha.empty() ? nullptr : paletteAlpha.data(),
                     static_cast<int>(paletteAlpha.size()), paletteAlpha.empty() ? &key : nullptr);
    }
    // libpng counts gamma in units of 1/100000, so this is 0.7, where sRGB is about 0.45. A
    // decoder that applied it would change the pixels and fail the comparison.
    if (form.gamma)
        png_set_gAMA_fixed(png, info, 70000);
    // Writes the header chunks, so the palette, transparency and gamma must all have been set
    // before.
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes a pointer to each full row and makes the interlace passes itself, so interlaced forms
    // need no code of their own.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

bool quietPngSame(const sf::Image& a, const sf::Image& b)
{
    // Must come first: the comparison below runs over the length of a's pixels and would read past
    // the end of a smaller b.
    if (a.getSize() != b.getSize())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    return std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

TEST(QuietPng, EveryFormGivesThePixelsOfSfmlsLoader)
{
    // The 16-bit forms also check that samples are cut down to 8 bits as SFML does it, since the
    // images compared hold 4 bytes per pixel.
    const QuietPngForm forms[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false, false},
        {"grey 2 keyed", PNG_COLOR_TYPE_GRAY, 2, true, false, false},
        {"grey 4 interlaced", PNG_COLOR_TYPE_GRAY, 4, false, true, false},
        {"grey 8 keyed", PNG_COLOR_TYPE_GRAY, 8, true, false, false},
        {"grey 16 keyed", PNG_COLOR_TYPE_GRAY, 16, true, false, false},
        {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
        {"grey+alpha 16 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, true, false},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false, false},
        {"rgb 8 keyed", PNG_COLOR_TYPE_RGB, 8, true, false, false},
        {"rgb 16 keyed", PNG_COLOR_TYPE_RGB, 16, true, false, false},
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, false},
        {"rgba 8 gamma", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, false, false},
        {"palette 2 alphas", PNG_COLOR_TYPE_PALETTE, 2, true, false, false},
        {"palette 4 interlaced", PNG_COLOR_TYPE_PALETTE, 4, false, true, false},
        {"palette 8 alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false, false},
        {"palette 8 gamma", PNG_COLOR_TYPE_PALETTE, 8, false, false, true},
    };
    // Each form gets the next seed, so a form put in the middle changes the pixels of those after
    // it.
    unsigned seed = 1;
    for (const QuietPngForm& form : forms) {
        SCOPED_TRACE(form.name);
        const std::vector<std::uint8_t> file = quietPngFile(form, seed++);
        // Empty means that libpng could not write the form, a fault of the test's own file and not
        // of the decoder.
        ASSERT_FALSE(file.empty());
        sf::Image expected;
        ASSERT_TRUE(expected.loadFromMemory(file.data(), file.size()));
        sf::Image image;
        ASSERT_TRUE(QuietPng::decode(file.data(), file.size(), image));
        EXPECT_TRUE(quietPngSame(image, expected));
    }
}

TEST(QuietPng, BrokenAndForeignFilesAreRefused)
{
    const std::vector<std::uint8_t> good = quietPngFile({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false}, 7);
    // Also rules out an empty result. The edits below reach offset 32, the end of the header
    // chunk, and count 12 bytes back from the end.
    ASSERT_GT(good.size(), 60u);
    // The last chunk is IEND (12 bytes); the IDAT's CRC ends just before it.
    const std::size_t iend = good.size() - 12;
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Row> rows;
    rows.push_back({"empty", {}});
    rows.push_back({"signature only", {good.begin(), good.begin() + 8}});
    rows.push_back({"cut in the pixels", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}});
    // All the pixels are there and only the end chunk is gone, so the decoder may not stop at the
    // last row and call it a success.
    rows.push_back({"no IEND", {good.begin(), good.begin() + static_cast<long>(iend)}});
    std::vector<std::uint8_t> badCrc = good;
    // Flipping bits with a value other than zero always changes the byte, so the CRC is sure to be
    // wrong.
    badCrc[iend - 1] ^= 0x55;
    rows.push_back({"pixel chunk's CRC wrong", badCrc});
    std::vector<std::uint8_t> notPng = good;
    notPng[1] = 'J';
    rows.push_back({"signature wrong", notPng});
    // A header that claims 60000 x 60000 pixels (its CRC right) in a small
    // file: refused before memory is taken for it.
    std::vector<std::uint8_t> huge = good;
    // The width is at offset 16 and the height at 20, after 8 bytes of signature, 4 of length and
    // 4 of type. 0x0000EA60 is 60000.
    for (std::size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0xEA;
        huge[at + 3] = 0x60;
    }
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // It is stored at 29, high byte first. Without the new CRC the file would be refused for its
    // checksum, and the size would not be tested.
    const uLong headerCrc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<std::uint8_t>(headerCrc >> (24 - 8 * i));
    rows.push_back({"a huge size claimed", huge});
    rows.push_back({"a BMP header", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}});
    // After a palette header, a chunk whose length reads as 1.2 GB: libpng
    // warns, then would read the whole chunk into a buffer of that size.
    const char chunk[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x01\x08\x03\0\0\0,>\xe4\x86L\0\0\rsPLTE`";
    // The array has zeros inside, so its length must come from sizeof; the 1 taken off is the
    // literal's own terminating zero.
    rows.push_back({"a chunk of a gigabyte", {chunk, chunk + sizeof chunk - 1}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sf::Image image;
        EXPECT_FALSE(QuietPng::decode(row.bytes.data(), row.bytes.size(), image));
        // A refusal must also leave the image empty, with no size or pixels from a decode that was
        // broken off.
        EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
    }
}

} // namespace
