// The size a picture's header states, read before anything is decoded.

#include "client/asset/picture_header.h"

#include <SFML/Graphics/Image.hpp>

#include "client/asset/picture_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace CVAClient;

namespace {

// Hands the string over in memory, with no file and no cut to a head as with readHead, so a row's
// bytes are the whole input. The length comes from the string, not from a terminating zero, so
// rows that hold zero bytes must be built with an explicit length.
std::optional<PictureHeader::Size> sizeOf(const std::string& bytes)
{
    return PictureHeader::read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

// Pictures written by SFML's own encoders state the size SFML decodes.
TEST(PictureHeader, SizesOfRealPictures)
{
    testsupport::TempFolder folder("picture_header");
    sf::Image image;
    // The sides differ, so a reader that swapped width and height would fail here.
    image.create(37, 11, sf::Color::Red);
    // SFML picks the encoder by the file name's extension, so the four names give four formats.
    for (const char* name : {"a.png", "a.bmp", "a.jpg", "a.tga"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.saveToFile(folder / name));
        const std::optional<PictureHeader::Size> size = PictureHeader::readHead(testsupport::readBytes(folder / name));
        // Ends the test when no size was found, since the next lines dereference the optional.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, 37u);
        EXPECT_EQ(size->height, 11u);
    }
}

// A header whose size cannot be told before decoding says so: one that may
// run on for any length and goes on past the bytes read, or a JPEG whose
// walk of its segments does not reach a frame header.
TEST(PictureHeader, AHeaderWithoutASizeBeforeDecodingSaysSo)
{
    testsupport::TempFolder folder("picture_header");
    // As long as the whole head, so whatever a row puts after it lies outside the bytes that
    // readHead looks at. The '#' also keeps a PNM comment running until the next line end.
    const std::string past(PictureHeader::headBytes, '#');
    struct Row {
        const char* name;
        std::string bytes;
        bool unsized;
        bool sized;
    };
    // In the third row "P5\n40000 " takes 9 bytes and the fours fill the head exactly, so the
    // final "4" is one byte outside: the number may go on, and its value can't be told. In the
    // fourth row the file itself ends there, so the same kind of ending does give a size.
    const Row rows[] = {
        {"HDR lines", "#?RADIANCE\n" + past + "\n\n-Y 5 +X 5\n", true, false},
        {"PNM comment", "P6\n" + past + "\n5 5\n255\n", true, false},
        {"PNM whose height ends the head of a longer file", "P5\n40000 " + std::string(PictureHeader::headBytes - 9, '4') +
         "4", true, false},
        {"PNM whose height ends the file", "P5\n40000 40000", false, true},
        {"JPEG segments", std::string("\xff\xd8\xff\xe0\xff\xff", 6) + past, true, false},
        {"a JPEG of only fill bytes", std::string("\xff\xd8") + std::string(100, '\xff'), true, false},
        {"a JPEG whose walk ends before its frame", std::string("\xff\xd8\xff\xda\x00\x02", 6), true, false},
        {"HDR in the bytes", picturebytes::hdr(5, 5) + past, false, true},
        {"a TGA", picturebytes::tgaHeader(5, 5) + past, false, true},
        {"no picture", "x" + past, false, false},
        {"a short HDR without its size", "#?RADIANCE\n\n", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same name serves every row, whatever its format, so the result can rest only on the
        // content. Each write has to replace the bytes of the row before.
        testsupport::writeBytes(folder / "x.png", row.bytes);
        // Starts as the opposite of what is expected, so the check below also fails when readHead
        // leaves the flag unwritten.
        bool unsized = !row.unsized;
        const std::optional<PictureHeader::Size> size =
            PictureHeader::readHead(testsupport::readBytes(folder / "x.png"), &unsized);
        EXPECT_EQ(unsized, row.unsized);
        // The two results are separate: "no picture" has neither a size nor the flag, so a missing
        // size alone does not mean that the size is unknown.
        EXPECT_EQ(size.has_value(), row.sized);
    }
}

TEST(PictureHeader, HeadersAndTheirLimits)
{
    struct Row {
        const char* name;
        std::string bytes;
        // Width first, then height, whatever order the format stores them in. Without a value, the
        // reader must find no size.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    // Exactly the 24 bytes up to the end of the height: signature 8, chunk length 4, type 4, then
    // each side in 4 bytes, high byte first. 0x4e20 is 20000. The row cut to 20 bytes keeps the
    // width and loses the height.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20", 24);
    // After the 14-byte file header comes a 40-byte (0x28) info header, low byte first. The height
    // 0xfffffff0 is -16, which marks rows stored from the top down; the size read must be 16.
    const std::string bmp = std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                            std::string("\x10\0\0\0", 4) + std::string("\xf0\xff\xff\xff", 4);
    // The older header of 12 bytes (0x0c) has sides of 2 bytes each, here 5 and 6. Read with the
    // 4-byte layout, both would come out as one wrong width.
    const std::string core = std::string("BM") + std::string(12, '\0') + std::string("\x0c\0\0\0\x05\0\x06\0", 8) +
                             std::string(4, '\0');
    // An application segment, then the frame: 0x0100 high, 0x0200 wide.
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x04xy", 8) +
                             std::string("\xff\xff\xc2\0\x0b\x08\x01\x00\x02\x00\x03", 11);
    // A scan (0xDA) comes before a frame has stated a size, so the walk must stop there, although
    // more bytes follow.
    const std::string scanFirst = std::string("\xff\xd8\xff\xda\0\x02", 6) + std::string(20, '\0');
    // PSD stores the height before the width, so 7 and then 9 must come back as 9 x 7.
    const std::string psd = std::string("8BPS\0\x01", 6) + std::string(8, '\0') +
                            std::string("\0\0\0\x07\0\0\0\x09", 8);
    // Some cuts are exact: the JPEG's 15 bytes end after the first byte of its height, and the
    // TGA's 17 are one short of its 18-byte header. In the row with fill bytes, 73 is where the
    // quantisation table's marker starts: 6 bytes of markers and length, then 67 of comment. The
    // HDR height 4294967297 is 2^32 + 1 and wraps to 1, while a PNM number too large for 32 bits
    // stays at 0xFFFFFFFF.
    const Row rows[] = {
        {"PNG", png, std::make_pair(20000u, 20000u)},
        {"PNG cut short", png.substr(0, 20), std::nullopt},
        {"GIF", std::string("GIF89a\x10\x27\x01\0", 10), std::make_pair(10000u, 1u)},
        {"BMP top-down", bmp, std::make_pair(16u, 16u)},
        {"BMP core header", core, std::make_pair(5u, 6u)},
        {"JPEG", jpeg, std::make_pair(0x200u, 0x100u)},
        {"JPEG cut in its frame", jpeg.substr(0, 15), std::nullopt},
        {"JPEG scan before a frame", scanFirst, std::nullopt},
        {"JPEG length past the end", std::string("\xff\xd8\xff\xe0\xff\xff", 6), std::nullopt},
        {"JPEG with a stray byte after its comment (163 bytes)", picturebytes::jpegClaiming(30000, 30000, true),
         std::make_pair(30000u, 30000u)},
        {"the same JPEG without it", picturebytes::jpegClaiming(30000, 30000, false), std::make_pair(30000u, 30000u)},
        {"progressive JPEG at the largest size", picturebytes::jpegClaiming(65535, 65535, false, 0xC2),
         std::make_pair(65535u, 65535u)},
        {"JPEG with fill bytes before its start and its table",
         std::string("\xff\xff") + picturebytes::jpegClaiming(7, 5, false).substr(1, 72) + "\xff\xff" +
             picturebytes::jpegClaiming(7, 5, false).substr(73),
         std::make_pair(7u, 5u)},
        {"JPEG of only fill bytes after its start", std::string("\xff\xd8") + std::string(100, '\xff'),
         std::nullopt},
        {"JPEG with a stray byte right after its start", std::string("\xff\xd8\x00", 3) +
                                                             picturebytes::jpegClaiming(7, 5, false).substr(2),
         std::nullopt},
        {"JPEG with a lossless frame, which the decoder refuses",
         picturebytes::jpegClaiming(30000, 30000, false, 0xC3), std::nullopt},
        {"PSD", psd, std::make_pair(9u, 7u)},
        {"TGA", picturebytes::tgaHeader(23000, 23000), std::make_pair(23000u, 23000u)},
        {"TGA without a colour map, widest", picturebytes::tgaHeader(0xFFFF, 3), std::make_pair(0xFFFFu, 3u)},
        {"TGA cut in its header", picturebytes::tgaHeader(23000, 23000).substr(0, 17), std::nullopt},
        {"TGA of an image type the decoder refuses", std::string("\0\0\x04", 3) + std::string(15, '\0'),
         std::nullopt},
        {"HDR", picturebytes::hdr(23000, 17), std::make_pair(23000u, 17u)},
        {"HDR of the other signature", "#?RGBE\n\n-Y 5 +X 6\n", std::make_pair(6u, 5u)},
        {"HDR with strtol's spaces and signs", "#?RADIANCE\n\n-Y  +7   +X \t+9\n", std::make_pair(9u, 7u)},
        {"HDR stating a number past an int", "#?RADIANCE\n\n-Y 4294967297 +X 3\n", std::make_pair(3u, 1u)},
        {"HDR stating a negative side", "#?RADIANCE\n\n-Y -4 +X 3\n", std::nullopt},
        {"HDR of another layout", "#?RADIANCE\n\n+X 3 -Y 4\n", std::nullopt},
        {"HDR cut before its size", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n", std::nullopt},
        {"PIC", picturebytes::pic(23000, 300), std::make_pair(23000u, 300u)},
        {"PIC without its second signature", std::string("\x53\x80\xF6\x34", 4) + std::string(100, '\0'),
         std::nullopt},
        {"PNM", picturebytes::pnm(23000, 23000), std::make_pair(23000u, 23000u)},
        {"PNM grey, a number past 32 bits", "P5 99999999999 2 255\n", std::make_pair(0xFFFFFFFFu, 2u)},
        // A PNM's numbers as the decoder reads them: the last digit of one
        // that ends the bytes is not taken, and none at all where the number
        // starts at the last byte.
        {"PNM cut in its height", "P5 3 2", std::make_pair(3u, 0u)},
        {"PNM P5 whose height ends the file", "P5\n40000 40000", std::make_pair(40000u, 4000u)},
        {"PNM P6 whose height ends the file", "P6\n10000 50000", std::make_pair(10000u, 5000u)},
        {"PNM of no width and a huge height", "P5\n0 4000000000", std::make_pair(0u, 400000000u)},
        {"PNM with a height of 20 digits", "P5 7 99999999999999999999 255\n", std::make_pair(7u, 0xFFFFFFFFu)},
        {"PNM cut after its width", "P5\n40000 ", std::make_pair(40000u, 0u)},
        {"PNM of the largest 16-bit sides", "P6\n65535 65535\n255\n", std::make_pair(65535u, 65535u)},
        {"PNM with comments between its numbers", "P5#a\n 12#b\r#c\n\n34 255\n", std::make_pair(12u, 34u)},
        {"PNM of a comment ending the file", "P5 12 #34", std::make_pair(12u, 0u)},
        {"PNM of no bytes after its signature", "P6", std::make_pair(0u, 0u)},
        // The text and bitmap forms are not the decoder's.
        {"PNM P1", "P1\n40000 40000\n", std::nullopt},
        {"PNM P2", "P2\n40000 40000\n255\n", std::nullopt},
        {"PNM P3", "P3\n40000 40000\n255\n", std::nullopt},
        {"PNM P4", "P4\n40000 40000\n", std::nullopt},
        {"anything else", std::string(64, 'x'), std::nullopt},
        {"empty", std::string(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PictureHeader::Size> size = sizeOf(row.bytes);
        // Once both agree, a found size means that the row has one too, so its pair can be
        // dereferenced below. A mismatch ends the whole test, including the limit checks after the
        // loop.
        ASSERT_EQ(size.has_value(), row.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, row.size->first);
            EXPECT_EQ(size->height, row.size->second);
        }
    }

    // The limit binds the width itself, but the height only through the pixel count: 4097 x 1 is
    // refused for its width, while 64 x 262144 is exactly 4096 x 4096 pixels and fits. One more
    // row is too many.
    EXPECT_TRUE(PictureHeader::fits({4096, 4096}, 4096));
    EXPECT_FALSE(PictureHeader::fits({4097, 1}, 4096));
    EXPECT_TRUE(PictureHeader::fits({64, 4096 * 64}, 4096));
    EXPECT_FALSE(PictureHeader::fits({64, 4096 * 64 + 1}, 4096));
    EXPECT_FALSE(PictureHeader::fits({0xFFFFFFFFu, 0xFFFFFFFFu}, 4096));

    // Beside the textures, the decoded size: a strip one pixel wide fits one
    // texture's pixels at a limit of 16384, not the decoded size.
    EXPECT_TRUE(PictureHeader::fitsTextures({1, 268000000}, 16384));
    // 268000000 pixels are below 16384 x 16384 = 268435456, so the textures would do, but they are
    // above the bound for a decoded picture. As fits needs both, it refuses the strip too.
    EXPECT_FALSE(PictureHeader::fitsDecoded({1, 268000000}));
    EXPECT_FALSE(PictureHeader::fits({1, 268000000}, 16384));
    // 8192 x 8192 is 67108864 pixels, or 268435456 bytes at 4 bytes each, and still fits. One more
    // row does not, though both sides are far below 16384, so it is the decoded size that decides.
    EXPECT_TRUE(PictureHeader::fits({8192, 8192}, 16384));
    EXPECT_FALSE(PictureHeader::fits({8192, 8193}, 16384));
    // There is no texture limit here to catch the width first. In 32 bits the product of these
    // sides would wrap to 1 and seem to fit, so it has to be reckoned wider.
    EXPECT_FALSE(PictureHeader::fitsDecoded({0xFFFFFFFFu, 0xFFFFFFFFu}));
}
