#pragma once
// The profiler window: the on-screen face of GuiProfiler. Seven stacked
// panels show the widgets that are Current::active, focus and hover, the
// call counts of the frame per phase, the profiler's last five log
// entries, the client's and the machine's processor and memory use, and a
// one-line status row. A click on a panel's title opens or closes it. While
// the window inspects a widget it gives that widget's empty event callbacks
// loggers, so clicks, selections and drags on it reach the profiler's log.
//
// Nothing is measured here: everything is read from GuiProfiler, and only
// while GUI profiling is on. A widget under inspection is only compared by
// its address, never read through again. Main thread only.

#include "client/gui/window/gui_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetLabel;
class GuiWidgetPanel;
class GuiWidgetProgressBar;

class GuiWindowProfiler : public GuiWindow {
public:
    enum PanelIndex { Active = 0, Calls, Focus, Hover, Log, Process, PanelCount };

    explicit GuiWindowProfiler(const std::string& name);
    ~GuiWindowProfiler() override;

    void build() override;
    // The base drawing, then, while profiling is on, the open panels and
    // the status row.
    void draw(const float& elapsed) override;

    // Places the panels by their open flags and sizes the window 700 wide.
    void layoutPanels();
    // A title label's click: flips its panel (the status row is ignored).
    static void togglePanel(GuiWidget* label, GuiEvent& event);
    // Gives the widget's empty callbacks loggers; set ones stay.
    static void hookWidget(GuiWidget* widget);

    bool isExpanded(const PanelIndex& index) const { return panels_[index].expanded; }
    GuiWidgetPanel* getPanel(const PanelIndex& index) const { return panels_[index].panel; }
    GuiWidgetLabel* getPanelTitle(const PanelIndex& index) const { return panels_[index].title; }
    GuiWidgetPanel* getStatsPanel() const { return statsPanel_; }
    GuiWidgetLabel* getStatsTitle() const { return statsTitle_; }
    // Name, Count, Features and Path of Active, Focus or Hover.
    GuiWidgetLabel* getInspectLabelForTesting(const PanelIndex& index, const int& row) const;
    // Feature calls 0..3, widget calls 4..7 (phases Prepare .. Draw).
    GuiWidgetLabel* getCallsLabel(const int& index) const { return calls_[static_cast<std::size_t>(index)]; }
    GuiWidgetLabel* getLogLine(const int& line) const { return logLines_[static_cast<std::size_t>(line - 1)]; }
    GuiWidgetLabel* getProcessLabel(const int& row) const { return process_[static_cast<std::size_t>(row)]; }
    GuiWidgetProgressBar* getProcessBar(const int& bar) const { return bars_[static_cast<std::size_t>(bar)]; }
    // deltaTime, drawCalls, FPS, shaderCalls, State.
    GuiWidgetLabel* getStatsLabel(const int& index) const { return stats_[static_cast<std::size_t>(index)]; }

private:
    struct Panel {
        GuiWidgetPanel* panel = nullptr;
        GuiWidgetLabel* title = nullptr;
        int expandedHeight = 3;
        int collapsedHeight = 0;
        bool expanded = false;
    };
    struct Inspection {
        const GuiWidget* last = nullptr;
        std::array<GuiWidgetLabel*, 4> values{};
    };

    Panel makePanel(const std::string& name, const std::string& titleName);
    GuiWidgetLabel* makeRowLabel(GuiWidget* parent, const std::string& name, const std::string& caption);
    void buildInspection(const PanelIndex& index, const std::string& prefix);
    void inspect(Inspection& slot, const PanelIndex& index, GuiWidget* current);
    void showCalls();
    void showLog();
    void showProcess();
    void showStats();

    std::array<Panel, PanelCount> panels_{};
    std::array<Inspection, PanelCount> inspections_{};
    std::array<GuiWidgetLabel*, 8> calls_{};
    std::array<GuiWidgetLabel*, 2> callsTitles_{};
    std::vector<GuiWidgetLabel*> logLines_;
    std::array<GuiWidgetLabel*, 9> process_{};
    std::array<GuiWidgetProgressBar*, 6> bars_{};
    GuiWidgetPanel* statsPanel_ = nullptr;
    GuiWidgetLabel* statsTitle_ = nullptr;
    std::array<GuiWidgetLabel*, 5> stats_{};
};

} // namespace CVAClient
