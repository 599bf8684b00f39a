#pragma once
// A widget's busy state while it processes; it grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureProcessable : public GuiFeature {
public:
    explicit GuiFeatureProcessable(GuiWidget* owner) : GuiFeature(owner) {}
};

} // namespace CVAClient
