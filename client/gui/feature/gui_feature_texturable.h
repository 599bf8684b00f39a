#pragma once
// The picture of a widget: a plain image, a frame of a strip, a picture
// painted in code at start-up (with the tint of the owner's state for a
// button), an animated hull, a picture of a collection, an image with one
// frame per input state (two or five states), a nine-part frame, or a render
// texture of its own that a window draws into.
//
// Every source setter checks its arguments first (nothing changes for a
// null asset, without owner or for a failed size check), then resets the
// feature to that one source. An image's sprite sheet is shared by every
// widget that shows it, so the interactive kinds select the rectangle of
// their state at each draw. The nine-part strip frame keeps one batch and
// rebuilds it when the owner's size or absolute position changes.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CGraphicsBatcher;
class SpriteSheet;

namespace sf {
class RenderTexture;
}

namespace CVAClient {

class AssetImage;
class AssetImageCollection;
class AssetImageHulls;
class AssetImageRender;
struct HullAnimation;

class GuiFeatureTexturable : public GuiFeature {
public:
    explicit GuiFeatureTexturable(GuiWidget* owner);
    ~GuiFeatureTexturable();

    // Clears every source and setting; the enabled flag stays.
    void reset();

    // Sources. Frame numbers are 1-based; `frames` holds one per input state
    // (interactive kinds) or per part (nine-part kinds, top-left row by row).
    void setImage(AssetImage* asset, const bool& resize);
    void setImageStrip(AssetImage* asset, const std::uint32_t& startFrame, const bool& resize);
    // A button's picture takes the tint of its state.
    void setRender(AssetImageRender* asset, const bool& resize);
    void setHulls(AssetImageHulls* asset, const std::uint32_t& hull, const bool& resize);
    void setCollection(AssetImageCollection* asset, const std::uint32_t& number, const bool& resize);
    // The image height must divide by the frame count.
    void setInteractive5(AssetImage* asset, const bool& resize, const std::uint32_t& frameCount,
                         const std::vector<std::int32_t>& frames);
    void setInteractive2(AssetImage* asset, const bool& resize, const std::uint32_t& frameCount,
                         const std::vector<std::int32_t>& frames);
    // A strip of more than 8 square frames.
    void setSliced9(AssetImage* asset, const std::vector<std::int32_t>& frames);
    void setSliced9Frames(AssetImage* asset, const std::uint32_t& frameCount, const std::vector<std::int32_t>& frames);
    // Once: a 1023 x 1023 texture cleared to opaque black, of which 640 x 640
    // show, and the owner 640 x 640. The texture itself is made when first
    // drawn or asked for (a hidden map costs neither the time nor the 4 MB
    // until then); one that cannot be made leaves the feature reset.
    void createRenderTexture();

    // Ignored at or above the frame count.
    void setFrame(const std::uint32_t& frame);
    // Shows frames[index] - 1.
    void selectState(const std::uint32_t& index);
    void showFrame(const std::int32_t& frame);
    void setView(const std::int32_t& left, const std::int32_t& top);
    // The owner's state query takes (b, a, c).
    void setInputOptions(const bool& a, const bool& b, const bool& c);

    // Draws at (x, y) plus the offset; whether something was drawn.
    bool draw(const int& x, const int& y);

    // A colour laid over the drawn picture (the owner's size); transparent
    // for none. Kept through reset.
    void setOverlay(const sf::Color& colour) { overlay_ = colour; }
    sf::Color getOverlay() const { return overlay_; }
    void setColor(const sf::Color& colour) { colour_ = colour; }
    sf::Color getColor() const { return colour_; }
    void setFit(const bool& value) { fit_ = value; }
    bool getFit() const { return fit_; }
    void setOffset(const std::int32_t& x, const std::int32_t& y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    std::int32_t getOffsetX() const { return offsetX_; }
    std::int32_t getOffsetY() const { return offsetY_; }
    Texture getKind() const { return kind_; }
    std::uint32_t getFrameCount() const { return frameCount_; }
    std::int32_t getFrameWidth() const { return frameWidth_; }
    std::int32_t getFrameHeight() const { return frameHeight_; }
    std::uint32_t getCurrentFrame() const { return currentFrame_; }
    // The input state the picture last showed (Normal for a still picture).
    std::uint32_t getInputState() const { return inputState_; }
    const std::vector<std::int32_t>& getFrames() const { return frames_; }
    SpriteSheet* getSheet() const { return sheet_; }
    sf::RenderTexture* getRenderTexture() const { return renderTexture_.get(); }
    AssetImage* getImage() const { return image_; }
    AssetImage* getStrip() const { return strip_; }
    AssetImageRender* getRender() const { return render_; }
    AssetImageHulls* getHulls() const { return hulls_; }
    AssetImageCollection* getCollection() const { return collection_; }

private:
    // The checks every interactive kind and the nine-part frames share.
    bool takeFrames(AssetImage* asset, const std::uint32_t& frameCount);
    void drawPicture(const int& x, const int& y, const std::uint32_t& frame);
    void drawInteractive(const int& x, const int& y, const std::uint32_t& state);
    void drawSliced9(const int& x, const int& y);
    void buildSliced9Batch(const int& x, const int& y);
    // One part of the image nine-part frame at (x, y), cut to w x h.
    void drawPart(const std::size_t& part, const int& x, const int& y, const int& w, const int& h);

    std::unique_ptr<HullAnimation> hullAnimation_;
    AssetImageCollection* collection_ = nullptr;
    AssetImageHulls* hulls_ = nullptr;
    AssetImageRender* render_ = nullptr;
    AssetImage* image_ = nullptr;
    AssetImage* strip_ = nullptr;
    std::unique_ptr<CGraphicsBatcher> batcher_;
    // With a render texture: the view's corner. With the strip frame: the
    // owner's size the batch was built for.
    std::int32_t viewTop_ = -1;
    std::int32_t viewLeft_ = -1;
    // The owner's absolute position the strip batch was built at.
    std::int32_t batchX_ = 0;
    std::int32_t batchY_ = 0;
    sf::Color colour_;
    sf::Color overlay_ = sf::Color::Transparent;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::int32_t frameHeight_ = 0;
    SpriteSheet* sheet_ = nullptr;
    std::uint32_t currentFrame_ = 0;
    std::uint32_t inputState_ = 0;
    std::array<bool, 3> inputOptions_{};
    std::vector<std::int32_t> frames_;
    std::unique_ptr<sf::RenderTexture> renderTexture_;
    bool fit_ = false;
    std::uint32_t frameCount_ = 1;
    Texture kind_ = Texture::None;
    std::int32_t frameWidth_ = 0;
};

} // namespace CVAClient
