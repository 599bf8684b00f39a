// The calls upward that start-up installs: after what program main runs
// before the game window opens, none of them is left empty.

#include "client/legacyui/hud_hooks.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"

#include <gtest/gtest.h>

namespace {

void clearStartupHooks()
{
    GameWindowHooks::graphicsInfo = nullptr;
    GameWindowHooks::windowResize = nullptr;
    GameWindowHooks::windowMode = nullptr;
    GameWindowHooks::quadrantLoad = nullptr;
    Hud::loadNewerInterface = nullptr;
}

TEST(StartupHooks, EveryUpwardCallIsInstalledBeforeTheWindowOpens)
{
    clearStartupHooks();

    prepareGameState();

    EXPECT_TRUE(GameWindowHooks::graphicsInfo);
    EXPECT_TRUE(GameWindowHooks::windowResize);
    EXPECT_TRUE(GameWindowHooks::windowMode);
    EXPECT_TRUE(GameWindowHooks::quadrantLoad);
    EXPECT_TRUE(Hud::loadNewerInterface);

    clearStartupHooks();
}

} // namespace
