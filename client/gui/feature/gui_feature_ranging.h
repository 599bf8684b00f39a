#pragma once
// A value with a minimum and a maximum; it grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureRanging : public GuiFeature {
public:
    explicit GuiFeatureRanging(GuiWidget* owner) : GuiFeature(owner) {}
};

} // namespace CVAClient
