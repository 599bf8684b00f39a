#pragma once
// Decides when a widget has been clicked. The phases grow here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureClickable : public GuiFeature {
public:
    explicit GuiFeatureClickable(GuiWidget* owner) : GuiFeature(owner) {}

    void updateKeyboard(const float&, GuiEvent&) {}
    void updateMouse(const float&, GuiEvent&) {}
    void execute(const float&) {}
};

} // namespace CVAClient
