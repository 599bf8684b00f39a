#pragma once
// A widget's colours: eight slots, one per theme colour (Active,
// Background, Default, Disabled, Foreground, Hover, Pressed, Selected).
// Each slot answers with the current theme colour while it follows the
// theme, else with its own colour; a slot whose own colour is transparent,
// and every slot of a disabled feature, answers Transparent. The current
// colour follows the owner's input state.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <SFML/Graphics/Color.hpp>

namespace CVAClient {

class GuiFeatureColorizable : public GuiFeature {
public:
    // A slot's own colour; whether it answers with the current theme colour
    // instead; whether each read first copies the theme colour into it.
    struct Slot {
        sf::Color colour;
        bool useTheme = true;
        bool refresh = false;
    };
    enum class Role { Active, Background, Default, Disabled, Foreground, Hover, Pressed, Selected };

    // The slots start with the current theme colours.
    explicit GuiFeatureColorizable(GuiWidget* owner);

    // --- One reader, writer and two flags per slot
    sf::Color getActive() const { return read(Role::Active); }
    sf::Color getBackground() const { return read(Role::Background); }
    sf::Color getDefault() const { return read(Role::Default); }
    sf::Color getDisabled() const { return read(Role::Disabled); }
    sf::Color getForeground() const { return read(Role::Foreground); }
    sf::Color getHover() const { return read(Role::Hover); }
    sf::Color getPressed() const { return read(Role::Pressed); }
    sf::Color getSelected() const { return read(Role::Selected); }
    void setActive(const sf::Color& colour) { slot(Role::Active).colour = colour; }
    void setBackground(const sf::Color& colour) { slot(Role::Background).colour = colour; }
    void setDefault(const sf::Color& colour) { slot(Role::Default).colour = colour; }
    void setDisabled(const sf::Color& colour) { slot(Role::Disabled).colour = colour; }
    void setForeground(const sf::Color& colour) { slot(Role::Foreground).colour = colour; }
    void setHover(const sf::Color& colour) { slot(Role::Hover).colour = colour; }
    void setPressed(const sf::Color& colour) { slot(Role::Pressed).colour = colour; }
    void setSelected(const sf::Color& colour) { slot(Role::Selected).colour = colour; }
    bool getBackgroundUseTheme() const { return slot(Role::Background).useTheme; }
    void setBackgroundUseTheme(const bool& value) { slot(Role::Background).useTheme = value; }
    bool getForegroundUseTheme() const { return slot(Role::Foreground).useTheme; }
    void setForegroundUseTheme(const bool& value) { slot(Role::Foreground).useTheme = value; }
    // Any slot by role.
    sf::Color read(Role role) const;
    Slot& slot(Role role);
    const Slot& slot(Role role) const;
    const Slot& backgroundSlot() const { return slot(Role::Background); }

    void setUseThemeAll(const bool& value);
    // Copies the current theme colours into the slots' own colours.
    void resetToTheme();
    void setStateColours(const bool& value) { stateColours_ = value; }
    bool getStateColours() const { return stateColours_; }

    // Normal reads Foreground, Hover Hover, Pressed Pressed, Focus Active,
    // Disabled Disabled; anything else Default.
    sf::Color get(const Input& state) const;
    // The colour to draw the owner with now: Transparent while disabled,
    // Default without owner, Disabled in a window neither active nor modal,
    // Foreground without state colours, else by the owner's input state.
    sf::Color getCurrent(const bool& focus, const bool& hover, const bool& press) const;

private:
    // Active, Background, Default, Disabled, Foreground, Hover, Pressed.
    mutable Slot slots_[7];
    double hue_ = 0.0;
    mutable Slot selected_;
    bool stateColours_ = true;
};

} // namespace CVAClient
