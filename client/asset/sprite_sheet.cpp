/*
 * Cuts pictures made of stacked square frames into texture pages sized by the client's texture
 * limit, and draws single frames from them. A load gets an image, planSheetLayout decides between
 * one page and several, and buildPages cuts and uploads them. locateFrame goes the other way, from
 * a frame number to a page and rectangle, and must agree with that cutting. appendStrip only
 * gathers frames into images and uploads nothing. Most of the draws share the sheet's one sprite,
 * so its state carries over from draw to draw unless undone. Output passes through the installed
 * sheetDraw, and nothing appears without it.
 */
#include "client/asset/sprite_sheet.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/image_decode_ahead.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "platform/x11_display.h"
#include "trellum/text.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// --- Process-wide state (main thread) --------------------------------------------

std::uint32_t maxTextureSize = 0;
// When set, answers for the card in place of the graphics library, so the limit can be worked out
// with no display.
std::function<std::uint32_t()> cardMaxQuery;
SheetDrawFunction sheetDraw = nullptr;
// Raised before each upload is tried, so failed uploads count too. A whole texture reused as a
// page counts once.
unsigned texturesMade = 0;

// Opaque black, seen wherever no frame was copied onto a page.
const sf::Color pageFill(0, 0, 0, 255);

// The card's limit; 0 while no display can give one (asking the graphics
// library then would end the process).
std::uint32_t cardMaxTextureSize()
{
    if (cardMaxQuery)
        return cardMaxQuery();
    // Has to come before the SFML call below, which needs a graphics context and so a display.
    if (!platform::canOpenX11Display())
        return 0;
    return sf::Texture::getMaximumSize();
}

bool smoothTextures() { return CVAClient::Settings::video::smoothTextures.get(); }

void reportFailedLoad(const std::string& what) { std::printf("Failed to load [%s]\n", what.c_str()); }

// The integer half of a size, as the rotated and centred draws use it.
float half(int size) { return static_cast<float>(size / 2); }

} // namespace

// --- Frame layout --------------------------------------------------------------

SheetLayout planSheetLayout(int width, int height, int frameSize, int maxSize)
{
    // Sizes that cannot hold a frame return before valid is set, and buildPages then adds no page.
    // The divisions below rely on frameSize being above 0 here.
    SheetLayout layout;
    if (frameSize <= 0 || width <= 0 || height <= 0 || maxSize <= 0)
        return layout;
    // Frames along one side of a square page. With a limit of 512 and frames of 32 this is 16, so
    // a page holds 256. A frame larger than the limit still counts as one, which keeps d usable as
    // a divisor.
    const int d = std::max(maxSize / frameSize, 1);
    const int n = height / frameSize;
    if (n <= 0)
        return layout;
    layout.valid = true;
    layout.frameSize = frameSize;
    layout.frameCount = n;
    const long long perPage = static_cast<long long>(d) * d;
    // The quotient rounded up: 300 frames at 256 a page give 299 / 256 + 1 = 2 pages.
    layout.pageCount = static_cast<int>((n - 1) / perPage + 1);
    // The comparison is strict and looks at the height alone. A strip exactly as high as the limit
    // takes the cutting path below, even though its frames fill just one column.
    if (height < maxSize) {
        layout.onePage = true;
        layout.framesPerColumn = n;
        layout.framesPerPage = n;
        layout.pageCount = 1;
        layout.chunkCount = 1;
        layout.pageWidth = width;
        layout.lastPageWidth = width;
        layout.pageHeight = height;
        return layout;
    }
    layout.framesPerColumn = d;
    layout.framesPerPage = static_cast<int>(perPage);
    // A chunk is one column of up to d frames, rounded up: 300 frames in columns of 16 make 19
    // chunks, the last holding 12.
    layout.chunkCount = (n + d - 1) / d;
    layout.pageWidth = maxSize;
    layout.pageHeight = maxSize;
    // The last page is only as wide as the columns it holds. With 19 chunks, 16 to a page, the
    // second page has 3 columns and is 3 * 32 = 96 wide.
    if (layout.pageCount == 1)
        layout.lastPageWidth = frameSize * layout.chunkCount;
    else
        layout.lastPageWidth = frameSize * std::max(layout.chunkCount - (layout.pageCount - 1) * d, 1);
    return layout;
}

// Frames count from 1, up each column from the bottom of the page, then column by column to the
// right. With 256 frames a page, 16 a column, size 32 and page height 512, frame 300 is number 44
// on page 1 (pages count from 0). That is column 2, row 12, so the rectangle starts at left 64,
// top 512 - 384 = 128.
FrameLocation locateFrame(int frame, int framesPerPage, int framesPerColumn, int pageCount, int frameSize,
                          int pageHeight)
{
    FrameLocation location;
    // With no pages or no layout yet there is nothing to divide by, so the answer is the bottom
    // left cell.
    if (framesPerPage <= 0 || framesPerColumn <= 0 || pageCount <= 0) {
        location.rect = sf::IntRect(0, pageHeight - frameSize, frameSize, frameSize);
        return location;
    }
    int page = 0;
    // A frame number below 1 would give a negative column: a rectangle left
    // of the page, drawing pixels of no frame. It shows frame 1.
    int number = std::max(frame, 1);
    if (number > framesPerPage) {
        const int wanted = (number - 1) / framesPerPage;
        // A frame past the last page would name a page the sheet does not
        // have (a read beyond the page list); it shows frame 1 instead.
        if (pageCount < 2 || wanted >= pageCount) {
            number = 1;
        } else {
            page = wanted;
            number -= page * framesPerPage;
        }
    }
    // Rows count from 1 and columns from 0. Taking 1 off first keeps the top frame of a column in
    // it: with 16 a column, number 16 is column 0, row 16, and number 17 is column 1, row 1.
    const int column = (number - 1) / framesPerColumn;
    const int row = std::max(number - column * framesPerColumn, 1);
    location.page = page;
    location.column = column;
    location.row = row;
    location.rect = sf::IntRect(column * frameSize, pageHeight - row * frameSize, frameSize, frameSize);
    return location;
}

// --- Maximum texture size ------------------------------------------------------

std::uint32_t getMaxTextureSize()
{
    // Zero means not worked out yet. The first call reads the setting and the result is kept, so a
    // later change of the setting has no effect until setupMaxTextureSize runs again.
    if (maxTextureSize == 0)
        setupMaxTextureSize(CVAClient::Settings::video::maxTextureSize.get());
    return maxTextureSize;
}

// Settles the limit by the first rule that applies: below 512 becomes 512, above the card's own
// limit becomes that limit, and a size that is no multiple of 64 is rounded up to one.
void setupMaxTextureSize(std::uint32_t configured)
{
    CVAClient::Log::write("Setting up max texture size...", CVAClient::Log::ChannelClient, CVAClient::Log::LevelInfo);
    // The card is not asked when the setting is below 512, since 512 is used then whatever it
    // answers. A result of 0 means unknown and skips the comparison with the card.
    const std::uint32_t card = configured < 512 ? 0 : cardMaxTextureSize();
    std::uint32_t used = configured;
    if (configured < 512) {
        used = 512;
        logClientWarning("Max texture size to small, using: %u", used);
    } else if (card != 0 && configured > card) {
        used = card;
        logClientWarning("Max texture size to large, using: %u", used);
    } else if (configured % 64 != 0) {
        // For 1000 the remainder is 40, so 1000 - 40 + 64 = 1024.
        used = configured - configured % 64 + 64;
        logClientWarning("Max texture size not a multiple of 64, using: %u", used);
    } else {
        logClientInfo("Max texture size is now: %u", used);
    }
    maxTextureSize = used;
}

// An empty function brings back the question to the real card. A limit already worked out stays
// until resetMaxTextureSizeForTesting clears it.
void setCardMaxTextureSizeQueryForTesting(std::function<std::uint32_t()> query) { cardMaxQuery = std::move(query); }

void resetMaxTextureSizeForTesting() { maxTextureSize = 0; }

// The function stays in use for every sheet until replaced; null turns drawing off.
void setSheetDrawFunction(SheetDrawFunction function) { sheetDraw = function; }

unsigned sheetTexturesMade() { return texturesMade; }

// --- Loading -------------------------------------------------------------------

SpriteSheet::SpriteSheet() = default;
SpriteSheet::~SpriteSheet() = default;

// Replaces the whole texture only once the upload has succeeded, so a failure leaves the earlier
// one in place. Empty images are turned away here, and loadWhole counts on that when it divides by
// the width or the height.
bool SpriteSheet::loadWholeTexture(const sf::Image& image)
{
    if (image.getSize().x == 0 || image.getSize().y == 0)
        return false;
    // A new texture each time: the one before may be a page as well.
    auto made = std::make_shared<sf::Texture>();
    ++texturesMade;
    if (!made->loadFromImage(image))
        return false;
    texture = std::move(made);
    return true;
}

void SpriteSheet::loadFromImage(const sf::Image& image) { loadWhole(image, name, true); }

void SpriteSheet::loadImageFile(const std::string& path, bool mask)
{
    // Read as every picture is: one whose header states more than the limits
    // is refused undecoded, and gives an empty image.
    const std::unique_ptr<sf::Image> decoded = CVAClient::ImageDecodeAhead::decode(path);
    sf::Image image;
    // The mask reads pixel (0, 0), which an empty image does not have, so it is applied only to a
    // decoded picture. A failed decode passes the empty image on, and loadWhole reports it under
    // the path.
    if (decoded != nullptr) {
        image = std::move(*decoded);
        if (mask)
            image.createMaskFromColor(image.getPixel(0, 0));
    }
    loadWhole(image, path, false);
}

// Keeps the picture as one texture and then builds pages with its full height as the frame size.
// The same texture is handed on, so a picture lower than the limit is uploaded once and owned by
// both the sheet and its page list.
void SpriteSheet::loadWhole(const sf::Image& image, const std::string& shownName, bool framesAcross)
{
    if (!loadWholeTexture(image)) {
        reportFailedLoad(shownName);
        return;
    }
    width = static_cast<int>(image.getSize().x);
    height = static_cast<int>(image.getSize().y);
    frameSize = width;
    // An SFML sprite holds a pointer to its texture and no copy, so it is pointed at the new one
    // here; the shared ownership keeps that texture alive.
    sprite.setTexture(*texture, true);
    frameCount = framesAcross ? width / height : height / width;
    // A picture that is not square is drawn with the rectangle the sprite already has, since
    // selectFrame then leaves it alone.
    nonSquare = width != height;
    texture->setSmooth(smoothTextures());
    buildPages(image, height, texture);
}

// Unlike loadImageFile, a picture that cannot be decoded is a fatal error here. No whole texture
// is made; the strip goes straight into pages with frames of the given size.
void SpriteSheet::loadStripFile(const std::string& path, int size, bool mask)
{
    const std::unique_ptr<sf::Image> decoded = CVAClient::ImageDecodeAhead::decode(path);
    if (decoded == nullptr) {
        CVAClient::fatalError(
            "Failed to load image file: " + Trellum::replaceAll(getProgramWorkingDirectory(), "~PWD~", path), "",
            false);
        return;
    }
    // The colour of the top left pixel becomes transparent everywhere. This has to happen before
    // the cutting, which copies the pixels as they are.
    if (mask)
        decoded->createMaskFromColor(decoded->getPixel(0, 0));
    buildPages(*decoded, size);
}

void SpriteSheet::buildPages(const sf::Image& image, int size) { buildPages(image, size, nullptr); }

// Adds the image's pages after any the sheet already has. whole, when not null, must hold the same
// pixels as image, because it may become the page itself.
void SpriteSheet::buildPages(const sf::Image& image, int size, const std::shared_ptr<sf::Texture>& whole)
{
    const bool smooth = smoothTextures();
    if (texture)
        texture->setSmooth(smooth);
    const int imageWidth = static_cast<int>(image.getSize().x);
    const int imageHeight = static_cast<int>(image.getSize().y);
    // Bounded to 2^30 so that the unsigned limit fits in an int.
    const int maxSize = static_cast<int>(std::min<std::uint32_t>(getMaxTextureSize(), 1u << 30));
    const SheetLayout layout = planSheetLayout(imageWidth, imageHeight, size, maxSize);
    // An image lower than one frame holds no frame: a page of it would have
    // no frames per column, and every frame selection would divide by zero.
    // Such a sheet keeps no page and draws nothing.
    if (!layout.valid) {
        reportFailedLoad(name);
        return;
    }
    framesPerColumn = layout.framesPerColumn;
    framesPerPage = layout.framesPerPage;

    if (layout.onePage) {
        // The whole image is the one page: the whole texture, when there is
        // one, serves as it (the same pixels, uploaded once).
        std::shared_ptr<sf::Texture> page = whole;
        if (page == nullptr) {
            page = std::make_shared<sf::Texture>();
            ++texturesMade;
            if (!page->loadFromImage(image)) {
                reportFailedLoad(name);
                return;
            }
        }
        page->setSmooth(smooth);
        pages.push_back(page);
        // Resets the rectangle to the full page, which is what a picture that is not square goes
        // on showing.
        sprite.setTexture(*page, true);
        frameSize = size;
        height = static_cast<int>(page->getSize().y);
        width = static_cast<int>(page->getSize().x);
        frameCount = height / width;
        return;
    }

    const int d = layout.framesPerColumn;
    const int n = layout.frameCount;
    const int m = layout.pageHeight;
    std::vector<sf::Image> images(static_cast<std::size_t>(layout.pageCount));
    for (sf::Image& page : images)
        page.create(static_cast<unsigned>(m), static_cast<unsigned>(m), pageFill);
    const long long chunkFull = static_cast<long long>(size) * d;
    // Chunk 0 is the bottom of the strip, and each next one lies above it. For 300 frames of 32
    // (height 9600) and 16 to a column, chunk 1 starts at 9600 - 2 * 512 = 8576 and goes to column
    // 1 of page 0.
    for (int k = 0; k < layout.chunkCount; ++k) {
        long long top = imageHeight - (k + 1) * chunkFull;
        long long chunkHeight = chunkFull;
        // The topmost chunk may be short and takes whatever is left. In the same strip chunk 18
        // has 9600 - 18 * 512 = 384 rows from the top of the image. They are placed at x 64, y 128
        // of page 1, flush with the page's bottom, which is where locateFrame looks for frames 289
        // to 300.
        if (k > 0 && static_cast<long long>(k + 1) * d > n) {
            top = 0;
            chunkHeight = imageHeight - k * chunkFull;
        }
        if (top < 0) {
            chunkHeight += top;
            top = 0;
        }
        const int x = (k % d) * size;
        const int y = static_cast<int>(std::max<long long>(m - chunkHeight, 0));
        // The false at the end copies the alpha values unchanged. Blending instead would mix
        // transparent pixels into the black fill and lose the mask.
        images[static_cast<std::size_t>(k / d)].copy(
            image, static_cast<unsigned>(x), static_cast<unsigned>(y),
            sf::IntRect(0, static_cast<int>(top), imageWidth, static_cast<int>(chunkHeight)), false);
    }
    // Also true of a full last page whose frames do not divide the limit: 17 columns of 30 take
    // 510 of 512.
    if (layout.lastPageWidth != m) {
        sf::Image trimmed;
        trimmed.create(static_cast<unsigned>(layout.lastPageWidth), static_cast<unsigned>(m), pageFill);
        trimmed.copy(images.back(), 0, 0, sf::IntRect(0, 0, std::min(layout.lastPageWidth, m), m), false);
        images.back() = trimmed;
    }

    // The textures are gathered apart and join the page list only when all have been uploaded, so
    // a failure midway adds no page.
    std::vector<std::shared_ptr<sf::Texture>> made;
    made.reserve(images.size());
    for (const sf::Image& page : images) {
        auto pageTexture = std::make_shared<sf::Texture>();
        ++texturesMade;
        if (!pageTexture->loadFromImage(page)) {
            reportFailedLoad(name);
            return;
        }
        pageTexture->setSmooth(smooth);
        made.push_back(pageTexture);
    }
    pages.insert(pages.end(), made.begin(), made.end());
    frameSize = size;
    frameCount = n;
    height = imageHeight;
    width = imageWidth;
}

// Adds the strip's frames, as wide as the image and taken from its bottom up, to the images being
// gathered. Returns the frame width, or 0 when the image holds no whole frame. The place of the
// next frame is kept between calls, and cells are spaced by this strip's width, so strips sharing
// a page need the same width.
int SpriteSheet::appendStrip(const sf::Image& image)
{
    if (texture)
        texture->setSmooth(smoothTextures());
    const int w = static_cast<int>(image.getSize().x);
    const int h = static_cast<int>(image.getSize().y);
    frameSize = w;
    // An empty image has no frame width to divide the page by.
    if (w <= 0)
        return 0;
    // The bound of 2^15 keeps d * d within an int even for frames one pixel wide: 2^30.
    const int m = static_cast<int>(std::min<std::uint32_t>(getMaxTextureSize(), 1u << 15));
    const int d = std::max(m / w, 1);
    framesPerColumn = d;
    framesPerPage = d * d;
    const int n = h / w;
    if (n == 0)
        return 0;
    if (buildImages.empty()) {
        buildImages.push_back(std::make_unique<sf::Image>());
        buildImages.back()->create(static_cast<unsigned>(m), static_cast<unsigned>(m), pageFill);
    }
    // Cells fill from left to right and then downwards, unlike the columns of buildPages. With 16
    // cells a side, the 300th frame gathered has 43 before it on page 1 and lands in column 11,
    // row 2, both from 0.
    for (int e = 0; e < n; ++e) {
        buildImages[static_cast<std::size_t>(appendPage)]->copy(
            image, static_cast<unsigned>(appendColumn * w), static_cast<unsigned>(appendRow * w),
            sf::IntRect(0, h - w * (e + 1), w, w), false);
        if (++appendColumn == d) {
            appendColumn = 0;
            if (++appendRow == d) {
                appendRow = 0;
                // The next page is made as soon as one is full, so appendPage names an existing
                // image for the next frame. Frames that fill a page exactly leave an empty page
                // after it.
                buildImages.push_back(std::make_unique<sf::Image>());
                buildImages.back()->create(static_cast<unsigned>(m), static_cast<unsigned>(m), pageFill);
                ++appendPage;
            }
        }
        ++appendedFrames;
    }
    return w;
}

// --- Frames --------------------------------------------------------------------

FrameLocation SpriteSheet::locate(int frame) const
{
    const int firstHeight = pages.empty() ? height : static_cast<int>(pages.front()->getSize().y);
    FrameLocation location = locateFrame(frame, framesPerPage, framesPerColumn, static_cast<int>(pages.size()),
                                         frameSize, firstHeight);
    // Pages need not be equally high, and rows are measured from the bottom, so the top is worked
    // out again from the height of the page the frame is on.
    if (!pages.empty()) {
        const int pageHeight = static_cast<int>(pages[static_cast<std::size_t>(location.page)]->getSize().y);
        location.rect.top = pageHeight - location.row * frameSize;
    }
    return location;
}

int SpriteSheet::pageOf(int frame) const { return pages.empty() ? 0 : locate(frame).page; }

// Points the shared sprite at the frame's page and rectangle, leaving colour, scale, origin and
// rotation alone. The false keeps SFML from resetting the rectangle to the full page.
void SpriteSheet::selectFrame(int frame)
{
    if (pages.empty())
        return;
    const FrameLocation location = locate(frame);
    sprite.setTexture(*pages[static_cast<std::size_t>(location.page)], false);
    if (!nonSquare)
        sprite.setTextureRect(location.rect);
}

// --- Draws ---------------------------------------------------------------------

void SpriteSheet::drawSprite(int counted) { drawSprite(sf::RenderStates::Default, counted); }

// The one way out for the shared sprite; counted is handed on unchanged.
void SpriteSheet::drawSprite(const sf::RenderStates& states, int counted)
{
    if (sheetDraw)
        sheetDraw(sprite, states, counted);
}

void SpriteSheet::draw(int x, int y, int frame)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    drawSprite(1);
}

// The colour multiplies the texture's pixels and is put back afterwards, because plain draws use
// whatever colour the sprite has.
void SpriteSheet::drawTinted(float x, float y, int frame, const sf::Color& colour)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    sprite.setPosition(x, y);
    sprite.setColor(colour);
    drawSprite(1);
    sprite.setColor(saved);
}

// Multiplying by a nearly black colour leaves the frame's outline as a dark shape, at about half
// opacity (127 of 255).
void SpriteSheet::drawShadow(int x, int y, int frame) { drawTinted(static_cast<float>(x), static_cast<float>(y), frame, sf::Color(10, 10, 10, 127)); }

// Keeps the sprite's own tint and lowers only the opacity.
void SpriteSheet::drawGhost(int x, int y, int frame)
{
    sf::Color ghost = sprite.getColor();
    ghost.a = 127;
    drawTinted(static_cast<float>(x), static_cast<float>(y), frame, ghost);
}

// The point x, y is where the pivot lands, not the top left corner. The pivot is the frame's
// middle moved by ox, oy: width 32 with ox 4 turns about 20 across. The half is a whole number, so
// width 33 gives 16.
void SpriteSheet::drawRotated(int x, int y, int frame, float angle, const sf::Color& colour, int ox, int oy)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite.setOrigin(half(width) + static_cast<float>(ox), half(width) + static_cast<float>(oy));
    sprite.setRotation(angle);
    sprite.setColor(colour);
    drawSprite(1);
    sprite.setColor(saved);
    sprite.setRotation(0.0f);
    sprite.setOrigin(0.0f, 0.0f);
}

void SpriteSheet::drawRotatedTranslucent(int x, int y, int frame, float angle, const sf::Color& colour, int ox,
                                         int oy)
{
    sf::Color translucent = colour;
    translucent.a = 127;
    drawRotated(x, y, frame, angle, translucent, ox, oy);
}

// Like drawRotated in its pivot, but with the sprite's present colour at alpha 127 in place of a
// given one.
void SpriteSheet::drawRotatedGhost(int x, int y, int frame, float angle, int ox, int oy)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    sf::Color ghost = saved;
    ghost.a = 127;
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite.setOrigin(half(width) + static_cast<float>(ox), half(width) + static_cast<float>(oy));
    sprite.setRotation(angle);
    sprite.setColor(ghost);
    drawSprite(1);
    sprite.setColor(saved);
    sprite.setOrigin(0.0f, 0.0f);
}

// Stretches the frame to w by h pixels with its top left corner at x, y. A w or h of 0 leaves that
// direction at full size.
void SpriteSheet::drawSized(int x, int y, int w, int h, int frame)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const float full = static_cast<float>(width);
    const float sx = w == 0 ? 1.0f : static_cast<float>(w) / full;
    const float sy = h == 0 ? 1.0f : static_cast<float>(h) / full;
    // scale multiplies the scale the sprite has, so this counts on it being 1, and the draws that
    // scale set it back to 1 for the next.
    sprite.scale(sx, sy);
    sprite.setOrigin(full * 0.5f, full * 0.5f);
    // Makes up for the centred origin. For width 32 and w 48 the scale is 1.5 and the position x +
    // 24; the left edge lies 16 * 1.5 = 24 before it, at x.
    sprite.setPosition(static_cast<float>(x) + full * sx / 2.0f, static_cast<float>(y) + full * sy / 2.0f);
    drawSprite(1);
    sprite.setScale(1.0f, 1.0f);
    sprite.setOrigin(0.0f, 0.0f);
}

// Works because drawSized never sets a colour, so the one set here lasts through it.
void SpriteSheet::drawSizedTinted(int x, int y, int w, int h, int frame, const sf::Color& colour)
{
    const sf::Color saved = sprite.getColor();
    sprite.setColor(colour);
    drawSized(x, y, w, h, frame);
    sprite.setColor(saved);
}

// Sizes in percent, growing from the top left corner at x, y. Here 0 percent really means no size,
// unlike in drawScaledTinted.
void SpriteSheet::drawScaled(int x, int y, int wPct, int hPct, int frame, const sf::Color& colour)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite.setColor(colour);
    sprite.scale(static_cast<float>(wPct) / 100.0f, static_cast<float>(hPct) / 100.0f);
    drawSprite(1);
    sprite.setScale(1.0f, 1.0f);
    sprite.setColor(saved);
}

// x, y is the middle, and the frame grows evenly around it: width 32 at 200 percent reaches from x
// - 32 to x + 32 before turning.
void SpriteSheet::drawScaledRotatedCentre(int x, int y, int wPct, int hPct, int frame, float angle,
                                          const sf::Color& colour)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    sprite.setOrigin(half(width), half(width));
    sprite.setRotation(angle);
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite.setColor(colour);
    sprite.scale(static_cast<float>(wPct) / 100.0f, static_cast<float>(hPct) / 100.0f);
    drawSprite(2);
    sprite.setScale(1.0f, 1.0f);
    sprite.setColor(saved);
    sprite.setOrigin(0.0f, 0.0f);
}

// Keeps the top left corner at x, y as drawSized does, with sizes in percent; 0 percent means full
// size. Width 32 at 50 percent is placed at x + 8, and its left edge is 16 * 0.5 = 8 before that.
void SpriteSheet::drawScaledTinted(float x, float y, float wPct, float hPct, int frame, const sf::Color& colour)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    const float full = static_cast<float>(width);
    const float sx = wPct == 0.0f ? 1.0f : wPct / 100.0f;
    const float sy = hPct == 0.0f ? 1.0f : hPct / 100.0f;
    sprite.scale(sx, sy);
    sprite.setOrigin(full * 0.5f, full * 0.5f);
    sprite.setPosition(x + full * sx / 2.0f, y + full * sy / 2.0f);
    sprite.setColor(colour);
    drawSprite(0);
    sprite.setScale(1.0f, 1.0f);
    sprite.setRotation(0.0f);
    sprite.setOrigin(0.0f, 0.0f);
    sprite.setColor(saved);
}

void SpriteSheet::drawScaledTinted(int x, int y, int wPct, int hPct, int frame, const sf::Color& colour)
{
    // The casts choose the float version. Plain ints would match this one again and it would call
    // itself without end.
    drawScaledTinted(static_cast<float>(x), static_cast<float>(y), static_cast<float>(wPct),
                     static_cast<float>(hPct), frame, colour);
}

// x, y is the middle of the frame, as in drawScaledRotatedCentre, but the origin is the exact
// half: 16.5 for width 33 rather than 16.
void SpriteSheet::drawScaledRotated(int x, int y, int wPct, int hPct, int frame, float angle, const sf::Color& colour)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    const float full = static_cast<float>(width);
    sprite.scale(static_cast<float>(wPct) / 100.0f, static_cast<float>(hPct) / 100.0f);
    sprite.setOrigin(full * 0.5f, full * 0.5f);
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sprite.setRotation(angle);
    sprite.setColor(colour);
    drawSprite(1);
    sprite.setScale(1.0f, 1.0f);
    sprite.setRotation(0.0f);
    sprite.setOrigin(0.0f, 0.0f);
    sprite.setColor(saved);
}

void SpriteSheet::drawScaledRotatedInCell(int x, int y, int wPct, int hPct, int frame, float angle)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const float f = static_cast<float>(frameSize);
    const float sx = static_cast<float>(wPct) / 100.0f;
    const float sy = static_cast<float>(hPct) / 100.0f;
    sprite.scale(sx, sy);
    // The pivot is moved by half the room the scaling leaves. A 32 pixel frame at 50 percent has
    // its middle at x + 8 and spans x to x + 16; at 100 percent its middle is at x itself.
    sprite.setPosition((f - f * sx) * 0.5f + static_cast<float>(x), (f - f * sy) * 0.5f + static_cast<float>(y));
    sprite.setOrigin(half(width), half(width));
    sprite.setRotation(angle);
    drawSprite(1);
    sprite.setScale(1.0f, 1.0f);
    sprite.setRotation(0.0f);
    sprite.setOrigin(0.0f, 0.0f);
}

void SpriteSheet::drawShaderTinted(int x, int y, int frame)
{
    if (pages.empty())
        return;
    selectFrame(frame);
    const sf::Color saved = sprite.getColor();
    // With the shader, the colour travels as the uniform col0 and the sprite keeps its own tint.
    // Without it, the same colour is applied as an ordinary tint, which multiplies the pixels.
    if (shader_trans) {
        shader_trans->setUniform("col0", sf::Glsl::Vec4(color));
        sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
        sf::RenderStates states;
        states.shader = shader_trans;
        drawSprite(states, 1);
        sprite.setColor(saved);
        return;
    }
    sprite.setColor(color);
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    drawSprite(1);
    sprite.setColor(saved);
    sprite.setOrigin(0.0f, 0.0f);
    sprite.setPosition(0.0f, 0.0f);
    sprite.setRotation(0.0f);
}

// Draws a separate rectangle textured with the frame, so any w and h work without touching the
// sprite's scale arithmetic. It turns about its top left corner at x, y, and fill multiplies the
// frame's pixels.
void SpriteSheet::drawStretched(int x, int y, int w, int h, int frame, const sf::Color& fill, float angle)
{
    if (pages.empty())
        return;
    const FrameLocation location = locate(frame);
    const sf::Texture* page = pages[static_cast<std::size_t>(location.page)].get();
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(w), static_cast<float>(h)));
    shape.setPosition(static_cast<float>(x), static_cast<float>(y));
    shape.setFillColor(fill);
    shape.setTexture(page);
    shape.setTextureRect(location.rect);
    shape.setRotation(angle);
    // The sprite is not drawn here but is still left on this page at scale 1.
    sprite.setTexture(*page, false);
    sprite.setScale(1.0f, 1.0f);
    if (sheetDraw)
        sheetDraw(shape, sf::RenderStates::Default, 1);
}

// Draws the frame twice in the same place within one call: first tinted a, then tinted b over it,
// so a shows only where b lets it through.
void SpriteSheet::drawTwoTone(int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle, int ox,
                              int oy)
{
    if (pages.empty())
        return;
    const FrameLocation location = locate(frame);
    const float f = static_cast<float>(frameSize);
    const float left = static_cast<float>(location.rect.left);
    const float top = static_cast<float>(location.rect.top);
    sf::VertexArray quads(sf::Quads, 8);
    for (std::size_t tone = 0; tone < 2; ++tone) {
        const sf::Color& colour = tone == 0 ? a : b;
        const std::size_t i = tone * 4;
        // Each corner pairs a place in a frame-sized square with a place on the page, the latter
        // in pixels, as SFML's default states expect.
        quads[i] = sf::Vertex({0.0f, 0.0f}, colour, {left, top});
        quads[i + 1] = sf::Vertex({f, 0.0f}, colour, {left + f, top});
        quads[i + 2] = sf::Vertex({f, f}, colour, {left + f, top + f});
        quads[i + 3] = sf::Vertex({0.0f, f}, colour, {left, top + f});
    }
    sf::RenderStates states;
    states.texture = pages[static_cast<std::size_t>(location.page)].get();
    // SFML applies the transform added last to the points first: the quads are moved to x - ox, y
    // - oy and then turned. Swapping the two calls would turn the offset as well.
    states.transform.rotate(angle, static_cast<float>(x + width / 2), static_cast<float>(y + height / 2));
    states.transform.translate(static_cast<float>(x - ox), static_cast<float>(y - oy));
    if (sheetDraw)
        sheetDraw(quads, states, 1);
}

// Draws from the shared graphic_bar sheet, and does nothing while that is null.
void drawStretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& fill, float angle)
{
    if (graphic_bar)
        graphic_bar->drawStretched(x, y, w, h, frame, fill, angle);
}
