#pragma once
// A widget's colours: one slot per theme colour. This holds the Background
// slot that the window transparency sets; the other slots and the colour by
// input state grow here.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Color.hpp>

namespace CVAClient {

class GuiFeatureColorizable : public GuiFeature {
public:
    // A slot's own colour, and whether it answers with the current theme
    // colour instead.
    struct Slot {
        sf::Color colour;
        bool useTheme = true;
        bool refresh = false;
    };

    // The slots start with the current theme colours.
    explicit GuiFeatureColorizable(GuiWidget* owner);

    // The colour to draw the background with: the theme's while the slot
    // follows the theme, else the slot's own.
    sf::Color getBackground() const;
    // Stores the slot's own colour; the flags stay.
    void setBackground(const sf::Color& colour) { background_.colour = colour; }
    bool getBackgroundUseTheme() const { return background_.useTheme; }
    void setBackgroundUseTheme(const bool& value) { background_.useTheme = value; }
    const Slot& backgroundSlot() const { return background_; }

private:
    Slot background_;
};

} // namespace CVAClient
