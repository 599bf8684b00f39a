/*
 * Builds test images pixel by pixel in memory. Frame numbers are written into colours and read
 * back from them, so a test can tell from one drawn pixel which frame it came from. The strip and
 * the glyph sheet both count frames from the bottom up, while image rows count from the top down.
 */
#include "support/graphics/generated_images.h"

#include <algorithm>

namespace testsupport {

sf::Color frameColour(int n)
{
    // Frame 300 is 1 * 256 + 44, so it gets red 44 and green 1; frameNumberOf returns 44 + 256 * 1
    // = 300.
    return sf::Color(static_cast<sf::Uint8>(n & 0xFF), static_cast<sf::Uint8>((n >> 8) & 0xFF), 255, 255);
}

int frameNumberOf(const sf::Color& colour)
{
    if (colour.b != 255 || colour.a != 255)
        return 0;
    return colour.r + 256 * colour.g;
}

sf::Image makeNumberedStrip(int frameSize, int frames, int extraRows)
{
    sf::Image image;
    const int height = frameSize * frames + extraRows;
    image.create(static_cast<unsigned>(frameSize), static_cast<unsigned>(height), sf::Color::White);
    for (int n = 1; n <= frames; ++n) {
        const sf::Color colour = frameColour(n);
        // With frameSize 4, 3 frames and 2 extra rows, height is 14: frame 1 starts at row 10,
        // frame 3 at row 2, and rows 0 and 1 stay white.
        const int top = height - n * frameSize;
        for (int y = top; y < top + frameSize; ++y)
            for (int x = 0; x < frameSize; ++x)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
    }
    return image;
}

sf::Image makePlainImage(int width, int height, const sf::Color& colour)
{
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), colour);
    return image;
}

sf::Image makeVariedGround()
{
    sf::Image ground;
    // At this size x * 4 reaches 252 and y * 5 reaches 235, so both fit a byte; a larger image
    // would make them wrap.
    ground.create(64, 48);
    for (unsigned y = 0; y < 48; ++y)
        for (unsigned x = 0; x < 64; ++x)
            ground.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(x * 4), static_cast<sf::Uint8>(y * 5),
                                      static_cast<sf::Uint8>((x * y) % 256)));
    return ground;
}

sf::Image makeGlyphSheet(const std::vector<int>& widths, int frameSize)
{
    // Entry 0 is not drawn, so n entries give n - 1 frames. With none left, the sheet is still one
    // transparent frame high.
    const int frames = widths.empty() ? 0 : static_cast<int>(widths.size()) - 1;
    sf::Image image;
    image.create(static_cast<unsigned>(frameSize), static_cast<unsigned>(frameSize * std::max(frames, 1)),
                 sf::Color::Transparent);
    const int height = frameSize * std::max(frames, 1);
    for (int n = 1; n <= frames; ++n) {
        const int top = height - n * frameSize;
        // The clamp keeps setPixel inside the image, as it does not check its coordinates; a
        // negative width draws nothing.
        const int blockWidth = std::clamp(widths[static_cast<std::size_t>(n)], 0, frameSize);
        for (int y = top; y < top + frameSize; ++y)
            for (int x = 0; x < blockWidth; ++x)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color::White);
    }
    return image;
}

} // namespace testsupport
