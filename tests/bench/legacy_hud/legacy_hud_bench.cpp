// The older HUD: one rebuild (build_hud and the registry's destruction) beside
// creating and deleting as many bare widgets in one container (the
// allocation floor), headless; and one frame of the built tree at 1280 x 1024
// (update and draw, the bottom panel out and the Captain's Log open on 500
// lines) beside an empty frame, with draw calls per frame as a counter. The
// frames are drawn as the frame driver draws them: BM_HudFrame and
// BM_EmptyFrame straight onto the window's back buffer (clear, the HUD's
// panels from their cached pictures, the rest with sprites joined in runs,
// display), the ...ThroughScene pair into the scene texture that is then
// copied onto the window, as the frame driver brings the world there.
// BM_HudFrameUncached draws every panel as it is, as before the pictures. Then one frame of the immediate-mode panels (the navigation,
// attack and selected-ship arrows, 20 group arrows, the Captain's Log
// indicator after a new entry, the three mode buttons and 200 status bars)
// beside the same sprites put into one vertex array, drawn in one call. The
// frames need a display: run the program under xvfb-run -a; without one they
// are skipped.

#include "bench/bench_window.h"
#include "client/world/game_core.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_stack.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_layers.h"
#include "client/legacyui/hud_panels.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/shared_controls.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/layer_cache.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "support/canvas_recorder.h"
#include "support/graphics/generated_images.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidget;
using CVClient::GuiWidgetContainer;

// The data folder has no "GUI" folder, so the progress dialogs write nothing.
void useEmptyDataFolder()
{
    static testsupport::TempFolder data;
    setWorkingDirectories(data.path(), data.path());
}

// Every widget of the tree below the widget, the widget included.
std::size_t countWidgets(const GuiWidget* widget)
{
    if (widget == nullptr)
        return 0;
    std::size_t count = 1;
    if (auto* container = dynamic_cast<const GuiWidgetContainer*>(widget))
        for (const GuiWidget* child : container->childList)
            count += countWidgets(child);
    if (auto* stack = dynamic_cast<const CVClient::GuiWidgetStack*>(widget))
        for (const GuiWidget* child : stack->children)
            count += countWidgets(child);
    if (auto* manager = dynamic_cast<const CVClient::GuiWindowManager*>(widget)) {
        for (const auto& entry : manager->hiddenWindows)
            count += countWidgets(entry.second);
        for (const auto& entry : manager->openWindows)
            count += countWidgets(entry.second);
    }
    return count;
}

std::size_t builtWidgetCount()
{
    static const std::size_t count = [] {
        testsupport::BareHudSheets sheets;
        useEmptyDataFolder();
        build_hud();
        const std::size_t widgets = countWidgets(widgetRegistry->root);
        delete widgetRegistry;
        widgetRegistry = nullptr;
        return widgets;
    }();
    return count;
}

void BM_HudRebuild(benchmark::State& state)
{
    init_game_variables();
    const std::size_t widgets = builtWidgetCount();
    testsupport::BareHudSheets sheets;
    useEmptyDataFolder();
    for (auto _ : state) {
        build_hud();
        delete widgetRegistry;
        widgetRegistry = nullptr;
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_HudRebuild)->Unit(benchmark::kMicrosecond);

// A widget that draws and updates nothing.
class BareWidget : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
    void draw(float, int, int) override {}
    void update(float, CVClient::GuiMouseState*, int, int) override {}
};

void BM_BareWidgetsFloor(benchmark::State& state)
{
    const std::size_t widgets = builtWidgetCount();
    for (auto _ : state) {
        GuiWidgetContainer container(0, 0);
        for (std::size_t i = 0; i < widgets; ++i)
            container.addChild(new BareWidget(0, 0, &container));
        for (GuiWidget*& child : container.childList) {
            delete child;
            child = nullptr;
        }
        container.childList.clear();
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_BareWidgetsFloor)->Unit(benchmark::kMicrosecond);

// The window, the generated sheets and the built HUD with the panel out and
// the Captain's Log open on 500 lines, made once; null without a display.
GuiWidgetContainer* builtHud()
{
    static bool tried = false;
    if (tried)
        return widgetRegistry != nullptr ? widgetRegistry->root : nullptr;
    tried = true;
    if (!benchsupport::openBenchWindow())
        return nullptr;
    init_game_variables();
    useEmptyDataFolder();
    // Kept to the end of the process, with the tree that uses them.
    new testsupport::GeneratedHudSheets();
    build_hud();
    std::string log;
    for (int line = 1; line <= 500; ++line)
        log += "[12:00:00] Log entry " + std::to_string(line) + " of the voyage.\n";
    captainsLog = log;
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain")) {
        captain->wrapLines();
        captain->open();
    }
    drawToWindow = false;
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel")) {
        panel->toggle();
        for (int frame = 0; frame < 120 && panel->atRest == 0; ++frame)
            widgetRegistry->root->draw(1.0f / 60.0f, 0, 0);
    }
    return widgetRegistry->root;
}

enum class FramePath { Window, Scene };

template <typename Frame>
void runFrames(benchmark::State& state, FramePath path, Frame frame)
{
    if (!builtHud()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    if (path == FramePath::Window)
        benchsupport::runWindowFrames(state, "drawCalls", frame);
    else
        benchsupport::runSceneFrames(state, "drawCalls", true, frame);
}

// The HUD's update and draw as in the frame driver: the sprites joined, the
// panels that did not change drawn from their pictures.
void hudFrame()
{
    static CVClient::GuiMouseState mouse;
    mouse.x = 500;
    mouse.y = 300;
    GuiWidgetContainer* root = widgetRegistry->root;
    root->update(1.0f / 60.0f, &mouse, 0, 0);
    DrawBatch batch;
    draw_interface_layers(1.0f / 60.0f);
}

// The same with every panel drawn as it is, as before the pictures.
void hudFrameUncached()
{
    layerCachingOn = false;
    hudFrame();
    layerCachingOn = true;
}

void BM_HudFrame(benchmark::State& state) { runFrames(state, FramePath::Window, hudFrame); }
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrameUncached(benchmark::State& state) { runFrames(state, FramePath::Window, hudFrameUncached); }
BENCHMARK(BM_HudFrameUncached)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state)
{
    runFrames(state, FramePath::Window, [] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrameThroughScene(benchmark::State& state) { runFrames(state, FramePath::Scene, hudFrame); }
BENCHMARK(BM_HudFrameThroughScene)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameThroughScene(benchmark::State& state)
{
    runFrames(state, FramePath::Scene, [] {});
}
BENCHMARK(BM_EmptyFrameThroughScene)->Unit(benchmark::kMicrosecond);

// --- The immediate-mode panels ----------------------------------------------------------

// The world state of one busy frame: a navigation point, an attack target
// and a selected ship far away, 20 group members far away, a new log entry
// in the white half of the cycle, connected with a ship.
void setUpPanelWorld()
{
    static bool done = false;
    static SpriteSheet pointer;
    if (done)
        return;
    done = true;
    pointer.loadFromImage(testsupport::makePlainImage(16, 16, sf::Color::White));
    graphic_pointer = &pointer;
    GameScreen::playerScreenX = 480;
    GameScreen::playerScreenY = 320;
    GameScreen::playerAreaHeight = 768;
    GameScreen::paddedWidth = 1024 + 128;
    GameScreen::paddedHeight = 768 + 128;
    Ship& own = ships[playerSlot];
    own.gid = 5;
    own.x = own.y = 1000;
    own.px = own.py = 32000.0f;
    ships[2].gid = 40;
    ships[2].px = 32800.0f;
    ships[2].py = 31000.0f;
    ships[3].gid = 41;
    ships[3].px = 31000.0f;
    ships[3].py = 32900.0f;
    target_id = 40;
    attack_target_id = 41;
    navigation_x = 1200;
    navigation_y = 900;
    group_flag = 1;
    for (std::size_t place = 0; place < groupSize; ++place) {
        group_member_id[place] = 100 + static_cast<std::int32_t>(place);
        group_member_x[place] = 1000 + 20 * static_cast<std::int32_t>(place) - 200;
        group_member_y[place] = 1000 + (place % 2 == 0 ? 40 : -40);
    }
    captain_log_notice = 12;
    blinkPhase = 6;
    connection_state = 1;
    out_of_world = 0;
}

void drawPanels()
{
    draw_nav_point_arrow();
    draw_attack_target_arrow();
    draw_selected_ship_arrow();
    draw_group_arrows();
    draw_log_indicator();
    draw_pvp_button(512);
    draw_instance_reset_button(512 + 80);
    draw_hardcore_button(512 - 80);
    for (int bar = 0; bar < 200; ++bar)
        draw_status_bar(40 + (bar % 20) * 48, 60 + (bar / 20) * 60, 10 + bar % 50, 60);
}

void BM_PanelsFrame(benchmark::State& state)
{
    if (!builtHud()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    setUpPanelWorld();
    benchsupport::runSceneFrames(state, "drawCalls", true, drawPanels);
}
BENCHMARK(BM_PanelsFrame)->Unit(benchmark::kMicrosecond);

// The reference: one quad per sprite the panels drew (texts as one quad
// each, lines as thin quads), in one vertex array on one texture.
void BM_PanelsOneVertexArray(benchmark::State& state)
{
    if (!builtHud()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    setUpPanelWorld();
    std::vector<CanvasCall> calls;
    {
        testsupport::CanvasRecorder recorder;
        drawPanels();
        calls = recorder.calls;
    }
    sf::VertexArray quads(sf::Quads);
    for (const CanvasCall& call : calls) {
        float w = 16.0f;
        float h = 16.0f;
        if (call.what == "stretched") {
            w = static_cast<float>(call.w);
            h = static_cast<float>(call.h);
        } else if (call.what == "textCentered") {
            w = 8.0f * static_cast<float>(call.text.size());
            h = 8.0f;
        } else if (call.what == "line" || call.what == "box") {
            w = static_cast<float>(std::max(1, call.w - call.x));
            h = 1.0f;
        }
        const sf::Vector2f at(static_cast<float>(call.x), static_cast<float>(call.y));
        quads.append(sf::Vertex(at, call.colour, {0.0f, 0.0f}));
        quads.append(sf::Vertex(at + sf::Vector2f(w, 0.0f), call.colour, {16.0f, 0.0f}));
        quads.append(sf::Vertex(at + sf::Vector2f(w, h), call.colour, {16.0f, 4.0f}));
        quads.append(sf::Vertex(at + sf::Vector2f(0.0f, h), call.colour, {0.0f, 4.0f}));
    }
    const sf::Texture* texture = graphic_bar != nullptr && !graphic_bar->pages.empty() ? graphic_bar->pages[0].get()
                                                                                         : nullptr;
    state.counters["sprites"] = static_cast<double>(calls.size());
    benchsupport::runSceneFrames(state, "drawCalls", true,
                                 [&] { Canvas::vertices(quads, texture, sf::Transform::Identity); });
}
BENCHMARK(BM_PanelsOneVertexArray)->Unit(benchmark::kMicrosecond);

} // namespace
