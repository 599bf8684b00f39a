/*
 * Turns the rows of the start-up tables into asset objects for the asset provider's queue, and
 * separately settles whether shaders are used. Each object is created by name, filled in and only
 * then queued. Images pass through defineImage, which picks the asset class by kind, and
 * configureAndQueue, which sets the shared fields. defineGraphicAssets also loads the queue twice
 * on its way, for the text sheet and then for the splash, so the order of its steps matters.
 */
#include "client/stretch/startup_assets.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/asset/graphic_slots.h"
#include "client/audio/audio_hooks.h"
#include "client/environment.h"
#include "client/runtime/log.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "client/stretch/startup_asset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/conversion.h"
#include "trellum/logger.h"

#include <SFML/Window/ContextSettings.hpp>

#include <cstdint>
#include <string>

using namespace CVAClient;
using namespace StartupAssets;

namespace {

// The text is logged and the number compared, so the two must change together.
constexpr const char* minimumOpenGLText = "1.1";
constexpr float minimumOpenGLVersion = 1.1f;

void logInfo(const std::string& text)
{
    if (Trellum::Logger* logger = Log::clientLogger())
        logger->info(text);
}

// The fields every image kind shares, then the queue.
template <typename T>
void configureAndQueue(T* asset, const ImageDefinition& row)
{
    // A plain if, so the body compiles for each asset type and the tile set class needs these
    // setters too, although they are not called for it. Its row holds empty strings, which would
    // otherwise be set as file name and folder.
    if (row.kind != ImageKind::Tileset) {
        asset->setFileName(row.fileName);
        asset->setFilePath(row.folder);
    }
    asset->setModdable(true);
    asset->setColorMask(row.colorMask);
    // 0 means unset: graphic_star sets a width of 64 and keeps its default height,
    // graphic_quickref keeps both defaults.
    if (row.width != 0)
        asset->setWidth(row.width);
    if (row.height != 0)
        asset->setHeight(row.height);
    AssetProvider::queue(asset);
}

void defineImage(const ImageDefinition& row)
{
    switch (row.kind) {
    case ImageKind::Single:
        configureAndQueue(AssetFactory::create<AssetImageSingle>(row.name), row);
        break;
    case ImageKind::Strip:
        configureAndQueue(AssetFactory::create<AssetImageStrip>(row.name), row);
        break;
    case ImageKind::Hulls:
        configureAndQueue(AssetFactory::create<AssetImageHulls>(row.name), row);
        break;
    case ImageKind::Collection: {
        // stripType has three states: -1 leaves the class's default, 0 passes false
        // (graphic_drive) and 1 passes true (graphic_crawl).
        AssetImageCollection* collection = AssetFactory::create<AssetImageCollection>(row.name);
        // The strip type first: a strip collection takes no height.
        if (row.stripType >= 0)
            collection->setStripType(row.stripType != 0);
        configureAndQueue(collection, row);
        break;
    }
    case ImageKind::Tileset: {
        // The tile set image finds every tile strip of the tiles folder on its
        // own; it takes no file name or folder. The star shimmer strip lies
        // there too but is an image of its own ("graphic_star"), no tile set.
        AssetImageTileset* tileset = AssetFactory::create<AssetImageTileset>(row.name);
        tileset->addFileIgnore("star");
        configureAndQueue(tileset, row);
        break;
    }
    }
}

} // namespace

void defineGraphicAssets()
{
    for (const auto& font : fontTable) {
        AssetTextFont* asset = AssetFactory::create<AssetTextFont>(font[0]);
        asset->setFileName(font[1]);
        asset->setModdable(true);
        AssetProvider::queue(asset);
    }

    defineImage(textImage);
    // The load has to come before the sheet is fetched for the slot and the bitmap font. If the
    // image or its sheet is missing, both are given null.
    AssetProvider::loadQueued();
    AssetImageStrip* text = AssetProvider::get<AssetImageStrip>("graphic_text");
    SpriteSheet* textSheet = text != nullptr ? text->getSpriteSheet() : nullptr;
    graphic_text = textSheet;
    setBitmapFontSheet(textSheet);

    defineImage(splashImage);
    AssetProvider::loadQueued();
    AssetImageSingle* splash = AssetProvider::get<AssetImageSingle>("graphic_splash");
    graphic_splash = splash != nullptr ? splash->getSpriteSheet() : nullptr;
    showLoadingStatus(".Defining assets.");

    for (const ImageDefinition& row : imageTable) {
        defineImage(row);
        if (row.status != nullptr)
            showLoadingStatus(row.status);
    }
}

void defineShaderAssets()
{
    for (const char* file : shaderTable) {
        const std::string fileName = file;
        AssetTextShader* shader = AssetFactory::create<AssetTextShader>("shader_" + fileName);
        shader->setFileName(fileName);
        shader->setBuildShader(true);
        // fileName is a std::string, so this compares content, not pointers. Only pointLight gets
        // composition 6; the others, los included, get 5.
        shader->setComposition(fileName == pointLightShader ? pointLightComposition : postProcessingComposition);
        // The line-of-sight shader belongs to the game rules: no mod replaces it.
        shader->setModdable(fileName != "los");
        AssetProvider::queue(shader);
    }
}

void defineLoreAsset()
{
    AssetTextLore* lore = AssetFactory::create<AssetTextLore>(loreAsset);
    lore->setFileName(loreFile);
    lore->setModdable(true);
    AssetProvider::queue(lore);
}

void installHullCount()
{
    // The lambda captures nothing and reads the slot on each call, so it can be installed before
    // the hull images are loaded and follows later changes of the slot.
    AudioHooks::setHullCount([] {
        return graphic_hulls != nullptr ? static_cast<std::int32_t>(graphic_hulls->sheets.size()) : 0;
    });
}

void testShaderSupport(const sf::ContextSettings& settings, bool shadersWanted)
{
    // Both switches go off first, so each early return below leaves shaders off even when an
    // earlier test had turned them on. They are raised together at the end.
    setShadersSupported(false);
    shadersEnabled = false;
    logInfo("Testing shader support...");
    if (!shadersWanted) {
        logInfo("Shaders are turned off by configuration!");
        return;
    }
    const float version = getOpenGLVersion(settings);
    logInfo("Using OpenGL version: " + Trellum::convert<std::string>(version));
    if (version < minimumOpenGLVersion) {
        logInfo(std::string("Shaders are turned off, because the minimum required OpenGL version is ") +
                minimumOpenGLText + "!");
        return;
    }
    logInfo("Shaders are supported and ready to use!");
    setShadersSupported(true);
    shadersEnabled = true;
}
