#pragma once
// The view both star-pass tests look through: the player at map (1001, 1000),
// pixel (640, 640), drawn at (512, 384); the view origin at column and row 20,
// columns 20..40 and rows 20..36 visible; animation counters 6 and slow 5; and
// one star tile (102) in layer 0 at cell (10, 9).

#include "client/world/local_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"

namespace testsupport {

inline void placeStarView()
{
    ships[playerSlot].x = 1001;
    ships[playerSlot].y = 1000;
    ships[playerSlot].px = 640.0f;
    ships[playerSlot].py = 640.0f;
    GameScreen::playerScreenX = 512;
    GameScreen::playerScreenY = 384;
    GameScreen::viewLeft = 20;
    GameScreen::viewTop = 20;
    GameScreen::localLeft = 20;
    GameScreen::localRight = 40;
    GameScreen::localTop = 20;
    GameScreen::localBottom = 36;
    animation_counter = 6;
    slow_animation_counter = 5;
    local_tiles[0][10][9] = 102;
}

} // namespace testsupport
