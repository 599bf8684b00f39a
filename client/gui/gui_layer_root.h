#pragma once
// Which of the newer interface's current widgets count as the interface
// holding the game's input. Main thread only.

#include "client/gui/gui.h"

namespace CVAClient {

// A layer root of the newer interface spans the whole screen: the mouse over
// empty screen hovers the "root" layer, and the hover stays there until a
// widget takes it. Such a root is the screen, not a widget over the game, so
// it is null here; any other widget (or null) comes back as it is.
inline GuiWidget* unlessLayerRoot(GuiWidget* widget)
{
    for (unsigned index = 0; index < Gui::layerCount; ++index)
        if (widget != nullptr && widget == Gui::layer(index))
            return nullptr;
    return widget;
}

} // namespace CVAClient
