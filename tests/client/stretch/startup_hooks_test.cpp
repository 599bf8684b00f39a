// The calls upward that start-up installs: after the installation program
// main runs before the game window opens, none of them is left empty.

#include "client/legacyui/hud_hooks.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupHooks, EveryUpwardCallIsInstalledBeforeTheWindowOpens)
{
    GameWindowHooks::graphicsInfo = nullptr;
    GameWindowHooks::windowResize = nullptr;
    GameWindowHooks::windowMode = nullptr;
    Hud::loadNewerInterface = nullptr;

    installClientHooks();

    EXPECT_TRUE(GameWindowHooks::graphicsInfo);
    EXPECT_TRUE(GameWindowHooks::windowResize);
    EXPECT_TRUE(GameWindowHooks::windowMode);
    EXPECT_TRUE(Hud::loadNewerInterface);
    // The graphics step runs without a window and changes nothing yet.
    GameWindowHooks::graphicsInfo();

    GameWindowHooks::graphicsInfo = nullptr;
    GameWindowHooks::windowResize = nullptr;
    GameWindowHooks::windowMode = nullptr;
    Hud::loadNewerInterface = nullptr;
}

} // namespace
