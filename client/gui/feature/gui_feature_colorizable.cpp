/*
 * Works out the colour a widget is drawn with. getCurrent chooses from the owner's window and
 * input state, get maps an input state to a slot, and read turns the slot into a colour.
 * Gui::theme is looked up at each call, so a slot that follows the theme shows a changed theme at
 * its next read, without resetToTheme.
 */
#include "client/gui/feature/gui_feature_colorizable.h"

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"
#include "trellum/colour.h"

namespace CVAClient {
namespace {

const sf::Color transparent(0, 0, 0, 0);

sf::Color toSf(const Trellum::Color& colour) { return sf::Color(colour.red, colour.green, colour.blue, colour.alpha); }

} // namespace

GuiFeatureColorizable::GuiFeatureColorizable(GuiWidget* owner) : GuiFeature(owner) { resetToTheme(); }

sf::Color GuiFeatureColorizable::themeColour(SlotIndex slot)
{
    const GuiThemeColors& theme = Gui::theme;
    switch (slot) {
    case Active: return theme.active;
    case Background: return theme.background;
    case Default: return theme.defaultColor;
    case Disabled: return theme.disabled;
    case Foreground: return theme.foreground;
    case Hover: return theme.hover;
    case Pressed: return theme.pressed;
    case Selected: return theme.selected;
    }
    return transparent;
}

sf::Color GuiFeatureColorizable::read(SlotIndex index)
{
    Slot& slot = slots_[index];
    // Comes before the alpha test, so a refreshing slot is judged by the alpha of the current
    // theme colour, and a colour set by hand is overwritten.
    if (slot.refresh)
        slot.colour = themeColour(index);
    if (!enabled_ || slot.colour.a == 0)
        return transparent;
    return slot.useTheme ? themeColour(index) : slot.colour;
}

void GuiFeatureColorizable::setUseThemeAll(const bool& value)
{
    for (Slot& slot : slots_)
        slot.useTheme = value;
}

void GuiFeatureColorizable::resetToTheme()
{
    // The cast relies on SlotIndex numbering the array's entries from 0 without gaps.
    for (std::size_t index = 0; index < slots_.size(); ++index)
        slots_[index].colour = themeColour(static_cast<SlotIndex>(index));
}

sf::Color GuiFeatureColorizable::get(const Input& state)
{
    switch (state) {
    case Input::Normal: return read(Foreground);
    case Input::Hover: return read(Hover);
    case Input::Pressed: return read(Pressed);
    case Input::Focus: return read(Active);
    case Input::Disabled: return read(Disabled);
    }
    return read(Default);
}

sf::Color GuiFeatureColorizable::getCurrent(const bool& focus, const bool& hover, const bool& press)
{
    if (!enabled_)
        return transparent;
    if (owner_ == nullptr)
        return read(Default);
    // Tested before stateColours_, so a widget without state colours still shows Disabled in an
    // inactive window. An owner without a window skips this test.
    if (owner_->getWindow() != nullptr && !GuiWindow::isActiveOrModal(owner_->getWindow()))
        return read(Disabled);
    if (!stateColours_)
        return read(Foreground);
    return get(owner_->getInputState(focus, hover, press));
}

sf::Color GuiFeatureColorizable::cycleHue(const double& step)
{
    hue_ += step;
    // The excess is dropped, not carried over: 355 plus 10 gives 0, not 5, while exactly 360
    // stays.
    if (hue_ > 360.0)
        hue_ = 0.0;
    const Trellum::ColorRGB rgb = Trellum::hsvToRgb(hue_, 1.0, 100.0);
    return sf::Color(rgb.red, rgb.green, rgb.blue, 255);
}

sf::Color GuiFeatureColorizable::fromTextForTesting(const std::string& text) { return toSf(Trellum::Color(text)); }

sf::Color GuiFeatureColorizable::fromRgbaWordForTesting(const std::uint32_t& word)
{
    return word == 0 ? transparent : toSf(Trellum::Color(word));
}

sf::Color GuiFeatureColorizable::fromRgbNumberForTesting(const std::int32_t& number) { return toSf(Trellum::Color(number)); }

std::string GuiFeatureColorizable::toText(const sf::Color& colour, const std::uint32_t& notation)
{
    return Trellum::Color(colour.r, colour.g, colour.b, colour.a).toString(notation);
}

} // namespace CVAClient
