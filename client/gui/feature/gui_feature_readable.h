#pragma once
// Readable text with links. The phase grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureReadable : public GuiFeature {
public:
    explicit GuiFeatureReadable(GuiWidget* owner) : GuiFeature(owner) {}

    void update(const float&, GuiEvent&) {}
};

} // namespace CVAClient
