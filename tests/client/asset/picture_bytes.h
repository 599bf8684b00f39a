#pragma once
// Picture files written byte by byte, for the formats the decoder takes by
// their content whatever a file is named: TGA, Radiance HDR, Softimage PIC and
// binary PNM, and a PNG header alone. A header may state any size; the pixels
// that follow are given or none.

#include <cstdint>
#include <string>

namespace picturebytes {

inline void bigEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void littleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int shift = 0; shift < bytes * 8; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG's signature and image header stating the size, and no image data.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    bigEndian(png, width, 4);
    bigEndian(png, height, 4);
    return png + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

// A run-length TGA of 32-bit pixels stating the size, then one packet: the
// 82 bytes of a picture that decodes to width x height pixels of zeros.
inline std::string tgaHeader(std::uint32_t width, std::uint32_t height)
{
    std::string tga("\0\0\x0a", 3);
    tga += std::string(9, '\0');
    littleEndian(tga, width, 2);
    littleEndian(tga, height, 2);
    tga += std::string("\x20\x28", 2);
    tga += std::string("\xff\0\0\0\xff", 5);
    return tga + std::string(82 - tga.size(), '\0');
}

// A Radiance HDR picture; pixels (4 bytes each, RGBE, flat for a width below
// 8) follow its size line.
inline std::string hdr(std::uint32_t width, std::uint32_t height, const std::string& pixels = {})
{
    return "#?RADIANCE\n# made here\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
           std::to_string(width) + "\n" + pixels;
}

// A Softimage PIC picture with one uncompressed RGBA packet; the pixels
// (4 bytes each, RGBA, row by row) follow it.
inline std::string pic(std::uint32_t width, std::uint32_t height, const std::string& pixels = {})
{
    std::string out("\x53\x80\xF6\x34", 4);
    out += std::string(84, '\0');
    out += "PICT";
    bigEndian(out, width, 2);
    bigEndian(out, height, 2);
    out += std::string(8, '\0'); // ratio, fields, padding
    out += std::string("\0\x08\0\xf0", 4); // the last packet: 8 bits, uncompressed, RGBA
    return out + pixels;
}

// A binary colour PNM picture; the pixels (3 bytes each, RGB) follow.
inline std::string pnm(std::uint32_t width, std::uint32_t height, const std::string& pixels = {})
{
    return "P6\n# made here\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels;
}

// Real pictures of width x height in the formats above: the first pixel
// black, every other one white (opaque).
inline std::string whiteHdr(std::uint32_t width, std::uint32_t height)
{
    std::string pixels(4, '\0');
    for (std::uint32_t i = 1; i < width * height; ++i)
        pixels += std::string("\xff\xff\xff\x80", 4);
    return hdr(width, height, pixels);
}

inline std::string whitePic(std::uint32_t width, std::uint32_t height)
{
    std::string pixels("\0\0\0\xff", 4);
    for (std::uint32_t i = 1; i < width * height; ++i)
        pixels += std::string(4, '\xff');
    return pic(width, height, pixels);
}

inline std::string whitePnm(std::uint32_t width, std::uint32_t height)
{
    std::string pixels(3, '\0');
    for (std::uint32_t i = 1; i < width * height; ++i)
        pixels += std::string(3, '\xff');
    return pnm(width, height, pixels);
}

// A JPEG's start, a comment segment, a quantisation table and a frame
// header stating the size (baseline, or progressive with marker 0xC2), and
// no scan: 162 bytes, 163 with a stray byte (0x00) after the comment, which
// the decoder passes over.
inline std::string jpegClaiming(std::uint32_t width, std::uint32_t height, bool strayByte,
                                std::uint8_t frameMarker = 0xC0)
{
    std::string jpeg("\xff\xd8\xff\xfe\x00\x45", 6);
    jpeg += std::string(67, 'c');
    if (strayByte)
        jpeg += std::string(1, '\0');
    jpeg += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');
    jpeg += std::string("\xff", 1) + static_cast<char>(frameMarker) + std::string("\x00\x11\x08", 3);
    bigEndian(jpeg, height, 2);
    bigEndian(jpeg, width, 2);
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return jpeg;
}

} // namespace picturebytes
