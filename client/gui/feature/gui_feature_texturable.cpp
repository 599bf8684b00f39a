#include "client/gui/feature/gui_feature_texturable.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"

namespace CVAClient {

void GuiFeatureTexturable::reset()
{
    render_ = nullptr;
    colour_ = sf::Color::Transparent;
    offsetX_ = 0;
    offsetY_ = 0;
    frameHeight_ = 0;
    sheet_ = nullptr;
    currentFrame_ = 0;
    inputState_ = 0;
    inputOptions_ = {false, false, false};
    frameCount_ = 1;
    kind_ = Texture::None;
    frameWidth_ = 0;
}

void GuiFeatureTexturable::setRender(AssetImageRender* asset, const bool& resize)
{
    if (asset == nullptr || owner_ == nullptr)
        return;
    reset();
    enabled_ = true;
    kind_ = Texture::Static;
    render_ = asset;
    sheet_ = asset->getSpriteSheet();
    frameWidth_ = asset->getWidth();
    frameHeight_ = asset->getHeight();
    if (owner_->getType() == GuiType::WidgetButton)
        inputOptions_ = {true, true, true};
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
}

bool GuiFeatureTexturable::draw(const int& x, const int& y)
{
    if (!enabled_ || owner_ == nullptr || sheet_ == nullptr)
        return false;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    if (kind_ == Texture::None)
        return false;
    if (render_ != nullptr && (inputOptions_[0] || inputOptions_[1] || inputOptions_[2]))
        colour_ = owner_->getColorizable()->getCurrent(inputOptions_[0], inputOptions_[1], inputOptions_[2]);
    const int frame = 1;
    if (colour_.a != 0)
        sheet_->drawTinted(static_cast<float>(x + offsetX_), static_cast<float>(y + offsetY_), frame, colour_);
    else
        sheet_->draw(x + offsetX_, y + offsetY_, frame);
    return true;
}

} // namespace CVAClient
