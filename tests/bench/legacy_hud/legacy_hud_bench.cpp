// The older HUD: one rebuild (build_hud and the registry's destruction) beside
// creating and deleting as many bare widgets in one container (the
// allocation floor), headless; and one frame of the built tree at 1280 x 1024
// (update and draw, the bottom panel out and the Captain's Log open on 500
// lines) beside an empty frame, with draw calls per frame as a counter. The
// frames are drawn as the frame driver draws them: BM_HudFrame and
// BM_EmptyFrame straight onto the window's back buffer (clear, the HUD's
// sprites joined in runs, display), the ...ThroughScene pair into the scene
// texture that is then copied onto the window, as while a post-processing
// pass is due. The frames need a display: run the program under
// xvfb-run -a; without one they are skipped.

#include "bench/bench_window.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/db.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_stack.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/quest_window.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// The HUD's update and draw, the sprites joined as in the frame driver.
void hudFrame()
{
    static CVClient::GuiMouseState mouse;
    mouse.x = 500;
    mouse.y = 300;
    GuiWidgetContainer* root = widgetRegistry->root;
    root->update(1.0f / 60.0f, &mouse, 0, 0);
    DrawBatch batch;
    root->draw(1.0f / 60.0f, 0, 0);
}

void BM_HudFrame(benchmark::State& state) { runFrames(state, FramePath::Window, hudFrame); }
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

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

} // namespace
