#include "client/gui/window/gui_test_widgets.h"

namespace CVAClient {

// Stand-in: each test will check its switches and build its page of the test
// tab control; until then no page is built.
void guiTestWidgetButton() {}
void guiTestWidgetCheckBox() {}
void guiTestWidgetDiagram() {}
void guiTestWidgetEditable() {}
void guiTestWidgetGroupBox() {}
void guiTestWidgetImage() {}
void guiTestWidgetItemSlot() {}
void guiTestWidgetLabel() {}
void guiTestWidgetListBox() {}
void guiTestWidgetMatrix() {}
void guiTestWidgetMenuControl() {}
void guiTestWidgetMenuItem() {}
void guiTestWidgetPanel() {}
void guiTestWidgetPanelItemInfo() {}
void guiTestWidgetPanelItemSlot() {}
void guiTestWidgetPicker() {}
void guiTestWidgetProgressBar() {}
void guiTestWidgetSlider() {}
void guiTestWidgetTabControl() {}
void guiTestWidgetTextBlock() {}
void guiTestWidgetTextBox() {}
void guiTestWidgetTreeBox() {}

} // namespace CVAClient
