#include "client/gui/window/gui_window_dialog.h"

namespace CVAClient {

GuiWindowDialog* GuiWindowDialog::open(const std::string& text, const std::string& title, DialogType,
                                       DialogButtons, GuiWidget*, const float&)
{
    text_ = text;
    setTitle(title.empty() ? "Dialog" : title);
    if (!isVisible())
        show();
    return this;
}

} // namespace CVAClient
