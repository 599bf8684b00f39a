// Builds the older HUD from generated sheets in a real game window, slides
// the bottom panel in when asked, opens the Captain's Log with three lines,
// and saves the scene as a picture. Run it under xvfb-run -a:
//
//   legacy_hud_demo --size 1024x768 --slide --screenshot hud.png
//
// With --rebuild-demo WxH it also switches the aggro window to target mode,
// re-creates the game window at that size and rebuilds the HUD as the
// connection loop does after a video-mode change.
//
// It prints what it built, where the panel rests, what the rebuild kept and
// where the picture went.
// Exit codes: 0 done, 1 no window or the picture could not be saved, 2 bad
// arguments.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/db.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_rebuild.h"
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

#include <algorithm>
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
    // The size of the re-created window; 0 for no rebuild.
    int rebuildWidth = 0;
    int rebuildHeight = 0;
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
        } else if (argument == "--rebuild-demo" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.rebuildWidth, options.rebuildHeight))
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

bool openWindow(int width, int height)
{
    if (!testsupport::holdDisplay())
        return false;
    CVAClient::Settings::video::resolutionWidth.set(width);
    CVAClient::Settings::video::resolutionHeight.set(height);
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

void printBuilt(const char* what)
{
    std::cout << what << " " << GameScreen::screenWidth << "x" << GameScreen::screenHeight << ": "
              << widgetRegistry->names.size() << " names, " << windowCount() << " windows\n";
}

// The aggro window in target mode, a new game window of the size given and
// the HUD rebuilt in it; prints what came back. False without a window.
bool rebuildDemo(const Options& options)
{
    toggle_aggro_mode(1);
    if (!openWindow(options.rebuildWidth, options.rebuildHeight)) {
        std::cerr << "no game window at " << options.rebuildWidth << "x" << options.rebuildHeight << "\n";
        return false;
    }
    reset_hud();
    printBuilt("rebuild");
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel")) {
        if (panel->atRest == 0 && panel->direction == 1)
            std::cout << "bottom_panel sliding to (" << panel->fromX << "," << panel->fromY << ")\n";
        else
            std::cout << "bottom_panel " << (panel->visible ? "shown" : "hidden") << " at (" << panel->x << ","
                      << panel->y << ")\n";
    }
    if (auto* aggro = find_widget<CVClient::GuiWindowAggro>("aggro_window")) {
        const bool open = widgetRegistry->windowManager->isOpen(aggro->getWindowId());
        std::cout << "aggro_window " << (open ? "open" : "closed") << ", " << aggro->modeText << "\n";
    }
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain")) {
        const std::string log = captain->shownText();
        std::size_t lines = static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
        if (!log.empty() && log.back() != '\n')
            ++lines;
        std::cout << "captain " << lines << " lines\n";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << "usage: legacy_hud_demo [--size WxH] [--slide] [--rebuild-demo WxH] [--screenshot file.png]\n";
        return 2;
    }
    if (!openWindow(options.width, options.height)) {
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
    printBuilt("HUD");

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
    int status = 0;
    if (options.rebuildWidth > 0) {
        if (!rebuildDemo(options))
            status = 1;
        else if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"))
            for (int frame = 0; frame < 120 && panel->atRest == 0; ++frame)
                drawFrame(frameSeconds);
    }
    if (status == 0)
        drawFrame(frameSeconds);

    if (status == 0 && !options.screenshot.empty()) {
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
