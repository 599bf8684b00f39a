#pragma once
// The frame-rate overlay: the frames per second as a whole number in a
// colour that runs through all hues (0.1 degree per frame), with the
// frame-rate history as a diagram in the number's tooltip. The number is
// the diagram's average: the mean of the frame rates sampled in the last
// completed 100 ms; "?" before the first frame.
// Main thread only.

#include "client/gui/window/gui_window.h"

namespace CVAClient {

class GuiWidgetDiagram;
class GuiWidgetLabel;

class GuiWindowFPS : public GuiWindow {
public:
    explicit GuiWindowFPS(const std::string& name);
    ~GuiWindowFPS() override;

    void build() override;
    // The base execute, one unforced sample, the number and the next hue.
    void execute(const float& elapsed) override;

    GuiWidgetDiagram* getDiagram() const { return dgrFPS; }
    GuiWidgetLabel* getLabel() const { return lblFPS; }

private:
    GuiWidgetDiagram* dgrFPS = nullptr;
    GuiWidgetLabel* lblFPS = nullptr;
};

} // namespace CVAClient
