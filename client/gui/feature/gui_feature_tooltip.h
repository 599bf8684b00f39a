#pragma once
// A tooltip box beside the mouse pointer. Its phases and drawing grow here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureTooltip : public GuiFeature {
public:
    explicit GuiFeatureTooltip(GuiWidget* owner) : GuiFeature(owner) {}

    void prepare(const float&) {}
    void update(const float&, GuiEvent&) {}
    void execute(const float&) {}
    // Draws the box while it is Current::tooltip.
    void draw(const float&) {}
};

} // namespace CVAClient
