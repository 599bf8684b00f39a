#include "client/gui/window/gui_window_options.h"

#include "client/gui/gui.h"
#include "client/gui/window/gui_window_dialog.h"

#include <utility>

namespace CVAClient {

void GuiWindowOptions::notifyVideoChange()
{
    // Through a copy: the callback may replace the one being run.
    const VideoChangeCallback callback = onVideoChange_;
    if (callback) {
        callback(this);
        return;
    }
    GuiWindowDialog::showMessage("Video change callback not assigned!", "Warning", DialogType::Warning,
                                 DialogButtons::Default, this, 0.0f);
}

void GuiWindowOptions::setOnVideoChange(VideoChangeCallback callback)
{
    if (Gui::Options != nullptr)
        Gui::Options->onVideoChange_ = std::move(callback);
}

GuiWindowOptions::VideoChangeCallback GuiWindowOptions::getOnVideoChange()
{
    return Gui::Options != nullptr ? Gui::Options->onVideoChange_ : VideoChangeCallback();
}

} // namespace CVAClient
