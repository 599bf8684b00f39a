// Builds the older HUD from generated sheets in a real game window, slides
// the bottom panel in when asked, opens the Captain's Log with three lines,
// and saves the scene as a picture. Run it under xvfb-run -a:
//
//   legacy_hud_demo --size 1024x768 --slide --screenshot hud.png
//
// It prints what it built, where the panel rests and where the picture went.
// Exit codes: 0 done, 1 no window or the picture could not be saved, 2 bad
// arguments.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/db.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/quest_window.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    int width = 1024;
    int height = 768;
    bool slide = false;
    std::string screenshot;
};

// "WxH" with both sides from 1 to 16384.
bool parseSize(std::string_view text, int& width, int& height)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && value >= 1 && value <= 16384;
    };
    return number(text.substr(0, cross), width) && number(text.substr(cross + 1), height);
}

bool parseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--slide") {
            options.slide = true;
        } else if (argument == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.width, options.height))
                return false;
        } else if (argument == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
            if (options.screenshot.empty())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool openWindow(const Options& options)
{
    if (!testsupport::holdDisplay())
        return false;
    CVAClient::Settings::video::resolutionWidth.set(options.width);
    CVAClient::Settings::video::resolutionHeight.set(options.height);
    CVAClient::Configurator::setFullscreen(false);
    return create_game_window();
}

void drawFrame(float seconds)
{
    sceneTexture->clear();
    widgetRegistry->root->draw(seconds, 0, 0);
}

std::size_t windowCount()
{
    const CVClient::GuiWindowManager* manager = widgetRegistry->windowManager;
    return manager == nullptr ? 0 : manager->openWindows.size() + manager->hiddenWindows.size();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << "usage: legacy_hud_demo [--size WxH] [--slide] [--screenshot file.png]\n";
        return 2;
    }
    if (!openWindow(options)) {
        std::cerr << "no game window: run under xvfb-run -a\n";
        return 1;
    }
    init_game_variables();
    // The progress dialogs find no "GUI" folder here and write no ini file.
    testsupport::TempFolder data;
    setWorkingDirectories(data.path(), data.path());
    testsupport::GeneratedHudSheets sheets;
    drawToWindow = false;

    build_hud();
    std::cout << "HUD " << GameScreen::screenWidth << "x" << GameScreen::screenHeight << ": "
              << widgetRegistry->names.size() << " names, " << windowCount() << " windows\n";

    for (const char* line : {"Left the starbase.", "Entered the nebula.", "Scanned an unknown contact."})
        add_captain_log(line);
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain"))
        captain->open();

    constexpr float frameSeconds = 1.0f / 60.0f;
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"); panel && options.slide) {
        panel->toggle();
        for (int frame = 0; frame < 120 && panel->atRest == 0; ++frame)
            drawFrame(frameSeconds);
        std::cout << "bottom_panel (" << panel->x << "," << panel->y << ") offset " << GameScreen::panelOffset
                  << "\n";
    }
    drawFrame(frameSeconds);

    int status = 0;
    if (!options.screenshot.empty()) {
        sceneTexture->display();
        if (sceneTexture->getTexture().copyToImage().saveToFile(options.screenshot)) {
            std::cout << "saved " << options.screenshot << "\n";
        } else {
            std::cerr << "could not save " << options.screenshot << "\n";
            status = 1;
        }
    }
    delete widgetRegistry;
    widgetRegistry = nullptr;
    drawToWindow = true;
    free_world_lists();
    windowBackend().close();
    return status;
}
