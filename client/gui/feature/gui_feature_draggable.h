#pragma once
// Drags a widget with the mouse. The phases grow here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureDraggable : public GuiFeature {
public:
    explicit GuiFeatureDraggable(GuiWidget* owner) : GuiFeature(owner) {}

    void prepare(const float&) {}
    void update(const float&, GuiEvent&) {}
    void execute(const float&) {}
};

} // namespace CVAClient
