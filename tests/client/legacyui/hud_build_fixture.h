#pragma once
// The HUD built headless: every published sheet a bare sheet of its own, a
// tile set in its slot, a game screen of the size asked for, a data folder
// without a "GUI" folder, the newer interface's loader recorded, and the
// warnings of the gui log channel counted.

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_hooks.h"
#include "client/runtime/log.h"
#include "client/stretch/game_window.h"
#include "legacy_widget_support.h"
#include "support/client_log_capture.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <memory>

namespace legacytest {

class HudBuildTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        setWorkingDirectories(folder.path(), folder.path());
        savedWidth = GameScreen::screenWidth;
        savedHeight = GameScreen::screenHeight;
        sheets = std::make_unique<testsupport::BareHudSheets>();
        savedTileset = graphic_tileset;
        graphic_tileset = &tileset;
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        sheets.reset();
        graphic_tileset = savedTileset;
        GameScreen::screenWidth = savedWidth;
        GameScreen::screenHeight = savedHeight;
        GameScreen::panelOffset = 0;
        WidgetTest::TearDown();
    }

    void buildAt(int w, int h)
    {
        GameScreen::screenWidth = w;
        GameScreen::screenHeight = h;
        build_hud();
    }
    std::size_t warnings() const
    {
        std::size_t count = 0;
        for (const auto& line : log.lines())
            if (line.level == CVAClient::Log::LevelWarning)
                ++count;
        return count;
    }

    testsupport::TempFolder folder;
    testsupport::ClientLogCapture log{&CVAClient::Log::guiLogger};
    std::unique_ptr<testsupport::BareHudSheets> sheets;
    CVAClient::AssetImageTileset tileset;
    CVAClient::AssetImageTileset* savedTileset = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace legacytest
