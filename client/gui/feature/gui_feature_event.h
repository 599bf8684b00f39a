#pragma once
// A widget's reactions to the application events; its callbacks grow here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureEvent : public GuiFeature {
public:
    explicit GuiFeatureEvent(GuiWidget* owner) : GuiFeature(owner) {}
};

} // namespace CVAClient
