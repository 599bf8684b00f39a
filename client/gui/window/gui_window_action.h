#pragma once
// The base of the six action windows: the five action bars and their
// settings window. It adds the bar index a window stands for, the two refresh
// flags the network handlers raise (the windows rebuild in their own next
// execute), a rotating hue with a highlight flag, the blinking button, and
// the gate of the four frame phases: an action window does nothing at all
// unless the client is connected or the interface test environment runs.
//
// Class-wide: the keyboard modes with their names and texts, hotkey and
// tooltip texts, lookups in the player's action list, the icon strip, and
// the four key-label switches of the "actionbars" settings. The keyboard
// modes' names and the switches live with the configuration, which fills
// them; they are only read and written here. Main thread only.

#include "client/config/action_bar_keys.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

struct PlayerAction;

namespace CVAClient {

class AssetImage;
class GuiWindowActionBar;
class GuiWindowActionSettings;

class GuiWindowAction : public GuiWindow {
public:
    enum KeyboardMode : int {
        None = 0,
        Normal,
        Ctrl,
        Alt,
        Shift,
        CtrlAlt,
        CtrlShift,
        AltShift,
        CtrlAltShift,
    };
    static constexpr int barCount = 5;
    static constexpr int buttonCount = 10;

    explicit GuiWindowAction(const std::string& name);
    // Forgets the icon strip.
    ~GuiWindowAction() override;

    // Gated phases: nothing while a refresh is pending, nor without a
    // connection outside the test environment.
    void draw(const float& elapsed) override;
    // Then the hue turns 0.5 degrees.
    void execute(const float& elapsed) override;
    void prepare(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

    // Only 0..4 is taken.
    virtual void setBarIndex(const int& index);
    virtual int barIndex() const { return barIndex_; }
    int getBarIndex() const { return barIndex(); }

    bool isHighlighted() const { return highlighted_; }
    sf::Color getHueColor() const { return hueColor_; }
    int getBlinkButton() const { return blinkButton_; }
    bool getActionsChanged() const { return actionsChanged_; }
    bool getSkillsChanged() const { return skillsChanged_; }
    void setActionsChanged(const bool& value) { actionsChanged_ = value; }
    void setSkillsChanged(const bool& value) { skillsChanged_ = value; }
    // No refresh pending, and connected or under test.
    bool isRunning() const;

    // --- Class-wide --------------------------------------------------------------
    // The bar of that index; null outside 0..4 or before the root made it.
    static GuiWindowActionBar* bar(const int& index);
    static GuiWindowActionSettings* settingsWindow();

    // Marks the five bars for a skills refresh.
    static void updateSkills();
    // Marks the settings window for an action-list refresh; it passes the
    // refresh on to the bars once its lists are rebuilt.
    static void updateActions();

    // "None" ... "CtrlAltShift"; "None" for any other value.
    static std::string keyboardModeName(int mode) { return ActionBarKeys::keyboardModeName(mode); }
    // Exact and case-sensitive; None for any other text.
    static int keyboardModeFromName(const std::string& name);
    // "(No keyboard input)", "", "[Ctrl]" ...; "(Unknown)" outside 0..8.
    static std::string keyboardModeText(const int& mode);
    // "", "C", "A", "S", "CA", "CS", "AS", "CAS"; "" for None and outside.
    static std::string keyboardModePrefix(const int& mode);
    // Whether the held modifiers are exactly those of the mode; never for None.
    static bool keyboardModeMatches(const int& mode, const bool& control, const bool& alt, const bool& shift);
    // The display text, then " + " (modes 2..8) and "[key]" for modes 1..8.
    static std::string hotkeyText(const int& mode, const std::string& key);
    // hotkeyText with the digit 0..9, else "???".
    static std::string buttonHotkeyText(const int& mode, const int& number);
    // The digit-row digit of a button: 1..9 for 0..8, 0 for 9.
    static int buttonNumber(const int& index);
    // Whether another existing bar has that mode; false outside bars 0..4
    // and modes 1..8.
    static bool isKeyboardModeTaken(const int& barIndex, const int& mode);

    // The first record with that id; null when none.
    static PlayerAction* findActionById(const int& id);
    // The first record whose trimmed, lower-cased name equals the trimmed,
    // lower-cased name given; null when none.
    static PlayerAction* findActionByName(const std::string& name);
    // An action's name as shown: lower-cased, each word capitalised.
    static std::string actionDisplayName(const std::string& name);
    // The tooltip of a button: its hotkey line (mode 0..8, button 0..9),
    // then the action's name, skill, level, cost and description, or
    // "(empty)"; trimmed.
    static std::string actionTooltip(const int& mode, const int& index, const PlayerAction* action);
    // The icon strip "graphic_bufs_big", its sheet loaded; null when missing.
    static AssetImage* actionImage();

    // The key-label switches; each setter writes the setting too (saved with
    // the configuration).
    static inline bool& actionKeyBackground = ActionBarKeys::background;
    static inline bool& actionKeyColors = ActionBarKeys::colors;
    static inline bool& actionKeyDisplay = ActionBarKeys::display;
    static inline sf::Color& actionKeyColor = ActionBarKeys::color;
    static void setKeyDisplay(const bool& value);
    static void setKeyColors(const bool& value);
    static void setKeyColor(const sf::Color& value);
    static void setKeyBackground(const bool& value);
    static bool getKeyDisplay() { return actionKeyDisplay; }
    static bool getKeyColors() { return actionKeyColors; }
    static sf::Color getKeyColor() { return actionKeyColor; }
    static bool getKeyBackground() { return actionKeyBackground; }

    static bool isModeInRange(const int& mode) { return mode >= 0 && mode <= 8; }
    static bool isButtonInRange(const int& index) { return index >= 0 && index < buttonCount; }
    static bool isBarInRange(const int& index) { return index >= 0 && index < barCount; }
    static bool isLegacyCapable(const int& index) { return index >= 0 && index <= 2; }

protected:
    int barIndex_ = -1;
    bool highlighted_ = false;
    sf::Color hueColor_ = sf::Color::Transparent;
    int blinkButton_ = -1;
    bool actionsChanged_ = false;
    bool skillsChanged_ = false;

private:
    static inline AssetImage* iconStrip_ = nullptr;
};

} // namespace CVAClient
