// The tabs of the options window whose controls are not made yet: each
// makes its empty tab, so the fourteen titles stand in their column, and
// its refill does nothing while its controls are null.

#include "client/gui/window/gui_window_options.h"

namespace CVAClient {

void GuiWindowOptions::buildTabAudio(GuiWidgetTabControl* tabs)
{
    // Stand-in: the audio tab adds its switches and volume sliders with their live previews.
    makeTab(tabs, "tabAudio", "Audio", "Audio options.");
}

void GuiWindowOptions::buildTabBookmarks(GuiWidgetTabControl* tabs)
{
    // Stand-in: the bookmarks tab adds its list editor over the pending bookmarks.
    makeTab(tabs, "tabBookmarks", "Bookmarks", "Bookmark options.");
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

void GuiWindowOptions::buildTabIgnores(GuiWidgetTabControl* tabs)
{
    // Stand-in: the ignores tab adds its list editor over the pending names.
    makeTab(tabs, "tabIgnores", "Ignores", "Ignore options.");
}

void GuiWindowOptions::buildTabKeys(GuiWidgetTabControl* tabs)
{
    // Stand-in: the keys tab adds its binding list with bind and unbind.
    makeTab(tabs, "tabKeys", "Keys", "Key options.");
}

void GuiWindowOptions::buildTabLogging(GuiWidgetTabControl* tabs)
{
    // Stand-in: the logging tab adds its type list, level list and switches.
    makeTab(tabs, "tabLogging", "Logging", "Logging options.");
}

// Stand-in: the bookmarks tab refills its list, boxes and buttons from the pending bookmarks.
void GuiWindowOptions::fillTabBookmarks() {}

// Stand-in: the ignores tab refills its list, box and buttons from the pending names.
void GuiWindowOptions::fillTabIgnores() {}

// Stand-in: the keys tab refills its binding list from the pending bindings.
void GuiWindowOptions::fillTabKeys() {}

// Stand-in: the logging tab refills its type list and shows the first type's switches.
void GuiWindowOptions::fillTabLogging() {}

} // namespace CVAClient
