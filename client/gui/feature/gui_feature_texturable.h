#pragma once
// The picture of a widget; it grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureTexturable : public GuiFeature {
public:
    explicit GuiFeatureTexturable(GuiWidget* owner) : GuiFeature(owner) {}
};

} // namespace CVAClient
