// The tabs of the options window whose controls are not made yet: each
// makes its empty tab, so the fourteen titles stand in their column.

#include "client/gui/window/gui_window_options.h"

namespace CVAClient {

void GuiWindowOptions::buildTabAudio(GuiWidgetTabControl* tabs)
{
    // Stand-in: the audio tab adds its switches and volume sliders with their live previews.
    makeTab(tabs, "tabAudio", "Audio", "Audio options.");
}

void GuiWindowOptions::buildTabClient(GuiWidgetTabControl* tabs)
{
    // Stand-in: the client tab adds its switches, the backup lifetime and the error address.
    makeTab(tabs, "tabClient", "Client", "Client options.");
}

void GuiWindowOptions::buildTabGui(GuiWidgetTabControl* tabs)
{
    // Stand-in: the GUI tab adds its switches, colour theme, pickers and sliders with their live previews.
    makeTab(tabs, "tabGui", "GUI", "GUI options (GUI = Graphical User Interface).");
}

} // namespace CVAClient
