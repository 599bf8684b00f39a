#pragma once
// A widget's colours: eight slots, one per theme colour (Active, Background,
// Default, Disabled, Foreground, Hover, Pressed, Selected), and the colour
// to draw the widget with now, from its input state and whether its window
// is active. Each slot follows the current theme unless told otherwise, and
// can copy the theme colour into its own at every read. Also the hue cycle
// of animated colours and the colour conversions the widgets use.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace CVAClient {

class GuiFeatureColorizable : public GuiFeature {
public:
    // A slot's own colour, and whether it answers with the current theme
    // colour instead, or copies the theme colour at every read.
    struct Slot {
        sf::Color colour;
        bool useTheme = true;
        bool refresh = false;
    };
    enum SlotIndex : std::size_t { Active = 0, Background, Default, Disabled, Foreground, Hover, Pressed, Selected };

    // The slots start with the current theme colours.
    explicit GuiFeatureColorizable(GuiWidget* owner);
    ~GuiFeatureColorizable() { owner_ = nullptr; }

    // A slot read: Transparent while the feature is disabled or the slot's
    // own colour has alpha 0 (even while it follows the theme); then the
    // theme colour or the own colour.
    sf::Color read(SlotIndex slot);
    Slot& slot(SlotIndex slot) { return slots_[slot]; }
    const Slot& backgroundSlot() const { return slots_[Background]; }

#define CVA_COLORIZABLE_SLOT(Name)                                                                                      \
    sf::Color get##Name() { return read(Name); }                                                                        \
    void set##Name(const sf::Color& colour) { slots_[Name].colour = colour; }                                          \
    bool get##Name##UseTheme() const { return slots_[Name].useTheme; }                                                 \
    void set##Name##UseTheme(const bool& value) { slots_[Name].useTheme = value; }                                     \
    bool get##Name##Refresh() const { return slots_[Name].refresh; }                                                   \
    void set##Name##Refresh(const bool& value) { slots_[Name].refresh = value; }
    CVA_COLORIZABLE_SLOT(Active)
    CVA_COLORIZABLE_SLOT(Background)
    CVA_COLORIZABLE_SLOT(Default)
    CVA_COLORIZABLE_SLOT(Disabled)
    CVA_COLORIZABLE_SLOT(Foreground)
    CVA_COLORIZABLE_SLOT(Hover)
    CVA_COLORIZABLE_SLOT(Pressed)
    CVA_COLORIZABLE_SLOT(Selected)
#undef CVA_COLORIZABLE_SLOT

    void setUseThemeAll(const bool& value);
    // The Normal (foreground) and Disabled slots together: one colour for
    // both, and whether both follow the theme.
    void setNormalAndDisabled(const sf::Color& colour)
    {
        setForeground(colour);
        setDisabled(colour);
    }
    void setNormalAndDisabledUseTheme(const bool& value)
    {
        setForegroundUseTheme(value);
        setDisabledUseTheme(value);
    }
    // The current theme colours into the slots' own colours; flags stay.
    void resetToTheme();
    void setStateColours(const bool& value) { stateColours_ = value; }
    bool getStateColours() const { return stateColours_; }

    // Normal reads Foreground, Hover Hover, Pressed Pressed, Focus Active,
    // Disabled Disabled, anything else Default.
    sf::Color get(const Input& state);
    // Transparent while disabled; Default without owner; Disabled when the
    // owner's window is neither active nor modal; Foreground without state
    // colours; else the colour of the owner's input state.
    sf::Color getCurrent(const bool& focus, const bool& hover, const bool& press);
    // Hue plus step (0 once above 360), at full saturation and value.
    sf::Color cycleHue(const double& step);
    double getHue() const { return hue_; }
    // Where the next cycle step starts from.
    void setHue(const double& hue) { hue_ = hue; }

    // Colour conversions: any notation of the foundation's colours; a packed
    // word red..alpha (0 gives transparent black); an RGB number, opaque.
    static sf::Color fromTextForTesting(const std::string& text);
    static sf::Color fromRgbaWordForTesting(const std::uint32_t& word);
    static sf::Color fromRgbNumberForTesting(const std::int32_t& number);
    static std::string toText(const sf::Color& colour, const std::uint32_t& notation);

private:
    static sf::Color themeColour(SlotIndex slot);

    std::array<Slot, 8> slots_;
    double hue_ = 0.0;
    bool stateColours_ = true;
};

} // namespace CVAClient
