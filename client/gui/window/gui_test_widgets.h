#pragma once
// The widget tests of the interface test environment: each builds one page of
// the test tab control, after checking its own switches in the test
// configuration. Listed in the order the runner calls them.

namespace CVAClient {

void guiTestWidgetButton();
void guiTestWidgetCheckBox();
void guiTestWidgetDiagram();
void guiTestWidgetEditable();
void guiTestWidgetGroupBox();
void guiTestWidgetImage();
void guiTestWidgetItemSlot();
void guiTestWidgetLabel();
void guiTestWidgetListBox();
void guiTestWidgetMatrix();
void guiTestWidgetMenuControl();
void guiTestWidgetMenuItem();
void guiTestWidgetPanel();
void guiTestWidgetPanelItemInfo();
void guiTestWidgetPanelItemSlot();
void guiTestWidgetPicker();
void guiTestWidgetProgressBar();
void guiTestWidgetSlider();
void guiTestWidgetTabControl();
void guiTestWidgetTextBlock();
void guiTestWidgetTextBox();
void guiTestWidgetTreeBox();

} // namespace CVAClient
