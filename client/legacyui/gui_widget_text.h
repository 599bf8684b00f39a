#pragma once
// The text widgets of the older interface: one line of text (its own or a
// live string it points to) drawn in one of several modes; a block of text
// wrapped to a pixel width; a row of the skill list; and the invisible
// rectangle that carries a tooltip for a screen area without a widget.
//
// Text draw modes:
//  1            own text centred in the parent's width
//  3            *boundText, left-aligned
//  4            *boundText centred in the parent's width, in *boundColor
//  5            *boundText centred in the parent's width
//  6            own text in the small font, centred on x
//  2, 7, other  own text, left-aligned
// Every draw leaves h at 8; the modes 1, 2, 3, 7 (and unknown modes) set w to
// the drawn text's width, mode 4 to the parent's width.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

namespace CVClient {

class GuiWidgetText : public GuiWidget {
public:
    // 1: centred in the parent by character count, white, mode 7.
    GuiWidgetText(std::string text, GuiWidget* parent);
    // 2: a live text at (66, 104), mode 3.
    GuiWidgetText(const std::string* boundText, sf::Color color);
    // 3: at x 0, half-way down the parent; mode 1 with a parent, else 7.
    GuiWidgetText(int ignored, std::string text, GuiWidget* parent);
    // 4: in *color, mode 7.
    GuiWidgetText(int x, int y, std::string text, const sf::Color* color, GuiWidget* parent);
    // 5: a live text in a live colour, mode 4.
    GuiWidgetText(int x, int y, const std::string* boundText, const sf::Color* boundColor);
    // 6: a live text, mode 3.
    GuiWidgetText(int x, int y, const std::string* boundText, sf::Color color, GuiWidget* parent);
    // 7: mode 1 when centred, else 7.
    GuiWidgetText(int x, int y, std::string text, sf::Color color, bool centered, GuiWidget* parent);
    // 8: the small font at (x, 7), near-black, mode 6.
    struct SmallFont {};
    GuiWidgetText(SmallFont, int x, int ignored, std::string text, GuiWidget* parent);
    // 9: near-black, mode 7.
    GuiWidgetText(int x, int y, std::string text, GuiWidget* parent);
    // 10: with a second colour, mode 7, 0 x 0.
    GuiWidgetText(int x, int y, std::string text, sf::Color color, sf::Color varColor, GuiWidget* parent);
    // 11: the common left-aligned text, mode 7, 0 x 0.
    GuiWidgetText(int x, int y, std::string text, sf::Color color, GuiWidget* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    // The hover test only, also while hidden.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The width of the own text, else of the live text, else 0.
    int textWidth() const;
    // The widget keys, then "color", "text" (only with a text), "useBorder",
    // "varColor", "varText" (only with a varText).
    void loadProperties(Trellum::IniFile& ini, std::string section);

    std::string text;
    const std::string* boundText = nullptr;
    sf::Color color;
    // The shadow of the text drawing.
    bool useBorder = false;
    std::string varText;
    sf::Color varColor;
    const sf::Color* boundColor = nullptr;
    int drawMode = 7;

protected:
    // Base part of the labels: (x, y) in the parent, white, mode 7.
    GuiWidgetText(int x, int y, GuiWidget* parent, sf::Color color, int drawMode);
    int parentWidth() const;
};

// A block of text wrapped to a pixel width, drawn line by line 12 pixels
// apart (whatever its visibility).
class GuiWidgetTextLong : public GuiWidget {
public:
    GuiWidgetTextLong(int x, int y, int wrapWidth, sf::Color color, GuiWidget* parent, std::string text);

    void draw(float elapsed, int parentX, int parentY) override;
    // Nothing.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void wrapLines();
    void setText(std::string newText);
    std::string getText() const { return text; }

    int wrapWidth = 0;
    std::string text;
    std::vector<std::string> lines;
    sf::Color color;
};

// A row of the skill list: the name, the trained value and the current value
// with the bonus of the player's undamaged weapons of that skill; or a group
// header.
class GuiWidgetTextSkill : public GuiWidget {
public:
    // A header.
    GuiWidgetTextSkill(std::string name, GuiWidget* parent);
    GuiWidgetTextSkill(std::string name, const int* trained, const int* pots, GuiWidget* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    // The hover test only, also while hidden.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The bonus of the equipped weapons, in tenths.
    long long weaponBonus() const;

    std::string name;
    const int* trained = nullptr;
    const int* pots = nullptr;
    int header = 0;
};

// An invisible rectangle carrying a tooltip; the HUD makes one.
class GuiWidgetTooltipTarget : public GuiWidget {
public:
    GuiWidgetTooltipTarget();

    // While visible, the tooltip it holds.
    void draw(float elapsed, int parentX, int parentY) override;
    // While visible, the hover test.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
};

// The HUD's one tooltip target; null until the HUD made it.
inline GuiWidgetTooltipTarget* tooltipTarget = nullptr;
// Moves and sizes the one in tooltipTarget (nothing without one).
void placeTooltipTarget(int x, int y, int w, int h);

} // namespace CVClient
