#pragma once
// The main menu: the small modal menu that Escape opens, a column of seven
// buttons (Continue, Discord, Item editor, Options, About, Help, Quit) with
// the game's title above it and the client's version below it. Each button
// first hides the menu, then runs the action the loader installed in its
// slot. Without one, Continue only closes the menu, Quit opens the quit
// window, and the others warn "Button not assigned!". While the menu is the
// active or modal window, the released keys A, C, Escape, I, O and Q act
// as its buttons. It cannot be dragged.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;

class GuiWindowMenuMain : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuMain(const std::string& name);
    ~GuiWindowMenuMain() override;

    // Once: the seven 200 x 16 buttons at x 2 from y 2, 19 pixels apart, the
    // menu sized 204 x 134 around them and centred, then the header and
    // footer labels (disabled, empty). No title strip; activates on show.
    void build() override;
    // Handled events are left alone, and everything while the menu is
    // disabled through its chain. The release of a shortcut key acts at
    // once while the menu is modal or active, and is handled.
    void update(const float& elapsed, GuiEvent& event) override;
    // The keyboard shortcuts of a release the menu's keys recorded.
    void execute(const float& elapsed) override;

    // The slots, by the name of their button: "btnContinue", "btnDiscord",
    // "btnEditorItem", "btnOptions", "btnAbout", "btnHelp" and "btnQuit";
    // also "onQuickReference", which has no button of its own. The setters
    // without a window act on the interface's menu (Gui::MenuMain).
    void setOnContinue(Slot slot) { setSlot("btnContinue", std::move(slot)); }
    void setOnQuit(Slot slot) { setSlot("btnQuit", std::move(slot)); }
    static void setOnAbout(Slot slot) { setOnMenu("btnAbout", std::move(slot)); }
    static void setOnDiscord(Slot slot) { setOnMenu("btnDiscord", std::move(slot)); }
    static void setOnEditorItem(Slot slot) { setOnMenu("btnEditorItem", std::move(slot)); }
    static void setOnHelp(Slot slot) { setOnMenu("btnHelp", std::move(slot)); }
    static void setOnOptions(Slot slot) { setOnMenu("btnOptions", std::move(slot)); }

    // Title above the menu and version below it, each centred on the menu;
    // nothing before the build. The getters give "" before it.
    void setHeader(const std::string& text);
    void setHeaderFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setFooterText(const std::string& text);
    void setFooter(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getHeaderForTesting() const;
    std::string getFooterForTesting() const;

    // The button handlers: hide the menu, take the focus from the button,
    // then run the slot (or the default above).
    void doContinue(GuiWidgetButton* button, GuiEvent& event);
    void doDiscord(GuiWidgetButton* button, GuiEvent& event);
    void doEditorItem(GuiWidgetButton* button, GuiEvent& event);
    void doOptions(GuiWidgetButton* button, GuiEvent& event);
    void doAbout(GuiWidgetButton* button, GuiEvent& event);
    void doHelp(GuiWidgetButton* button, GuiEvent& event);
    void doQuit(GuiWidgetButton* button, GuiEvent& event);

    // Null until the build.
    GuiWidgetButton* getButton(const std::string& name) const;
    GuiWidgetLabel* getHeaderLabel() const { return lblHeader_; }
    GuiWidgetLabel* getFooterLabel() const { return lblFooter_; }

private:
    // What a button does when its slot is empty.
    enum class Missing { Nothing, QuitWindow, Warn };

    static void setOnMenu(const std::string& slotName, Slot slot);
    // The shortcut of a key release, run at once; false when the event is
    // none of them or the menu does not hold the keys.
    bool takeShortcutRelease(GuiEvent& event);
    void run(GuiWidgetButton* button, GuiEvent& event, const char* slotName, Missing missing);
    // A label centred on the menu at that height.
    void place(GuiWidgetLabel* label, const std::string& text, std::int32_t y);

    GuiWidgetButton* btnAbout_ = nullptr;
    GuiWidgetButton* btnContinue_ = nullptr;
    GuiWidgetButton* btnDiscord_ = nullptr;
    GuiWidgetButton* btnEditorItem_ = nullptr;
    GuiWidgetButton* btnHelp_ = nullptr;
    GuiWidgetButton* btnOptions_ = nullptr;
    GuiWidgetButton* btnQuit_ = nullptr;
    GuiWidgetLabel* lblFooter_ = nullptr;
    GuiWidgetLabel* lblHeader_ = nullptr;
};

} // namespace CVAClient
