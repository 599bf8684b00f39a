#pragma once
// The action bar settings window "actionSettings": one tab per bar with the
// bar's options (shown, drag lock, legacy display, compact, orientation,
// keyboard mode), two reset buttons and the assignment of actions to the
// bar's buttons (pick a button, then an action); below the tabs the four
// key-label switches, Save and Reset positions. While it is open every bar
// shows its key labels, the bar of the selected tab turns through the hue
// and its selected button blinks.
//
// It also keeps the five action lists in step with the player's action
// list: updateActions marks it, and its next execute rebuilds the lists and
// passes the refresh on to the bars. Storage keys: 1 the bar on the title
// buttons, boxes, lists and reset buttons; 2 the selected button on a button
// list; 0 the action id on button and action items (0 empty), 2 the button
// on button items; 0 the mode on hotkey items. Main thread only.

#include "client/gui/window/gui_window_action.h"

#include <array>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetCheckBox;
class GuiWidgetImage;
class GuiWidgetListBox;
class GuiWidgetPickerColor;
class GuiWidgetTabControl;

class GuiWindowActionSettings : public GuiWindowAction {
public:
    explicit GuiWindowActionSettings(const std::string& name);
    ~GuiWindowActionSettings() override;

    void build() override;
    // Opens the window on its current bar (0 when none); never closes it.
    void show() override;
    // Also ends the bars' key forcing, highlight and blinking.
    void hide() override;
    void execute(const float& elapsed) override;

    // Shows the window when hidden and points it at the bar (0..4).
    virtual void openSettings(const int& bar);
    // The five action lists rebuilt from the player's action list, then the
    // bars marked for an action refresh.
    void updateActionAll();
    // The lists emptied, the button items zeroed, the window hidden.
    void reset();
    void refreshTab();
    void updatePreview(const int& button, const int& id);
    void updateOptionStates();

    // Every bar's setKeysForced; the one bar highlighted, the others not.
    static void setKeysForcedAll(const bool& value);
    static void highlightBar(const int& bar, const bool& value);

    // The action list's order: plain actions (type 3), manoeuvres (2, 5),
    // psionic actions (1, 4), each stable-sorted by name byte-wise; other
    // types left out.
    static std::vector<const PlayerAction*> sortedActions();
    // "Act: ", "Man: ", "Psi: "; "" for another type.
    static std::string actionPrefix(const int& type);
    static sf::Color actionColor(const int& type);

    GuiWidgetTabControl* getTabs() const { return tabs_; }
    GuiWidgetListBox* getActionList(const int& bar) const { return pick(actionLists_, bar); }
    GuiWidgetListBox* getButtonList(const int& bar) const { return pick(buttonLists_, bar); }
    GuiWidgetListBox* getHotkeyList(const int& bar) const { return pick(hotkeyLists_, bar); }
    GuiWidgetCheckBox* getUsageBox(const int& bar) const { return pick(usageBoxes_, bar); }
    GuiWidgetCheckBox* getLockedBox(const int& bar) const { return pick(lockedBoxes_, bar); }
    GuiWidgetCheckBox* getLegacyBox(const int& bar) const { return pick(legacyBoxes_, bar); }
    GuiWidgetCheckBox* getCompactBox(const int& bar) const { return pick(compactBoxes_, bar); }
    GuiWidgetCheckBox* getOrientationBox(const int& bar) const { return pick(orientationBoxes_, bar); }
    GuiWidgetImage* getPreview(const int& bar) const { return pick(previews_, bar); }
    static int getPendingBar() { return pendingBar_; }

    // Callbacks.
    static void onTabSelect(GuiWidgetButton* button, GuiEvent& event);
    static void onUsageBox(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onLockedBox(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onLegacyBox(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onCompactBox(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onOrientationBox(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onHotkeySelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onButtonSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onActionSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onResetActions(GuiWidgetButton* button, GuiEvent& event);
    static void onResetPosition(GuiWidgetButton* button, GuiEvent& event);
    static void onResetPositions(GuiWidgetButton* button, GuiEvent& event);
    static void onSave(GuiWidgetButton* button, GuiEvent& event);
    static void onClose(GuiWidgetButton* button, GuiEvent& event);
    static void onKeyDisplay(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onKeyColors(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onKeyColor(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onKeyBackground(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onConnectionLost(GuiWidget* widget);

private:
    template <typename T>
    static T* pick(const std::array<T*, 5>& widgets, const int& bar)
    {
        return isBarInRange(bar) ? widgets[static_cast<std::size_t>(bar)] : nullptr;
    }
    static GuiWindowActionSettings* fromWidget(GuiWidget* widget);
    // The bar of a widget's storage key 1, when it exists.
    static GuiWindowActionBar* barOf(GuiWidget* widget);
    void buildTab(const int& bar);

    // "btnClose" under the key row; the title's close button is the base's.
    GuiWidgetButton* closeRowButton_ = nullptr;
    GuiWidgetButton* resetPositionsButton_ = nullptr;
    GuiWidgetButton* saveButton_ = nullptr;
    std::array<GuiWidgetCheckBox*, 5> compactBoxes_{};
    std::array<GuiWidgetCheckBox*, 5> legacyBoxes_{};
    std::array<GuiWidgetCheckBox*, 5> lockedBoxes_{};
    std::array<GuiWidgetCheckBox*, 5> orientationBoxes_{};
    std::array<GuiWidgetCheckBox*, 5> usageBoxes_{};
    std::function<void(GuiWidgetButton*, GuiEvent&)> tabSelect_;
    std::array<GuiWidgetImage*, 5> previews_{};
    std::array<GuiWidgetListBox*, 5> actionLists_{};
    std::array<GuiWidgetListBox*, 5> buttonLists_{};
    std::array<GuiWidgetListBox*, 5> hotkeyLists_{};
    GuiWidgetTabControl* tabs_ = nullptr;

    static inline int pendingBar_ = 0;
};

} // namespace CVAClient
