/*
 * Shows running figures of the client, such as frame rate, draw calls and network traffic, as a
 * grid of small graphs. build() makes the graphs once from a table that ties each to the address
 * of a variable, and execute() samples them while the window is visible. Figures that come from
 * function calls have no address to watch, so refreshCopies() stores them in members, and it has
 * to run before the graphs are sampled.
 */
#include "client/gui/window/gui_window_performance.h"

#include "client/audio/audio.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/stretch/render_target.h"
#include "client/stretch/vudavir_evod.h"

#include <algorithm>

namespace CVAClient {

GuiWindowPerformance::GuiWindowPerformance(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowPerformance;
    // Room for the twelve diagrams that build() adds, so the vector doesn't have to grow.
    diagrams_.reserve(16);
}

// Drops the plain pointers only; no diagram is deleted here.
GuiWindowPerformance::~GuiWindowPerformance() { diagrams_.clear(); }

// Sets the look shared by all diagrams. build() overrides some of it per row afterwards, so this
// has to be called first.
void GuiWindowPerformance::styleDiagram(GuiWidgetDiagram* diagram)
{
    if (diagram == nullptr)
        return;
    GuiFeatureColorizable* colours = diagram->getColorizable();
    colours->setDisabled(colours->getForeground());
    colours->setDisabledUseTheme(false);
    diagram->setTooltipEnabled(true);
    diagram->setFillAlpha(91);
    diagram->setLines(true);
    diagram->setAutoRange(false);
    diagram->setTextEnabled(true);
    // The window does the sampling itself, through sample() in execute().
    diagram->setAutoUpdate(false);
    diagram->setSampleUnchanged(true);
    diagram->setSize(100, 100);
}

void GuiWindowPerformance::refreshCopies()
{
    // Clamped before the cast, since a counter of -1 would otherwise become 4294967295 and flatten
    // the graph.
    networkIn_ = static_cast<unsigned int>(std::max(0, network_segments_counter()));
    networkOut_ = static_cast<unsigned int>(std::max(0, network_packages_counter()));
    audioInstances_ = Audio::getInstanceCount();
}

void GuiWindowPerformance::build()
{
    // A second call would create every diagram again and list it twice.
    if (built_)
        return;
    setTitle("Performance");
    setCloseButtonVisible(true);
    activateOnShow_ = true;
    const bool testEnvironment = Settings::client::testEnvironment.get() == "gui";
    // Needed before the table is used, because each diagram takes its first sample while it is
    // being built.
    refreshCopies();

    // One row per diagram: the binding is a function so each keeps its type.
    struct Row {
        const char* suffix;
        const char* title;
        // A lambda without captures converts to this plain function pointer, which is why the
        // window is passed in as an argument.
        void (*bind)(GuiWidgetDiagram*, GuiWindowPerformance*);
        bool onChange;
        bool autoRange;
        // Zero leaves the diagram's own averaging as it is.
        std::int32_t averageTime;
        bool lines;
    };
    const Row rows[] = {
        {"FPS", "FPS", [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<float>(0.0f, &framesPerSecond, 65.0f, "%1.2f"); },
         true, testEnvironment, 100, true},
        {"deltaTime", "DeltaTime",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<float>(0.0f, &deltaTime, 0.1f, "%1.6fs"); }, true,
         testEnvironment, 100, true},
        {"drawCalls", "DrawCalls",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<int>(0, &lastDrawCalls, 5000, "%d"); }, false, true,
         0, true},
        {"drawCalls", "Shaders",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<int>(0, &lastEffectPasses, 8, "%d"); }, false, true,
         0, true},
        {"particleDraws", "Particles",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<int>(0, &lastParticlesDrawn, 8, "%d"); }, false,
         true, 0, true},
        {"particleSystemDraws", "ParticleSys",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<int>(0, &lastSystemsDrawn, 8, "%d"); }, false, true,
         0, true},
        {"networkLatency", "NetLat",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) { d->watch<double>(0.0, &latency, 500.0, "%1.0lfms"); }, true,
         testEnvironment, 0, true},
        {"networkInPackage", "NetInPkg",
         [](GuiWidgetDiagram* d, GuiWindowPerformance* w) { d->watch<unsigned int>(0u, &w->networkIn_, 100u, "%u"); },
         false, false, 1000, false},
        {"networkOutPackage", "NetOutPkg",
         [](GuiWidgetDiagram* d, GuiWindowPerformance* w) { d->watch<unsigned int>(0u, &w->networkOut_, 10u, "%u"); },
         false, false, 250, false},
        {"audioInstancesNow", "AudioInst",
         [](GuiWidgetDiagram* d, GuiWindowPerformance* w) {
             d->watch<unsigned int>(0u, &w->audioInstances_, 32u, "%u");
         },
         false, true, 0, true},
        {"gui2CountAll", "GUI2",
         [](GuiWidgetDiagram* d, GuiWindowPerformance*) {
             d->watch<unsigned long long>(0ull, &Gui::countAll, 5000ull, "%llu");
         },
         false, false, 0, false},
    };

    GuiWidgetDiagram* previous = nullptr;
    // Fills rows of three: index 0 goes to the corner, 1 and 2 to the right of the previous
    // diagram, and 3 starts a new row below it.
    const auto place = [&previous](GuiWidgetDiagram* diagram, std::size_t index) {
        if (previous == nullptr)
            diagram->setPosition(2, 2);
        else if (index % 3 != 0)
            diagram->setPosition(previous->getRight() + 3, previous->getY());
        else
            diagram->setPosition(2, previous->getBottom() + 3);
        previous = diagram;
    };
    std::size_t index = 0;
    for (const Row& row : rows) {
        auto* diagram = create<GuiWidgetDiagram>(std::string("performance_") + row.suffix);
        styleDiagram(diagram);
        if (row.averageTime > 0)
            diagram->setAverageTime(row.averageTime);
        diagram->setLines(row.lines);
        diagram->setAutoRange(row.autoRange);
        // Has to come before sample(), which needs a variable to read.
        row.bind(diagram, this);
        if (row.onChange)
            diagram->setSampleUnchanged(false);
        diagram->setTitle(row.title);
        place(diagram, index++);
        diagrams_.push_back(diagram);
        diagram->sample(true);
    }
    // The twelfth cell stays empty.
    auto* empty = create<GuiWidgetDiagram>("performance_?");
    // It gets the common look but no variable. Its index is 11, and 11 % 3 is 2, so it completes
    // the fourth row.
    styleDiagram(empty);
    place(empty, index);
    diagrams_.push_back(empty);

    // The last cell is the bottom right corner of the grid. With cells of 100 and gaps of 3 it
    // ends at 308 and 411, which gives a window of 310 by 430.
    resize(previous->getRight() + 2, previous->getBottom() + 19, true);
    setBuilt(true);
    updatePosition();
}

void GuiWindowPerformance::execute(const float& elapsed)
{
    if (!built_ || !isEnabled() || !isVisible())
        return;
    GuiProfiler::count(GuiProfiler::Phase::Execute);
    // Comes before the sampling loop, so the graphs show this frame's counters and not those of
    // the last one.
    refreshCopies();
    GuiWindow::execute(elapsed);
    for (GuiWidgetDiagram* diagram : diagrams_)
        diagram->sample(false);
}

} // namespace CVAClient
