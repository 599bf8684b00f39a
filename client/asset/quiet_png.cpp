#include "client/asset/quiet_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace CVAClient::QuietPng {

namespace {

constexpr double maxDeflateRatio = 1032.0;

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    bool warned;
};

// Errors leave through the jump buffer libpng keeps; nothing is printed.
[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// A warning means libpng repaired or skipped something SFML's loader may
// judge otherwise: the file is refused at once, before libpng goes on to
// skip what it warned about (a chunk that claims a gigabyte is otherwise
// read into a buffer of that size).
[[noreturn]] void onWarning(png_structp png, png_const_charp)
{
    static_cast<Source*>(png_get_error_ptr(png))->warned = true;
    png_longjmp(png, 1);
}

void onRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "read past the end");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// The decoding itself: no object with a destructor lives between setjmp and
// a jump back to it (rows and image are owned by the caller).
bool decodeInto(png_structp png, png_infop info, std::size_t fileSize, sf::Image& image,
                std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, maxSide, maxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return false;
    // Deflate packs at most 1032 bytes into one: a header that claims more
    // pixel data than the file can hold is refused before any memory is
    // taken for it.
    if (static_cast<double>(height) * (static_cast<double>(png_get_rowbytes(png, info)) + 1)
        > maxDeflateRatio * static_cast<double>(fileSize))
        return false;
    // Every colour type to 8-bit RGBA the way the reference loader does it.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;
    image.create(width, height);
    // The image's own pixels are written in place: no second buffer.
    auto* pixels = const_cast<std::uint8_t*>(image.getPixelsPtr());
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    // The chunks after the pixels up to IEND: a file cut short is refused.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool isPng(const std::uint8_t* data, std::size_t size)
{
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool decode(const std::uint8_t* data, std::size_t size, sf::Image& image)
{
    if (!isPng(data, size))
        return false;
    Source source{data, size, 0, false};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, &onError, &onWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &onRead);
    std::vector<png_bytep> rows;
    const bool decoded = decodeInto(png, info, size, image, rows) && !source.warned;
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        image = sf::Image();
    return decoded;
}

} // namespace CVAClient::QuietPng
