#pragma once
// The one-line text fields of the older interface, and the same field
// showing stars. A field takes the keyboard when clicked, gets typed
// characters through its container's event rule, hands the keyboard on with
// Tab, and may be limited to digits within a value range enforced when it
// loses the keyboard.
//
// The keyboard: the field that was activated last holds it. The game screen
// leaves the keys alone while hasKeyboard() is true, which holds only while
// the holder and every widget above it are visible: a window closed under a
// typing player gives the keys back at once, and they return to the field
// when the window shows again. Deactivation and deletion release the
// keyboard only when this field holds it.
// Two faults of one plain flag that any field set and cleared: a field
// left active in a window that closed without a click (the server's close,
// a key) kept every game key dead; and a field deactivated after another
// had taken the keyboard (a click from one field to the next, the old one
// updated last) cleared the new one's flag, so the game screen's keys
// fired on every letter the player typed into it.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <string>

class SpriteSheet;

namespace CVClient {

using InputChangeCallback = void (*)(std::string text);

class GuiWidgetInputText : public GuiWidget {
public:
    // Size width + 8 by 16; owner is kept and not used.
    GuiWidgetInputText(void* owner, SpriteSheet* sheet, int x, int y, int width, bool numberLock,
                       GuiWidget* parent);
    // Releases the keyboard when this field holds it.
    ~GuiWidgetInputText() override;

    void draw(float elapsed, int parentX, int parentY) override;
    // Typed characters, Backspace, Enter, Escape and Tab while active.
    void handleEvent(sf::Event event) override;
    // The hover test (also while hidden); a press inside activates, a press
    // outside or on the edge deactivates and commits. The press is left for
    // others.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // A field of the older interface has the keyboard.
    static bool hasKeyboard();
    // The field holding the keyboard, visible or not; null for none.
    static GuiWidgetInputText* keyboardHolder();
    // Called with every key press and typed character the game screen
    // sees: true for the Return character that follows the Return key press
    // that ended a field's input. That character is the field's too, and
    // the game screen opens no chat line with it.
    static bool isEndingReturn(const sf::Event& event);

    // Takes the keyboard, as a press inside does; gives it back when held.
    void takeKeyboard() { activate(); }
    void releaseKeyboard() { deactivate(); }

    void setText(std::string newText);
    // "0" for an empty number field.
    std::string getText() const;
    int getInt() const;
    void setInt(int n);
    void setOnChange(InputChangeCallback callback) { onChange = callback; }
    void setMinValue(int n) { minValue = n; }
    int getMinValue() const { return minValue; }
    void setMaxValue(int n) { maxValue = n; }
    int getMaxValue() const { return maxValue; }
    void setMaxLength40() { maxLength = 40; }
    void setPreviousField(GuiWidgetInputText* field) { previousField = field; }
    void setNextField(GuiWidgetInputText* field) { nextField = field; }
    void setNeighbours(GuiWidgetInputText* previous, GuiWidgetInputText* next)
    {
        previousField = previous;
        nextField = next;
    }
    // The widget keys, then "input", "maxValue", "minValue", "numberLock".
    void loadProperties(Trellum::IniFile& ini, std::string section);
    // When visible, inactive and number-locked: "" becomes "0", the value is
    // held to maxValue, else to minValue, a text too wide loses its last
    // character, and onChange runs.
    void commit();

    SpriteSheet* sheet = nullptr;
    std::string text;
    // The field has the keyboard.
    bool active = false;
    bool caretVisible = false;
    int blinkCounter = 0;
    InputChangeCallback onChange = nullptr;
    void* owner = nullptr;
    bool numberLock = false;
    int minValue = 0;
    int maxValue = 0;
    // -1: unlimited.
    int maxLength = -1;
    GuiWidgetInputText* previousField = nullptr;
    GuiWidgetInputText* nextField = nullptr;

protected:
    // The text as drawn.
    virtual std::string shownText() const { return text; }
    void activate();
    void deactivate();
    void changed();
};

// The same field showing one star per character.
class GuiWidgetInputPassword : public GuiWidgetInputText {
public:
    GuiWidgetInputPassword(void* owner, SpriteSheet* sheet, int x, int y, int width, bool numberLock,
                           GuiWidget* parent);

protected:
    std::string shownText() const override { return std::string(text.size(), '*'); }
};

} // namespace CVClient
