#pragma once
// A framed group with a caption. The frame and caption are drawn even while
// the group is hidden; its children follow the container's rule.

#include "client/legacyui/gui_widget_container.h"

#include <string>

namespace CVClient {

class GuiWidgetContainerFieldset : public GuiWidgetContainer {
public:
    GuiWidgetContainerFieldset(int x, int y, int w, int h, std::string name, GuiWidgetContainer* parent);

    // The grey outline, the caption box and the green caption, then the
    // children.
    void draw(float elapsed, int parentX, int parentY) override;
    // The tooltip hover test (also while hidden), then the container's update.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The widget's keys, then "name".
    void loadProperties(Trellum::IniFile& ini, std::string section);

    // The caption.
    std::string name;
};

} // namespace CVClient
