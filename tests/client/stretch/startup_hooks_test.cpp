// The calls upward that start-up installs: after what program main runs
// before the game window opens, none of them is left empty.

#include "client/legacyui/hud_hooks.h"
#include "client/stretch/vudavir_evod.h"

#include <gtest/gtest.h>

namespace {

void clearStartupHooks()
{
    Hud::loadNewerInterface = nullptr;
}

TEST(StartupHooks, EveryUpwardCallIsInstalledBeforeTheWindowOpens)
{
    clearStartupHooks();

    prepareGameState();

    EXPECT_TRUE(Hud::loadNewerInterface);

    clearStartupHooks();
}

} // namespace
