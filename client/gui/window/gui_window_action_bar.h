#pragma once
// One action bar (five exist), hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window_action.h"

#include <array>
#include <cstdint>
#include <string>

namespace CVClient {
class GuiWidgetAction;
}

namespace CVAClient {

class GuiWindowActionBar : public GuiWindowAction {
public:
    explicit GuiWindowActionBar(const std::string& name) : GuiWindowAction(name)
    {
        type_ = GuiType::WindowActionBar;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    void build() override { buildShell(); }
    void show() override
    {
        recordCall(this, "show");
        GuiWindowAction::show();
    }

    // The bar this window is (0 .. 4). Until the bar is laid out here the
    // index is only kept.
    void setBarIndex(const int& index)
    {
        barIndex_ = index;
        recordCall(this, "setBarIndex(" + std::to_string(index) + ")");
    }
    int getBarIndex() const { return barIndex_; }
    // Applies the bar's stored settings; nothing to apply until the bar's
    // settings are laid out here.
    void loadConfiguration() { recordCall(this, "loadConfiguration"); }

    // The action id of each of the ten slots (0 empty), as the server assigns them.
    std::array<std::int32_t, 10> slots{};

    // The action row chosen in the older interface's lists (not owned), or
    // null; the older rows set it when clicked.
    void setChosenActionRow(CVClient::GuiWidgetAction* row) { chosenActionRow_ = row; }
    CVClient::GuiWidgetAction* getChosenActionRow() const { return chosenActionRow_; }

private:
    int barIndex_ = 0;
    CVClient::GuiWidgetAction* chosenActionRow_ = nullptr;
};

} // namespace CVAClient
