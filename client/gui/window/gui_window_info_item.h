#pragma once
// The item information window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

#include <memory>
#include <string>

namespace CVAClient {

class Item;

class GuiWindowInfoItem : public GuiWindow {
public:
    explicit GuiWindowInfoItem(const std::string& name);
    ~GuiWindowInfoItem() override;

    void build() override { buildShell(); }

    // Stand-in: the information panel is not built yet; the window keeps and
    // owns the view the panel will show. Takes the view (null empties it);
    // a view's name becomes the title.
    void setItem(Item* item);
    Item* getItem() const { return item_.get(); }

    // The item editor's command for the line, past the chat's matching: when
    // its name and then its prefix accept the line it starts on its thread.
    // Either way the chat factory's live list takes it and frees it.
    static void runEditorCommand(const std::string& line);

private:
    std::unique_ptr<Item> item_;
};

} // namespace CVAClient
