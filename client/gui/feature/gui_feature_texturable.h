#pragma once
// The picture of a widget. This holds the static picture from a render
// image (the images painted in code at start-up) with its tint; the other
// sources grow here.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>

class SpriteSheet;

namespace CVAClient {

class AssetImageRender;
class GuiEvent;

class GuiFeatureTexturable : public GuiFeature {
public:
    explicit GuiFeatureTexturable(GuiWidget* owner) : GuiFeature(owner) { reset(); }
    ~GuiFeatureTexturable() { reset(); }

    // Clears every source and setting; the enabled flag stays.
    void reset();
    // Nothing for a null asset or without owner. Otherwise the asset's sheet
    // becomes the picture (frame size = the sheet's size) and, with resize,
    // the owner's size. A button's picture takes the tint of its state.
    void setRender(AssetImageRender* asset, const bool& resize);
    // Draws at (x, y) plus the offset; whether something was drawn.
    bool draw(const int& x, const int& y);

    void setColor(const sf::Color& colour) { colour_ = colour; }
    sf::Color getColor() const { return colour_; }
    void setOffset(const std::int32_t& x, const std::int32_t& y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    Texture getKind() const { return kind_; }
    AssetImageRender* getRender() const { return render_; }
    SpriteSheet* getSheet() const { return sheet_; }
    std::int32_t getFrameWidth() const { return frameWidth_; }
    std::int32_t getFrameHeight() const { return frameHeight_; }
    // The input state the picture last showed (Normal for a still picture).
    std::uint32_t getInputState() const { return inputState_; }

private:
    AssetImageRender* render_ = nullptr;
    sf::Color colour_;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::int32_t frameHeight_ = 0;
    SpriteSheet* sheet_ = nullptr;
    std::uint32_t currentFrame_ = 0;
    std::uint32_t inputState_ = 0;
    std::array<bool, 3> inputOptions_{};
    std::uint32_t frameCount_ = 1;
    Texture kind_ = Texture::None;
    std::int32_t frameWidth_ = 0;
};

} // namespace CVAClient
