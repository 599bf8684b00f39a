/*
 * Draws a widget's picture from an asset's sprite sheet or from an off-screen texture. A setter
 * drops the previous source through reset, records the new one with its frame size and sets kind_,
 * by which draw chooses between a plain picture, one picked by the owner's input state, and a
 * frame tiled from nine pieces to the owner's size. These paths end in drawPicture and the current
 * GuiDrawSink, except that nine pieces from a strip go through a batcher. Sheets are shared
 * between widgets, so a texture rectangle set on one counts only for the draw that directly
 * follows.
 */
#include "client/gui/feature/gui_feature_texturable.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/hull_animation.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "platform/x11_display.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cmath>

namespace CVAClient {
namespace {

constexpr unsigned renderTextureSize = 1023;
constexpr std::int32_t renderViewSize = 640;

} // namespace

GuiFeatureTexturable::GuiFeatureTexturable(GuiWidget* owner) : GuiFeature(owner) { reset(); }

GuiFeatureTexturable::~GuiFeatureTexturable()
{
    reset();
    owner_ = nullptr;
}

// Brings the feature back to having no source. The assets are only forgotten, while the animation,
// batcher and render texture are owned here and destroyed. enabled_ and overlay_ keep their
// values, yet draw does nothing afterwards because both sheet_ and renderTexture_ are null.
void GuiFeatureTexturable::reset()
{
    hullAnimation_.reset();
    batcher_.reset();
    collection_ = nullptr;
    hulls_ = nullptr;
    render_ = nullptr;
    image_ = nullptr;
    strip_ = nullptr;
    // For nine pieces these two hold the owner size the batch was built for. No drawable size
    // equals -1, so the first draw after a reset builds the batch.
    viewTop_ = -1;
    viewLeft_ = -1;
    batchX_ = 0;
    batchY_ = 0;
    colour_ = sf::Color::Transparent;
    offsetX_ = 0;
    offsetY_ = 0;
    frameHeight_ = 0;
    sheet_ = nullptr;
    currentFrame_ = 0;
    inputState_ = 0;
    inputOptions_ = {false, false, false};
    frames_.clear();
    renderTexture_.reset();
    fit_ = false;
    frameCount_ = 1;
    kind_ = Texture::None;
    frameWidth_ = 0;
}

// --- Sources ---------------------------------------------------------------------------------

void GuiFeatureTexturable::setImage(AssetImage* asset, const bool& resize)
{
    // The test comes before reset, so a null asset leaves the present picture in place.
    if (asset == nullptr || owner_ == nullptr)
        return;
    // Must run before the new source is stored: drawPicture looks at strip_, hulls_ and render_ in
    // turn, and one left from an earlier setter would steer the drawing of this image.
    reset();
    enabled_ = true;
    kind_ = Texture::Static;
    image_ = asset;
    sheet_ = asset->getSpriteSheet();
    frameWidth_ = sheet_ != nullptr ? sheet_->width : asset->getWidth();
    frameHeight_ = sheet_ != nullptr ? sheet_->height : asset->getHeight();
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
}

void GuiFeatureTexturable::setImageStrip(AssetImage* asset, const std::uint32_t& startFrame, const bool& resize)
{
    if (asset == nullptr || owner_ == nullptr)
        return;
    reset();
    enabled_ = true;
    kind_ = Texture::Static;
    strip_ = asset;
    sheet_ = asset->getSpriteSheet();
    frameCount_ = sheet_ != nullptr ? static_cast<std::uint32_t>(std::max(sheet_->frameCount, 0)) : 0;
    // The start frame is stored unchecked, since drawPicture limits it to the last frame of the
    // strip: with 4 frames, 9 draws frame 3.
    currentFrame_ = startFrame;
    // Strip frames are square, so the one frameSize serves as width and height.
    frameWidth_ = sheet_ != nullptr ? sheet_->frameSize : 0;
    frameHeight_ = frameWidth_;
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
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
    // With any of these options on, drawPicture takes the tint from the owner's colours for its
    // current input state at each draw. Other widget types keep the three false values from reset.
    if (owner_->getType() == GuiType::WidgetButton)
        inputOptions_ = {true, true, true};
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
}

void GuiFeatureTexturable::setHulls(AssetImageHulls* asset, const std::uint32_t& hull, const bool& resize)
{
    if (asset == nullptr || owner_ == nullptr)
        return;
    reset();
    enabled_ = true;
    kind_ = Texture::Static;
    hulls_ = asset;
    // Here the count is of sheets, one per hull, and currentFrame_ names a hull. The frame within
    // that sheet comes from the animation when drawing.
    frameCount_ = static_cast<std::uint32_t>(asset->sheets.size());
    currentFrame_ = hull;
    sheet_ = asset->getSpriteSheet(hull);
    frameWidth_ = sheet_ != nullptr ? sheet_->frameSize : 0;
    frameHeight_ = frameWidth_;
    hullAnimation_ = std::make_unique<HullAnimation>();
    restartHullClock(*hullAnimation_);
    hullAnimation_->hullKey = static_cast<std::int32_t>(hull);
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
}

void GuiFeatureTexturable::setCollection(AssetImageCollection* asset, const std::uint32_t& number, const bool& resize)
{
    if (asset == nullptr || owner_ == nullptr)
        return;
    reset();
    enabled_ = true;
    kind_ = Texture::Static;
    collection_ = asset;
    // Each number in a collection stands for a whole sheet, so the frame size is that of the
    // chosen sheet and not a part of it.
    frameCount_ = static_cast<std::uint32_t>(asset->getCount());
    currentFrame_ = number;
    sheet_ = asset->getSpriteSheet(number);
    frameWidth_ = sheet_ != nullptr ? sheet_->width : 0;
    frameHeight_ = sheet_ != nullptr ? sheet_->height : 0;
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
}

// Shared start of the setters whose frames lie stacked in one image. The height must divide
// evenly: 60 pixels in 3 frames gives 20 each, while 61 is refused with the old picture kept. On
// success kind_ is still None, which draws nothing, so the caller has to set it.
bool GuiFeatureTexturable::takeFrames(AssetImage* asset, const std::uint32_t& frameCount)
{
    if (asset == nullptr || owner_ == nullptr || frameCount == 0 || asset->getHeight() < 0
        || static_cast<std::uint32_t>(asset->getHeight()) % frameCount != 0)
        return false;
    reset();
    enabled_ = true;
    image_ = asset;
    sheet_ = asset->getSpriteSheet();
    frameCount_ = frameCount;
    frameWidth_ = asset->getWidth();
    frameHeight_ = asset->getHeight() / static_cast<std::int32_t>(frameCount);
    return true;
}

void GuiFeatureTexturable::setInteractive5(AssetImage* asset, const bool& resize, const std::uint32_t& frameCount,
                                           const std::vector<std::int32_t>& frames)
{
    if (!takeFrames(asset, frameCount))
        return;
    inputOptions_ = {true, true, true};
    kind_ = Texture::Interactive5;
    frames_ = frames;
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
    selectState(currentFrame_);
}

void GuiFeatureTexturable::setInteractive2(AssetImage* asset, const bool& resize, const std::uint32_t& frameCount,
                                           const std::vector<std::int32_t>& frames)
{
    if (!takeFrames(asset, frameCount))
        return;
    // The input options stay false from reset, and the frame list needs two entries: the first for
    // the usual look, the second for a disabled owner.
    kind_ = Texture::Interactive2;
    frames_ = frames;
    if (resize)
        owner_->setSize(frameWidth_, frameHeight_);
    selectState(currentFrame_);
}

void GuiFeatureTexturable::setSliced9(AssetImage* asset, const std::vector<std::int32_t>& frames)
{
    if (asset == nullptr || owner_ == nullptr)
        return;
    SpriteSheet* sheet = asset->getSpriteSheet();
    // Nine pieces need nine frames. Checking the sheet before reset lets a refused asset leave the
    // earlier picture intact.
    if (sheet == nullptr || sheet->frameCount <= 8)
        return;
    reset();
    enabled_ = true;
    kind_ = Texture::Sliced9;
    // A set strip_ is what sends drawSliced9 down the batched path; setSliced9Frames leaves it
    // null and draws piece by piece.
    strip_ = asset;
    sheet_ = sheet;
    frameCount_ = static_cast<std::uint32_t>(sheet->frameCount);
    frameWidth_ = sheet->frameSize;
    frameHeight_ = sheet->frameSize;
    batcher_ = std::make_unique<CGraphicsBatcher>(sheet);
    frames_ = frames;
}

void GuiFeatureTexturable::setSliced9Frames(AssetImage* asset, const std::uint32_t& frameCount,
                                            const std::vector<std::int32_t>& frames)
{
    if (!takeFrames(asset, frameCount))
        return;
    kind_ = Texture::Sliced9;
    frames_ = frames;
}

void GuiFeatureTexturable::createRenderTexture()
{
    // A second call keeps the existing texture along with what was drawn into it.
    if (renderTexture_ != nullptr || owner_ == nullptr)
        return;
    reset();
    // Without a display the graphics library cannot make a context at all.
    if (!platform::canOpenX11Display())
        return;
    // Made at once: a texture that cannot be made leaves the feature reset
    // and the owner at its own size.
    auto texture = std::make_unique<sf::RenderTexture>();
    if (!texture->create(renderTextureSize, renderTextureSize, sf::ContextSettings()))
        return;
    texture->clear(sf::Color(0, 0, 0, 255));
    renderTexture_ = std::move(texture);
    enabled_ = true;
    viewLeft_ = 0;
    viewTop_ = 0;
    kind_ = Texture::Render;
    frameWidth_ = renderViewSize;
    frameHeight_ = renderViewSize;
    // The owner takes the size of the window onto the texture, not of the texture itself; setView
    // moves that window.
    owner_->setSize(renderViewSize, renderViewSize);
}

// --- Frames ----------------------------------------------------------------------------------

void GuiFeatureTexturable::setFrame(const std::uint32_t& frame)
{
    if (frame >= frameCount_)
        return;
    if (kind_ != Texture::Static && kind_ != Texture::Interactive2 && kind_ != Texture::Interactive5)
        return;
    // For a strip this number is enough, as drawPicture reads it. For the interactive kinds it
    // lasts until the next draw, where drawInteractive replaces it with the input state.
    currentFrame_ = frame;
    if (kind_ != Texture::Static)
        return;
    if (collection_ != nullptr) {
        sheet_ = collection_->getSpriteSheet(frame);
    } else if (hulls_ != nullptr) {
        sheet_ = hulls_->getSpriteSheet(frame);
        if (hullAnimation_ == nullptr)
            hullAnimation_ = std::make_unique<HullAnimation>();
        restartHullClock(*hullAnimation_);
        hullAnimation_->hullKey = static_cast<std::int32_t>(frame);
        // The new hull starts from its first frame instead of going on from the position the
        // previous one had reached.
        hullAnimation_->frame = 0;
        hullAnimation_->frameCount = 0;
    }
}

void GuiFeatureTexturable::selectState(const std::uint32_t& index)
{
    // The list counts frames from 1 and the sheet from 0. With frames_ {1, 2, 3} and a frame
    // height of 20, index 2 gives frame 2, whose rectangle starts at y = 40. An index past the
    // list leaves the rectangle as it is.
    if (renderTexture_ == nullptr && index < frames_.size())
        showFrame(frames_[index] - 1);
}

void GuiFeatureTexturable::showFrame(const std::int32_t& frame)
{
    if (renderTexture_ != nullptr || frame < 0 || static_cast<std::uint32_t>(frame) >= frameCount_
        || frameWidth_ == 0 || frameHeight_ == 0 || strip_ != nullptr || sheet_ == nullptr)
        return;
    sheet_->sprite.setTextureRect(sf::IntRect(0, frame * frameHeight_, frameWidth_, frameHeight_));
}

void GuiFeatureTexturable::setView(const std::int32_t& left, const std::int32_t& top)
{
    // Without a render texture these fields may hold the size of the nine-piece batch, which a
    // view position must not overwrite.
    if (renderTexture_ == nullptr)
        return;
    viewLeft_ = left;
    viewTop_ = top;
}

void GuiFeatureTexturable::setInputOptions(const bool& a, const bool& b, const bool& c) { inputOptions_ = {b, a, c}; }

// --- Drawing ---------------------------------------------------------------------------------

bool GuiFeatureTexturable::draw(const int& x, const int& y)
{
    // Either source will do: a render texture has no sheet, and the other kinds have no render
    // texture.
    if (!enabled_ || owner_ == nullptr || (sheet_ == nullptr && renderTexture_ == nullptr))
        return false;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    const int px = x + offsetX_;
    const int py = y + offsetY_;
    switch (kind_) {
    case Texture::None: return false;
    case Texture::Interactive2: {
        const Input state = owner_->getInputState(inputOptions_[0], inputOptions_[1], inputOptions_[2]);
        drawInteractive(px, py, state == Input::Disabled ? 1 : 0);
        break;
    }
    case Texture::Interactive5:
        // The input state's number is used directly as an index into frames_, so the order of that
        // list has to follow the order of the Input values.
        drawInteractive(px, py,
                        static_cast<std::uint32_t>(
                            owner_->getInputState(inputOptions_[0], inputOptions_[1], inputOptions_[2])));
        break;
    case Texture::Render: drawPicture(px, py, 0); break;
    case Texture::Static: drawPicture(px, py, currentFrame_); break;
    case Texture::Sliced9: drawSliced9(px, py); break;
    }
    // Painted last to lie over the picture, and across the owner's whole area even where the
    // picture is smaller.
    if (overlay_.a != 0)
        Gui::drawRect(px, py, owner_->getWidth(), owner_->getHeight(), overlay_);
    return true;
}

void GuiFeatureTexturable::drawInteractive(const int& x, const int& y, const std::uint32_t& state)
{
    inputState_ = state;
    currentFrame_ = state;
    // The sheet is shared with every widget showing this image: select this
    // widget's rectangle at each draw.
    selectState(state);
    // Frame 0 is a mere filler: drawPicture uses the number only for strips, and here the
    // rectangle on the sheet has already chosen the frame.
    drawPicture(x, y, 0);
}

void GuiFeatureTexturable::drawPicture(const int& x, const int& y, const std::uint32_t& frame)
{
    const int width = fit_ ? owner_->getWidth() : frameWidth_;
    const int height = fit_ ? owner_->getHeight() : frameHeight_;
    if (renderTexture_ != nullptr) {
        // SFML brings the texture up to date with what was drawn into it only on display, so this
        // must precede getTexture.
        renderTexture_->display();
        GuiDrawSink::current().textureRegion(renderTexture_->getTexture(), sf::IntRect(viewLeft_, viewTop_, width, height),
                                             x, y);
        return;
    }
    int sheetFrame = 1;
    if (strip_ != nullptr)
        sheetFrame = static_cast<int>(std::min(frame, frameCount_ > 0 ? frameCount_ - 1 : 0));
    else if (hulls_ != nullptr && hullAnimation_ != nullptr)
        sheetFrame = static_cast<int>(hulls_->animate(hullAnimation_.get()));
    if (render_ != nullptr && (inputOptions_[0] || inputOptions_[1] || inputOptions_[2]))
        colour_ = owner_->getColorizable()->getCurrent(inputOptions_[0], inputOptions_[1], inputOptions_[2]);
    GuiDrawSink::current().sheetFrame(*sheet_, x, y, sheetFrame, colour_, fit_, width, height);
}

void GuiFeatureTexturable::drawPart(const std::size_t& part, const int& x, const int& y, const int& w, const int& h)
{
    // Zero sizes are expected here: the loops in drawSliced9 produce them when the tiles end
    // exactly at the far edge.
    if (part >= frames_.size() || sheet_ == nullptr || w <= 0 || h <= 0)
        return;
    const std::int32_t frame = frames_[part] - 1;
    if (frame < 0 || static_cast<std::uint32_t>(frame) >= frameCount_)
        return;
    // Cutting the rectangle to w by h crops the tile at its right and bottom instead of squeezing
    // it.
    sheet_->sprite.setTextureRect(sf::IntRect(0, frame * frameHeight_, w, h));
    drawPicture(x, y, 0);
}

// Pieces are numbered row by row: 0 to 2 along the top, 3 to 5 across the middle, 6 to 8 along the
// bottom, with the corners at 0, 2, 6 and 8. Positions are absolute, so a batch fits one place and
// one size only.
void GuiFeatureTexturable::buildSliced9Batch(const int& px, const int& py)
{
    batcher_ = std::make_unique<CGraphicsBatcher>(sheet_);
    const int fw = frameWidth_;
    const int fh = frameHeight_;
    // Left edge of the right column: px 10, width 100 and frame width 16 give 94.
    const int right = px + owner_->getWidth() - fw;
    const int bottom = py + owner_->getHeight() - fh;
    auto tile = [this](const std::size_t part, const int x, const int y) {
        if (part < frames_.size())
            batcher_->addTile(x, y, frames_[part]);
    };
    for (int y = py + fh; y + fh <= bottom; y += fh)
        for (int x = px + fw; x + fw <= right; x += fw)
            tile(4, x, y);
    for (int y = py + fh; y + fh <= bottom; y += fh) {
        tile(3, px, y);
        tile(5, right, y);
    }
    for (int x = px + fw; x + fw <= right; x += fw) {
        tile(1, x, py);
        tile(7, x, bottom);
    }
    tile(0, px, py);
    tile(2, right, py);
    tile(6, px, bottom);
    tile(8, right, bottom);
    // Records what this batch was built for; drawSliced9 compares these four values at each draw
    // to decide whether it can be used again.
    viewLeft_ = owner_->getWidth();
    viewTop_ = owner_->getHeight();
    batchX_ = px;
    batchY_ = py;
}

void GuiFeatureTexturable::drawSliced9(const int& px, const int& py)
{
    const int width = owner_->getWidth();
    const int height = owner_->getHeight();
    const int fw = frameWidth_;
    const int fh = frameHeight_;
    // Below two frames each way, opposite corners would overlap, so a plain magenta block appears
    // instead. The test for positive frame sizes also keeps the loops finite, as they advance by
    // fw and fh.
    if (width < 2 * fw || height < 2 * fh || fw <= 0 || fh <= 0) {
        Gui::drawRect(px, py, width, height, sf::Color::Magenta);
        return;
    }
    if (strip_ != nullptr) {
        // The batch holds positions: rebuild it when the owner moved too.
        if (batcher_ == nullptr || viewLeft_ != width || viewTop_ != height || batchX_ != px || batchY_ != py)
            buildSliced9Batch(px, py);
        batcher_->draw();
        return;
    }
    const int right = px + width - fw;
    const int bottom = py + height - fh;
    // The last tile in a row or column is cropped to the space left. With px 0, width 35 and fw
    // 10, right is 25: the tile at 10 is 10 wide, the one at 20 is 5 wide, and 30 ends the loop.
    for (int y = py + fh; y <= bottom; y += fh)
        for (int x = px + fw; x <= right; x += fw)
            drawPart(4, x, y, std::min(fw, right - x), std::min(fh, bottom - y));
    for (int y = py + fh; y <= bottom; y += fh) {
        drawPart(3, px, y, fw, std::min(fh, bottom - y));
        drawPart(5, right, y, fw, std::min(fh, bottom - y));
    }
    for (int x = px + fw; x <= right; x += fw) {
        drawPart(1, x, py, std::min(fw, right - x), fh);
        drawPart(7, x, bottom, std::min(fw, right - x), fh);
    }
    drawPart(0, px, py, fw, fh);
    drawPart(2, right, py, fw, fh);
    drawPart(6, px, bottom, fw, fh);
    drawPart(8, right, bottom, fw, fh);
}

} // namespace CVAClient
