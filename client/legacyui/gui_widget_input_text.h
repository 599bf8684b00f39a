#pragma once
// The one-line text fields of the older interface.
//
// Stand-in: only what the containers need of them (the type ids and the
// keyboard flag that decides which field gets a key); typing, drawing and
// the value checks come with the text input widgets.

#include "client/legacyui/gui_widget.h"

class SpriteSheet;

namespace CVClient {

class GuiWidgetInputText : public GuiWidget {
public:
    // Size width + 8 by 16; owner is kept and not used.
    GuiWidgetInputText(void* owner, SpriteSheet* sheet, int x, int y, int width, bool numberLock,
                       GuiWidget* parent);

    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    SpriteSheet* sheet = nullptr;
    std::string text;
    // The field has the keyboard.
    bool active = false;
    void* owner = nullptr;
    bool numberLock = false;
};

// Set while a text field of the older interface has the keyboard; the game
// screen then leaves the keys to the field. The fields set and clear it.
inline bool inputTextHasKeyboard = false;

// The same field showing stars.
class GuiWidgetInputPassword : public GuiWidgetInputText {
public:
    GuiWidgetInputPassword(void* owner, SpriteSheet* sheet, int x, int y, int width, bool numberLock,
                           GuiWidget* parent);
};

} // namespace CVClient
