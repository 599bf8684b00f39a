/*
 * Runs a painter into an off-screen texture and turns the resulting pixels into the asset's sheet.
 * Both load and getSpriteSheet lead to read: load when the provider loads eagerly, getSpriteSheet
 * on first use when it loads lazily. read replaces the texture first and the sheet last, so a
 * failed run leaves an earlier sheet in place. The function installed by setPaintInto is shared by
 * the render images.
 */
#include "client/asset/asset_image_render.h"

#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/runtime/log.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

namespace CVAClient {

namespace {

AssetImageRender::PaintInto paintInto;

// A negative size becomes 0 before the cast; -1 would otherwise turn into 4294967295.
std::uint32_t renderUnsigned(std::int32_t value) { return value < 0 ? 0 : static_cast<std::uint32_t>(value); }

} // namespace

AssetImageRender::AssetImageRender() { subType = Render; }

AssetImageRender::~AssetImageRender() { delete renderTexture; }

std::string AssetImageRender::findFile() { throwUnusedMethod(); }
Asset* AssetImageRender::setFileName(const std::string&) { throwUnusedMethod(); }
Asset* AssetImageRender::setFilePath(const std::string&) { throwUnusedMethod(); }
Asset* AssetImageRender::setModdable(const bool&) { throwUnusedMethod(); }

void AssetImageRender::setPaintInto(PaintInto function) { paintInto = std::move(function); }

bool AssetImageRender::read()
{
    if (!renderFunction)
        return false;
    Log::Profiler block("AssetImageRender %s Read '%s'", AssetProvider::loadsLazily() ? "Lazy" : "Full", name.c_str());
    delete renderTexture;
    renderTexture = new sf::RenderTexture;
    if (width <= 0 || height <= 0
        || !renderTexture->create(static_cast<unsigned int>(width), static_cast<unsigned int>(height)))
        return false;
    const std::function<void()> paint = [this] { renderFunction(this); };
    // A drawing function that throws (a primitive handed an asset slot that
    // throws "Unused method!") took the whole client down through
    // std::terminate in the middle of the start-up's load: the render image
    // fails instead, and is drawn as the default graphic.
    try {
        if (paintInto)
            paintInto(*renderTexture, paint);
        else
            paint();
    } catch (const std::exception& error) {
        AssetLog::debug(logPrefix("read") + "Painting failed: '" + name + "' (" + error.what() + ")");
        return false;
    } catch (...) {
        AssetLog::debug(logPrefix("read") + "Painting failed: '" + name + "'");
        return false;
    }
    // The painter must have displayed the texture by now, because the pixels are copied from its
    // finished picture.
    sf::Image image = renderTexture->getTexture().copyToImage();
    delete spriteSheet;
    // Cleared before makeSheet runs, so an exception there cannot leave the member pointing at the
    // deleted sheet.
    spriteSheet = nullptr;
    spriteSheet = makeSheet(image, false, width, name);
    AssetLog::debug(logPrefix("read") + "Loading succeeded: '" + name + "'");
    return true;
}

void AssetImageRender::load()
{
    if (AssetProvider::loadsLazily())
        return;
    notify(onLoadBegin, nullptr);
    // A failed read still goes on to onLoadEnd, with onLoadFailed in between.
    notify(read() ? onLoadSucceeded : onLoadFailed, nullptr);
    AssetLog::debug(logPrefix("load") + "Loading done: '" + name + "'");
    notify(onLoadEnd, nullptr);
}

SpriteSheet* AssetImageRender::getSpriteSheet()
{
    // A failed read leaves the sheet null, so the next call in lazy mode tries again.
    if (spriteSheet == nullptr && AssetProvider::loadsLazily())
        read();
    if (spriteSheet != nullptr)
        return spriteSheet;
    return AssetProvider::getDefaultGraphic(renderUnsigned(width), renderUnsigned(height));
}

} // namespace CVAClient
