/*
 * Numbers features as they are constructed and decides when one may act.
 */
#include "client/gui/feature/gui_feature.h"

#include "client/gui/widget/gui_widget.h"

namespace CVAClient {

// Post-increment: the first feature gets id 0, the next 1.
GuiFeature::GuiFeature(GuiWidget* owner) : enabled_(false), id_(nextFeatureId_++), owner_(owner) {}

GuiFeature::~GuiFeature() { owner_ = nullptr; }

bool GuiFeature::canAct() const
{
    // The null test must stay ahead of the owner calls.
    return enabled_ && owner_ != nullptr && owner_->isEnabled() && owner_->isVisible();
}

} // namespace CVAClient
