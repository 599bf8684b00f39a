#include "client/gui/feature/gui_feature_colorizable.h"

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

namespace CVAClient {
namespace {

sf::Color themeColour(GuiFeatureColorizable::Role role)
{
    using Role = GuiFeatureColorizable::Role;
    switch (role) {
    case Role::Active: return Gui::theme.active;
    case Role::Background: return Gui::theme.background;
    case Role::Default: return Gui::theme.defaultColor;
    case Role::Disabled: return Gui::theme.disabled;
    case Role::Foreground: return Gui::theme.foreground;
    case Role::Hover: return Gui::theme.hover;
    case Role::Pressed: return Gui::theme.pressed;
    case Role::Selected: return Gui::theme.selected;
    }
    return sf::Color::Transparent;
}

} // namespace

GuiFeatureColorizable::GuiFeatureColorizable(GuiWidget* owner) : GuiFeature(owner) { resetToTheme(); }

GuiFeatureColorizable::Slot& GuiFeatureColorizable::slot(Role role)
{
    return role == Role::Selected ? selected_ : slots_[static_cast<int>(role)];
}

const GuiFeatureColorizable::Slot& GuiFeatureColorizable::slot(Role role) const
{
    return role == Role::Selected ? selected_ : slots_[static_cast<int>(role)];
}

sf::Color GuiFeatureColorizable::read(Role role) const
{
    Slot& s = const_cast<Slot&>(slot(role));
    if (s.refresh)
        s.colour = themeColour(role);
    if (!enabled_ || s.colour.a == 0)
        return sf::Color::Transparent;
    return s.useTheme ? themeColour(role) : s.colour;
}

void GuiFeatureColorizable::setUseThemeAll(const bool& value)
{
    for (Slot& s : slots_)
        s.useTheme = value;
    selected_.useTheme = value;
}

void GuiFeatureColorizable::resetToTheme()
{
    for (int role = 0; role <= static_cast<int>(Role::Selected); ++role)
        slot(static_cast<Role>(role)).colour = themeColour(static_cast<Role>(role));
}

sf::Color GuiFeatureColorizable::get(const Input& state) const
{
    switch (state) {
    case Input::Normal: return read(Role::Foreground);
    case Input::Hover: return read(Role::Hover);
    case Input::Pressed: return read(Role::Pressed);
    case Input::Focus: return read(Role::Active);
    case Input::Disabled: return read(Role::Disabled);
    }
    return read(Role::Default);
}

sf::Color GuiFeatureColorizable::getCurrent(const bool& focus, const bool& hover, const bool& press) const
{
    if (!enabled_)
        return sf::Color::Transparent;
    if (owner_ == nullptr)
        return read(Role::Default);
    if (owner_->getWindow() != nullptr && !GuiWindow::isActiveOrModal(owner_->getWindow()))
        return read(Role::Disabled);
    if (!stateColours_)
        return read(Role::Foreground);
    return get(owner_->getInputState(focus, hover, press));
}

} // namespace CVAClient
