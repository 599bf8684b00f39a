#pragma once
// The item slot pages of the interface test environment, and the frame every
// widget page shares: the page's switches, then its tab in the test tab
// control.

#include <string>

namespace CVAClient {

class GuiWidgetItemSlot;
class GuiWidgetPanelItemSlot;
class GuiWidgetTabItem;
class GuiWidgetTextBox;
class GuiEvent;

// The margin of a page's first widgets and the gap between neighbours.
inline constexpr int guiTestMargin = 5;

// Whether the widget test of that name may build its page: the test tab
// control exists and is enabled, the "widgets" switch is on and so is the
// test's own switch in [testWidgets].
bool guiTestWidgetGate(const std::string& test);
// A new tab of the test tab control, looked up again by its name; null
// without the tab control.
GuiWidgetTabItem* guiTestWidgetPage(const std::string& page, const std::string& title);

// The running number the slot panel page hands out; it keeps counting from
// run to run until the page's "Create" starts it again.
inline int guiTestSlotCounter = 0;
// The slot panel page's filler: an unlocked slot gets the quantity counter +
// 1000; the counter always counts on. False for a null slot.
bool guiTestFillSlot(GuiWidgetItemSlot* slot);
// The "Create" button: the slots again with the counts of the two text
// boxes. Empty or too large counts, no columns, more than 1024 slots or more
// than 64 columns leave the slots as they are.
void guiTestCreateSlots(GuiWidgetPanelItemSlot* panel, GuiWidgetTextBox* slots, GuiWidgetTextBox* columns);

} // namespace CVAClient
