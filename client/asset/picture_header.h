#pragma once
// The size a picture file states in its header, read before anything is
// decoded, so that a picture too large for the textures costs nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CVAClient::PictureHeader {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The bytes read from the head of a picture file.
constexpr std::size_t headBytes = 256 * 1024;

// The size stated by the header of a PNG, GIF, BMP, JPEG or PSD picture
// within the bytes; no value for any other format, or when the header does
// not lie in them (the decoder then decides as before).
std::optional<Size> read(const std::uint8_t* data, std::size_t size);

// The same for the first headBytes bytes of a file; no value when it cannot
// be read.
std::optional<Size> readFile(const std::string& path);

// Whether a picture of this size can become textures of at most limit
// pixels a side: at most limit wide, and no more pixels than one full
// texture (a strip of frames taller than the limit is laid out in pages).
bool fits(Size size, std::uint32_t limit);

} // namespace CVAClient::PictureHeader
