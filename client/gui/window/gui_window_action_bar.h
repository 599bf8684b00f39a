#pragma once
// One of the five action bars: a small frameless window with ten action
// buttons in a row or a column, a settings button and a drag handle. The
// game server keeps which action sits on which button: it sends the ids
// (setActionsFromServer, setActionFromServer) and receives every change the
// player makes. A click casts the button's action through the chat, a right
// click asks about it, Shift with a right click empties it; the digit keys
// with the bar's keyboard mode cast too. The bar's look and hotkeys are the
// settings of its group "actionbar.<index>". Bars 0..2 may sit at fixed
// places in the older HUD's bottom panel (the legacy display).
//
// Per button, in its storage: key 0 the index, key 1 usable, key 2 the key
// label. Main thread only.

#include "client/gui/window/gui_window_action.h"

#include "client/gui/gui_clock.h"

#include <SFML/Graphics/Rect.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class RenderTarget;
}

namespace CVClient {
class GuiWidgetAction;
}

class SpriteSheet;

namespace CVAClient {

class GuiWidgetButton;

class GuiWindowActionBar : public GuiWindowAction {
public:
    enum Orientation : int { Horizontal = 0, Vertical = 1 };

    explicit GuiWindowActionBar(const std::string& name);
    ~GuiWindowActionBar() override;

    void build() override;
    void show() override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;
    // Takes 0..4, then lays the bar out again without resizing.
    void setBarIndex(const int& index) override;

    // Applies the bar's stored settings; run by the loader after build.
    void loadConfiguration();
    // Places the buttons; full also sizes and moves the bar.
    void updateLayout(const bool& full);

    // --- Settings; each writes its setting back once the bar is configured.
    void setCompact(const bool& value);
    bool isCompact() const { return compact_; }
    // Refused when another bar has the mode.
    void setKeyboardMode(const int& mode);
    int getKeyboardMode() const { return keyboardMode_; }
    // Refused on for bars 3 and 4.
    void setLegacy(const bool& value);
    bool isLegacy() const { return legacy_; }
    void setLocked(const bool& value);
    bool isLocked() const { return locked_; }
    void setOrientation(const int& value);
    int getOrientation() const { return orientation_; }
    void setUsage(const bool& value);
    // Enabled and visible.
    bool isShown() const { return isEnabled() && isVisible(); }

    // --- Assignments
    // Prints and, in the game, tells the server; nothing for an unchanged id.
    void assignAction(const int& index, int id);
    void assignAll(int id);
    // Ten zeros, the migration allowed again, every button refreshed.
    void reset();
    // Only exactly ten ids; negative ones leave their button.
    void setActionsFromServer(const std::vector<int>& ids);
    void setActionFromServer(const int& index, const int& id);
    const std::array<int, 10>& getActionIds() const { return actionIds_; }
    int getActionId(const int& index) const { return isButtonInRange(index) ? actionIds_[index] : 0; }

    // --- Refresh
    void updateActionAll();
    void updateSkillAll();
    void updateAction(const int& index);
    void updateSkill(const int& index);
    void setUsable(const int& index, const bool& usable);
    bool isUsable(const int& index);

    // --- Actions
    void castAction(const int& index);
    void askAction(const int& index);
    // Assigns the action carried from the older HUD's lists; whether it did.
    bool assignCarried(const int& index);
    // Whether a press at the point (interface pixels) reaches something the
    // bar draws that answers it: a slot holding an action, any slot while an
    // action is carried to the bars, the settings button or the drag handle
    // of an unlocked bar.
    bool answersPressAt(int x, int y) const;

    // --- Looks
    void setKeysShown(const bool& value);
    bool areKeysShown() const { return keysShown_; }
    void setKeysForced(const bool& value);
    bool areKeysForced() const { return keysForced_; }
    void setHighlight(const bool& value);
    void setBlink(const int& index);
    // The fixed place of a legacy bar in the older HUD's bottom panel.
    void placeLegacy();
    // At the end of every action refresh: once after each reset, and only
    // while the client is in the game with no disconnect or reconnect under
    // way, bars 0 to 2 with ten empty buttons take the launcher character's
    // old local slots ("action00".."action29"), each assignment sent to the
    // server; the older HUD's slot names of the bar are emptied then. A
    // refresh out of the game changes nothing and leaves the migration to
    // the next one in the game.
    void migrateLocalConfiguration();

    GuiWidgetButton* getButton(const int& index) const
    {
        return isButtonInRange(index) ? buttons_[static_cast<std::size_t>(index)] : nullptr;
    }
    GuiWidgetButton* getSettingsButton() const { return settingsButton_; }
    // The key label of a button ("" when none).
    std::string getKeyLabel(const int& index);
    sf::IntRect getDragArea() const { return dragArea_; }

    // The action row chosen in the older interface's lists (not owned), or
    // null; the older rows set it when clicked.
    void setChosenActionRow(CVClient::GuiWidgetAction* row) { chosenActionRow_ = row; }
    CVClient::GuiWidgetAction* getChosenActionRow() const { return chosenActionRow_; }

    // The bar's default place in percent of the interface.
    static float defaultX(const int& index);
    static float defaultY(const int& index);

    // Callbacks.
    static void onActionButton(GuiWidgetButton* button, GuiEvent& event);
    static void onActionButtonRight(GuiWidgetButton* button, GuiEvent& event);
    static void onSettingsButton(GuiWidgetButton* button, GuiEvent& event);
    static void onConnectionLost(GuiWidget* widget);

    // The painters of the drag handles and the settings button's gear:
    // cleared to transparent, drawn in opaque white.
    static void paintDragAreaHorizontal(sf::RenderTarget& target);
    static void paintDragAreaVertical(sf::RenderTarget& target);
    static void paintButtonSettings(sf::RenderTarget& target);
    // Installs the three with the asset loader; before it loads.
    static void installPainters();

private:
    static GuiWindowActionBar* fromWidget(GuiWidget* widget);
    void handleHotkey(GuiEvent& event);
    // A slot's look while its key is down, and its own look again.
    void showKeyDown(int index);
    void showKeyUp(int index);
    void blinkStep();
    void hoverActivation();
    void drawLabels();
    // The migration itself: the launcher character's slots of this bar.
    void migrateSlots();
    int buttonSize() const { return legacy_ ? 30 : 32; }

    std::array<int, 10> actionIds_{};
    GuiWidgetButton* settingsButton_ = nullptr;
    std::array<GuiWidgetButton*, 10> buttons_{};
    bool compact_ = false;
    sf::IntRect dragArea_;
    SpriteSheet* handleHorizontal_ = nullptr;
    SpriteSheet* handleVertical_ = nullptr;
    GuiClock blinkClock_;
    bool blinkPhase_ = false;
    CVClient::GuiWidgetAction* chosenActionRow_ = nullptr;
    int keyboardMode_ = None;
    bool keysShown_ = false;
    bool legacy_ = false;
    bool locked_ = false;
    bool migrated_ = false;
    int orientation_ = Horizontal;
    bool keysForced_ = false;
    // The slots drawn pressed by their key, until its release.
    std::array<bool, 10> keyDown_{};
};

} // namespace CVAClient
