/*
 * Shows a single picture in a window sized to fit it; build does its work once, so the picture
 * appears only if its asset is loaded by then.
 */
#include "client/gui/window/gui_window_info_quick.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/widget/gui_widget_image.h"

namespace CVAClient {

GuiWindowInfoQuick::GuiWindowInfoQuick(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoQuick;
    setCloseButtonVisible(true);
}

void GuiWindowInfoQuick::build()
{
    if (built_)
        return;
    setTitle("Quick reference - CTRL+SHIFT+HOME - /quickreference /quickref /qr /controls");
    auto* image = create<GuiWidgetImage>("image");
    image->setPosition(0, 1);
    // Looked up only: a picture not loaded yet is not loaded for this.
    if (auto* asset = AssetProvider::get<AssetImageSingle>("graphic_quickref"))
        image->getTexturable()->setImage(asset, true);
    // Measured after the image is set, because the window takes its size from the widget, plus the
    // height of the title.
    resize(image->getWidth(), image->getHeight() + titleHeight, true);
    setBuilt(true);
    updatePosition();
}

} // namespace CVAClient
