#pragma once
// The space background: a matrix of tiles from the image collection
// "graphic_space", drawn at random once per set-up and scrolled with a slow
// parallax as the player moves. setup_bsp builds it (at start-up, when the
// game window is re-created and from the "BSP" chat command); show_bsp draws
// the tiles that meet the view in space. Its values are watched in the
// watcher's group "BSP"; the debug switch outlines and labels every tile.
//
// Main thread only.

#include "trellum/random.h"

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace SpaceBackground {
// Tiles in the collection, their frame size, the window's size, the matrix's
// columns and rows and the pixels it covers.
inline unsigned int bspTileCount = 0;
inline unsigned int bspTileWidth = 0;
inline unsigned int bspTileHeight = 0;
inline unsigned int bspScreenWidth = 0;
inline unsigned int bspScreenHeight = 0;
inline unsigned int bspMatrixSizeX = 0;
inline unsigned int bspMatrixSizeY = 0;
inline unsigned int bspMatrixWidth = 0;
inline unsigned int bspMatrixHeight = 0;
inline bool bspReady = false;
// Outlines and labels every drawn tile; the "BSP" chat command toggles it.
inline bool bspDebug = false;
// One row per matrix row, each cell a tile number 1..bspTileCount.
inline std::vector<std::vector<unsigned int>> bspMatrix;
// The view the set-up found, in pixels.
inline sf::FloatRect bspView;
// Where the tile numbers come from: engine kind 4, range 1..count from the
// set-up on.
inline Trellum::RandomRequest<unsigned int> bspTileRequest{1u, 1u, 4};
// video.bspExtraX and video.bspExtraY are capped at this many extra cells.
inline constexpr unsigned int bspExtraLimit = 64;
} // namespace SpaceBackground

// The cells and pixels of one axis: screen / tile + 1 tiles (so the matrix
// always reaches past the screen) plus the extra ones.
struct BspAxis {
    unsigned int cells = 0;
    unsigned int pixels = 0;
};
BspAxis bsp_axis(unsigned int screen, unsigned int tile, unsigned int extra);

// The parallax offset of one axis at a player pixel position: (matrix -
// screen) x (pixel / 32) / 8192.
float bsp_offset(unsigned int matrix, unsigned int screen, float playerPixel);

// Builds the matrix when video.bspEnabled is on.
void setup_bsp();
// Draws the tiles that meet the view, in space (level 0) only.
void show_bsp();

namespace SpaceBackgroundHooks {
// Replaces the draw of one cell's tile number when set (tests).
inline std::function<unsigned int()> tileDraw;
} // namespace SpaceBackgroundHooks
