#include "client/gui/feature/gui_feature_colorizable.h"

#include "client/gui/gui.h"

namespace CVAClient {

GuiFeatureColorizable::GuiFeatureColorizable(GuiWidget* owner) : GuiFeature(owner)
{
    background_.colour = Gui::theme.background;
}

sf::Color GuiFeatureColorizable::getBackground() const
{
    return background_.useTheme ? Gui::theme.background : background_.colour;
}

} // namespace CVAClient
