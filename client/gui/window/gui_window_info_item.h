#pragma once
// The item information window: one item in an item information panel, with
// Close and an Editor button that opens the developer item editor for it.
// One window per shown item, created under a fresh "infoitem" name when a
// requested item arrives (the window the arrival before opened goes) and
// destroyed when closed. It does not block the game's own key controls
// while active. Main thread only.

#include "client/gui/window/gui_window.h"

#include <string>

struct ItemStructure;

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetPanelItemInfo;
class Item;

class GuiWindowInfoItem : public GuiWindow {
public:
    explicit GuiWindowInfoItem(const std::string& name);
    ~GuiWindowInfoItem() override;

    // Destroy-on-close, title "???", 400 x 286 centred, the item panel
    // "panItem" and the buttons "btnClose" and "btnEditor" under it. Once.
    void build() override;

    // Takes the view: its name becomes the title and the panel shows it.
    // Null changes nothing; on an unbuilt window the view is freed and
    // nothing else changes.
    void setItem(Item* item);
    // The panel's item; null without a panel.
    Item* getItem() const;
    // Forgets the widget pointers (the widget tree owns the widgets).
    void clear();
    GuiWidgetPanelItemInfo* getPanel() const { return panItem_; }
    GuiWidgetButton* getEditorButton() const { return btnEditor_; }

    // The Editor button: with an item, "/editor item <id>" for the client's
    // own editor command (nothing goes to the server), then the window
    // closes; without one, the separate error dialog "No item assigned to
    // this window!" and the window stays. Only for an item window's button.
    static void onEditorButton(GuiWidgetButton* button, GuiEvent& event);

    // The item editor's command for the line, past the chat's matching: when
    // its name and then its prefix accept the line it starts on its thread.
    // Either way the chat factory's live list takes it and frees it.
    static void runEditorCommand(const std::string& line);

private:
    GuiWidgetButton* btnClose_ = nullptr;
    GuiWidgetButton* btnEditor_ = nullptr;
    GuiWidgetPanelItemInfo* panItem_ = nullptr;
};

// A requested item arrived: the window the arrival before opened closes
// (and so is destroyed), and a new window under a fresh name from "infoitem"
// shows a view of the item, in the interface's transparency theme. Nothing
// without an interface or for a null item.
GuiWindowInfoItem* openItemInformationWindow(ItemStructure* item);

} // namespace CVAClient
