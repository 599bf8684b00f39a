#pragma once
// A PNG decoder that states nothing: it never writes to SFML's error stream
// or anywhere else, so picture workers may run it beside the window's thread.
// It gives the pixels SFML's own loader gives (8 bits per channel, RGBA,
// 16-bit samples cut to their high byte, palette and tRNS transparency
// applied, gamma ignored) and refuses everything it is not sure of: a file
// that is no PNG, any error, any warning. A refused file is read by SFML on
// the window's thread, which decides and states the failure as before.

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <cstdint>

namespace CVAClient::QuietPng {

// Pictures wider or higher than this are refused (SFML reads them).
constexpr std::uint32_t maxSide = 1u << 16;

// True when the bytes start with the PNG signature.
bool isPng(const std::uint8_t* data, std::size_t size);

// The picture of a PNG file's bytes into `image`: true when decoded cleanly;
// false (image untouched or emptied) when refused.
bool decode(const std::uint8_t* data, std::size_t size, sf::Image& image);

} // namespace CVAClient::QuietPng
