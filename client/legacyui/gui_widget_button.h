#pragma once
// The clickable elements of the older interface: icon buttons, framed text
// buttons, coloured list rows, a bound-value image and an image with caption
// (one class, the draw mode chosen by the constructor); the check box; and
// the button group that lines buttons up.
//
// Mode  look                                              hit-box width
//  0    icon: frame + state of the sheet                  sheet frame size
//  1    framed text button sized to the caption           caption width + 16
//  2    framed text button of a given width               width + 16
//  3    text line (list row, link)                        fixedWidth, else the shown text's width
//  4    small text line                                   as constructed
//  5    75 x 75 image shown while *boundValue is not 0    sheet frame size
//  6    tinted image with caption and hover highlight     sheet frame size
//
// A click fires on the press or the release (client.guiOnButtonRelease) over
// the button, consumes the mouse code, and calls the callback last: a
// callback may delete the button.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

class SpriteSheet;

namespace CVClient {

using ButtonCallback = void (*)(int value);
using ButtonTextCallback = void (*)(std::string text);
using ToggleCallback = void (*)(bool selected);

class GuiWidgetButton : public GuiWidget {
public:
    struct Icon {};
    struct Text {};
    struct Label {};
    struct InfoRow {};
    struct CommandRow {};
    struct ShopRow {};
    struct SelectionRow {};
    struct GroupLabel {};

    // Mode 0, 16 x 16.
    GuiWidgetButton(Icon, SpriteSheet* sheet, int x, int y, int frame, ButtonCallback onClick, int value);
    // Mode 1, caption width + 16 by 16.
    GuiWidgetButton(Text, SpriteSheet* sheet, int x, int y, std::string caption, ButtonCallback onClick, int value);
    // Mode 2, width + 16 by height, on the "graphic_frame_small" sheet.
    GuiWidgetButton(int x, int y, int width, int height, std::string caption, ButtonCallback onClick, int value,
                    GuiWidgetContainer* parent);
    // Mode 2 on a given sheet.
    GuiWidgetButton(SpriteSheet* sheet, int x, int y, int width, int height, std::string caption,
                    ButtonCallback onClick, int value, GuiWidgetContainer* parent);
    // Mode 6, the sheet's frame size both ways.
    GuiWidgetButton(SpriteSheet* sheet, int x, int y, std::string caption, sf::Color textColor, sf::Color imageColor,
                    int frame, ButtonCallback onClick, int value, GuiWidgetContainer* parent);
    // Mode 5, 16 x 16.
    GuiWidgetButton(SpriteSheet* sheet, int x, int y, int* boundValue, int frame, ButtonCallback onClick, int value,
                    GuiWidgetContainer* parent);
    // Mode 3, 0 x 10, no callback.
    GuiWidgetButton(Label, int x, int y, std::string caption, sf::Color textColor, GuiWidgetContainer* parent);
    // Mode 3 at (8, y + 4), 300 x 10, calling info_row_clicked.
    GuiWidgetButton(InfoRow, int y, std::string* boundText, sf::Color textColor, int value);
    // Mode 3 at (-2, y + 4), 0 x 10, calling option_button_clicked with a
    // copy of *argument.
    GuiWidgetButton(CommandRow, int y, std::string* boundText, sf::Color textColor, std::string* argument);
    // Mode 3 at (50, y), 0 x 10, no callback.
    GuiWidgetButton(ShopRow, int y, std::string* boundText, sf::Color textColor);
    // Mode 3 at (0, y), 0 x 10.
    GuiWidgetButton(SelectionRow, int y, std::string* boundText, sf::Color textColor, ButtonCallback onClick,
                    int value, GuiWidgetContainer* parent);
    // Mode 4, 21 x 12, fixedWidth 5, value 1, calling group_button_clicked.
    GuiWidgetButton(GroupLabel, int x, int y, std::string* boundText, sf::Color textColor);

    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The caption, else the bound text, else "".
    std::string getText() const;
    // Also sets value 0.
    void setOnClick(ButtonCallback callback);
    bool isPressed() const { return state == 2; }
    // The widget keys, then "color", "hold", "imageColor", "num", "sticky",
    // "text" (only with a caption) and "width".
    void loadProperties(Trellum::IniFile& ini, std::string section);

    int mode = 0;
    int frame = 0;
    bool sticky = false;
    // While pressed, the click fires at every draw.
    bool hold = false;
    // 0 normal, 1 hovered, 2 pressed.
    int state = 0;
    std::string caption;
    // Owned elsewhere; the list-row modes show it instead of the caption.
    std::string* boundText = nullptr;
    SpriteSheet* sheet = nullptr;
    int fixedWidth = 0;
    int value = 0;
    // Owned elsewhere; mode 5 shows only while it points to non-zero.
    int* boundValue = nullptr;
    sf::Color textColor = sf::Color(0, 0, 0, 255);
    ButtonCallback onClick = nullptr;
    ButtonTextCallback onClickText = nullptr;
    std::string* onClickTextArgument = nullptr;
    sf::Color imageColor = sf::Color(0, 0, 0, 255);

protected:
    GuiWidgetButton(int x, int y, GuiWidgetContainer* parent, int mode, int w, int h);
    // Calls the click callback; nothing of the button may be used after it.
    void fire();
    // The draw at the absolute position, without the hold callback.
    void drawAt(int ax, int ay);
};

// A button in the label form with a 9 x 9 check box before its caption.
class GuiWidgetCheckbox : public GuiWidgetButton {
public:
    // At (100, 154).
    GuiWidgetCheckbox(std::string caption, sf::Color textColor, GuiWidgetContainer* parent);
    GuiWidgetCheckbox(int x, int y, std::string caption, sf::Color textColor, ToggleCallback onToggle,
                      GuiWidgetContainer* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    // The button update; then, while pressed, the box flips (every update).
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setSelected(bool on) { selected = on; }
    bool isSelected() const { return selected; }
    // The button's keys, then "selected".
    void loadProperties(Trellum::IniFile& ini, std::string section);

    bool selected = false;
    ToggleCallback onToggle = nullptr;
};

// A row of buttons. Draws and updates its children whatever its own
// visibility.
class GuiWidgetButtonGroup : public GuiWidgetContainer {
public:
    GuiWidgetButtonGroup(int x, int y, GuiWidgetContainer* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Appends the button (owned; a button owned already is a fatal error and
    // is not added) and adds its width to totalWidth. The button's parent
    // stays unset.
    void addButton(GuiWidgetButton* button);
    // The same, with the tooltip text and both delays 50.
    void addButtonWithTooltip(GuiWidgetButton* button, std::string text);

    // Used by the selection.
    int reservedGroup = 0;
    int totalWidth = 0;

protected:
    bool adoptButton(GuiWidgetButton* button);
};

// The HUD's callbacks of the list rows and the group labels, defined by the
// HUD and the windows that own those rows (info_row_clicked by the
// information list, gui_window_info.cpp).
void option_button_clicked(std::string text);
void info_row_clicked(int value);
void group_button_clicked(int value);

} // namespace CVClient
