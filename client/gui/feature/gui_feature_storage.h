#pragma once
// Typed values stored on a widget; the one polymorphic feature. It grows here.

#include "client/gui/feature/gui_feature.h"

namespace CVAClient {

class GuiFeatureStorage : public GuiFeature {
public:
    explicit GuiFeatureStorage(GuiWidget* owner) : GuiFeature(owner) {}
    virtual ~GuiFeatureStorage() = default;
};

} // namespace CVAClient
