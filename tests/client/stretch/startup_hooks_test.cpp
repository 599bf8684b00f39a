// The calls up from the lower libraries into the client's own: program main
// installs every one of them first of all, through installClientHooks.

#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_loader.h"
#include "client/asset/graphic_slots.h"
#include "client/audio/audio_hooks.h"
#include "client/runtime/discord.h"
#include "client/runtime/fatal_error.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/game_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using CVAClient::AssetLoader;
namespace AudioHooks = CVAClient::AudioHooks;
namespace Discord = CVAClient::Discord;

// Empties the hooks the test checks, so that one left from earlier cannot pass for one that
// installClientHooks set. Painters are kept by name and are cleared one at a time.
void clearUpwardHooks()
{
    CVAClient::setFatalErrorHandler({});
    AssetLoader::drawing() = AssetLoader::Drawing();
    for (const std::string& name : AssetLoader::renderNamesForTesting())
        AssetLoader::setPainter(name, {});
    AudioHooks::setPlayerPosition({});
    AudioHooks::setHullCount({});
    Discord::setSnapshotProvider({});
    Discord::setWatcherHook({});
}

TEST(StartupHooks, EveryUpwardCallIsInstalled)
{
    // Without this the checks below would prove nothing about the install call.
    clearUpwardHooks();

    installClientHooks();

    EXPECT_TRUE(CVAClient::hasFatalErrorHandlerForTesting());
    const AssetLoader::Drawing& drawing = AssetLoader::drawing();
    EXPECT_TRUE(drawing.drawSplash);
    EXPECT_TRUE(drawing.drawText);
    EXPECT_TRUE(drawing.windowSize);
    EXPECT_TRUE(drawing.present);
    EXPECT_TRUE(drawing.pictureDue);
    EXPECT_TRUE(drawing.setFontSheet);
    for (const char* name : {"render_GuiWidgetScrollBarButtonFirst", "render_GuiWindowActionBarButtonSettings",
                             "render_GuiWindowButtonTitleClose"})
        EXPECT_TRUE(AssetLoader::hasPainterForTesting(name)) << name;
    // The sounds hear from where the player is, and count the hull set.
    playerTileX = 12;
    // Two different values, so a hook that swapped x and y would fail.
    playerTileY = 34;
    std::int32_t x = 0;
    std::int32_t y = 0;
    AudioHooks::playerPosition(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    playerTileX = playerTileY = 0;
    CVAClient::AssetImageHulls hulls;
    // The count is the number of entries, not the highest key plus one: keys 0 and 4 give 2.
    // Entries with a null sheet count as well.
    hulls.sheets.emplace(0u, nullptr);
    hulls.sheets.emplace(4u, nullptr);
    graphic_hulls = &hulls;
    EXPECT_EQ(AudioHooks::hullCount(), 2);
    // The hull set is a local of this test, so the global must let go of it before the test
    // returns.
    graphic_hulls = nullptr;
    EXPECT_TRUE(Discord::hasSnapshotProviderForTesting());
    EXPECT_TRUE(Discord::hasWatcherHookForTesting());

    // Leaves the process without hooks, so tests that run later do not call into the client
    // through them.
    clearUpwardHooks();
}

} // namespace
