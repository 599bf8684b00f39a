#pragma once
// The drawing of the demo pictures, without a display: flat colours, a
// border and a frame number in a pixel digit font of the project's own, and
// text through FreeType from the DejaVu fonts.

#include "tools/demodata/demo_data.h"

#include <string>
#include <utility>
#include <vector>

namespace sf {
class Image;
}

namespace DemoData {

// Draws a planned picture. Throws std::runtime_error naming the font file
// when a font that the picture needs cannot be read.
void drawPicture(const Picture& picture, const Sources& sources, sf::Image& image);

// The quick reference's rows, what a control does and its keys, taken from
// the client's default key bindings; actions without a default key are
// left out.
std::vector<std::pair<std::string, std::string>> quickReferenceRows();

// The frame count of a strip picture: its height over its frame edge.
inline int frameCount(const Picture& picture)
{
    return picture.frameSize > 0 ? picture.height / picture.frameSize : 1;
}

// The top row of frame n (1 is the lowest) of a strip of that height.
inline int frameTop(int height, int frameSize, int n) { return height - n * frameSize; }

} // namespace DemoData
