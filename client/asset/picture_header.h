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

// The largest picture file read: the game's pictures are a few MB at most,
// and one within the decoded limit below compresses to far less. A larger
// file (or a link to an endless device) is refused unread: read whole, it
// cost gigabytes before the decoder saw a byte.
constexpr std::size_t maxFileBytes = std::size_t{64} << 20;

// The bytes a picture may take decoded (4 a pixel): a strip one pixel wide
// fits one texture's pixels in its pages at a large texture limit, and yet
// costs a gigabyte and more while it is decoded and laid out.
constexpr std::uint64_t maxDecodedBytes = std::uint64_t{256} << 20;

// The size stated by the header of the format the bytes show (the decoder
// picks it by content, whatever the file's name): PNG, GIF, BMP, JPEG, PSD,
// PIC, Radiance HDR and binary PNM by their signatures; TGA, which has none,
// for bytes no other format claims whose header a TGA decoder would take.
// No value when the header does not lie in the bytes or no format takes them
// (the decoder then decides as before). whole says the bytes are the whole
// file, whose end the decoder also meets; when they are only its head, a
// header that reaches their end gives no value.
std::optional<Size> read(const std::uint8_t* data, std::size_t size, bool whole = true);

// The same for the first headBytes of a file's bytes (given whole). unsized,
// when given, says whether the bytes are of a format the decoder takes whose
// size cannot be told before decoding: a JPEG whose frame header the walk of
// its segments does not reach, or an HDR or PNM picture whose header (its
// lines, its comments) goes on past those bytes.
std::optional<Size> readHead(const std::string& fileBytes, bool* unsized = nullptr);

// Whether a picture of this size has any pixels: the decoder's work for a
// side of 0 still grows with the other side.
bool hasPixels(Size size);

// Whether a picture of this size can become textures of at most limit
// pixels a side: at most limit wide, and no more pixels than one full
// texture (a strip of frames taller than the limit is laid out in pages).
bool fitsTextures(Size size, std::uint32_t limit);

// Whether a picture of this size takes at most maxDecodedBytes decoded.
bool fitsDecoded(Size size);

// All of the above.
bool fits(Size size, std::uint32_t limit);

} // namespace CVAClient::PictureHeader
