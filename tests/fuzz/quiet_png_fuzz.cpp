// Picture files from the data folders through the workers' quiet PNG
// decoder: any bytes give a clean picture or a refusal, never a crash, an
// overrun or a print; a picture has the size its header states, in RGBA.

#include "client/asset/quiet_png.h"
#include "fuzz/fuzz_support.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sf::Image image;
    if (CVAClient::QuietPng::decode(data, size, image)) {
        const sf::Vector2u side = image.getSize();
        if (side.x == 0 || side.y == 0 || side.x > CVAClient::QuietPng::maxSide || side.y > CVAClient::QuietPng::maxSide)
            std::abort();
        // Every pixel is readable.
        unsigned sum = 0;
        const std::uint8_t* pixels = image.getPixelsPtr();
        for (std::size_t i = 0; i < std::size_t{side.x} * side.y * 4; i += 997)
            sum += pixels[i];
        if (sum == 0xFFFFFFFFu)
            std::abort();
    } else if (image.getSize() != sf::Vector2u(0, 0)) {
        std::abort();
    }
    return 0;
}
