#pragma once
// Polls a watched variable for the Watcher window; it grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiEvent;

class GuiFeatureWatchable : public GuiFeature {
public:
    explicit GuiFeatureWatchable(GuiWidget* owner) : GuiFeature(owner) {}

    void prepare(const float&) {}
};

} // namespace CVAClient
