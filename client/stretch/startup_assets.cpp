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
#include "client/stretch/vudavir_evod.h"
#include "trellum/conversion.h"
#include "trellum/logger.h"

#include <SFML/Window/ContextSettings.hpp>

#include <cstdint>
#include <string>

using namespace CVAClient;

namespace {

enum class ImageKind { Single, Strip, Collection, Hulls, Tileset };

// One row of the image table; 0 and -1 leave a field at its default.
struct ImageDefinition {
    const char* name;
    ImageKind kind;
    const char* fileName; // empty for the tile set image, which finds its strips
    const char* folder;
    std::int32_t width;
    std::int32_t height;
    std::int32_t stripType; // -1: not set
    bool colorMask;
    // The loading screen's progress text after this definition; null for none.
    const char* status = nullptr;
};

constexpr ImageDefinition imageTable[] = {
    {"graphic_icon", ImageKind::Single, "icon", "UI", 32, 32, -1, true},
    {"graphic_cursor", ImageKind::Strip, "cursor", "UI", 32, 0, -1, true},
    {"graphic_tooltip", ImageKind::Strip, "tooltip", "UI", 8, 0, -1, true},
    {"graphic_hulls", ImageKind::Hulls, "hull", "Hulls", 64, 0, -1, true},
    {"graphic_crawl", ImageKind::Collection, "crawl", "Hulls", 64, 0, 1, true},
    {"graphic_bigcrawl", ImageKind::Collection, "bigcrawl", "Hulls", 128, 0, 1, true},
    {"graphic_drive", ImageKind::Collection, "drive", "Drives", 64, 64, 0, true},
    {"graphic_star", ImageKind::Strip, "star", "Tiles", 64, 0, -1, true, "..Defining assets.."},
    {"graphic_radar", ImageKind::Strip, "radar", "UI", 4, 0, -1, true},
    {"graphic_frame_big", ImageKind::Strip, "frame_big", "UI", 32, 0, -1, true},
    {"graphic_planet", ImageKind::Strip, "planet", "Structures", 128, 0, -1, true},
    {"graphic_sun", ImageKind::Strip, "sun", "Structures", 256, 0, -1, true, "...Defining assets..."},
    {"graphic_explosion", ImageKind::Strip, "explosion", "FX", 32, 0, -1, true},
    {"graphic_target", ImageKind::Strip, "target", "UI", 64, 0, -1, true},
    {"graphic_asteroid", ImageKind::Strip, "asteroid", "Structures", 128, 0, -1, true},
    {"graphic_stuff", ImageKind::Strip, "stuff", "Structures", 64, 0, -1, true},
    {"graphic_platform", ImageKind::Strip, "platform", "Structures", 128, 0, -1, true},
    {"graphic_starbase", ImageKind::Strip, "starbase", "Structures", 256, 0, -1, true},
    {"graphic_portrait", ImageKind::Collection, "portrait", "Portraits", 512, 512, 0, false},
    {"graphic_frame_small", ImageKind::Strip, "frame_small", "UI", 16, 0, -1, true},
    {"graphic_slot", ImageKind::Strip, "slot", "UI", 32, 0, -1, true},
    {"graphic_bolt", ImageKind::Strip, "bolt", "FX", 32, 0, -1, true},
    {"graphic_light", ImageKind::Single, "light", "FX", 64, 0, -1, true},
    {"graphic_plasma", ImageKind::Single, "plasma", "FX", 64, 0, -1, true},
    {"graphic_shield", ImageKind::Strip, "shield", "UI", 16, 0, -1, true},
    {"graphic_shield_anim", ImageKind::Strip, "shieldanim", "FX", 64, 0, -1, false},
    {"graphic_shield_anim128", ImageKind::Strip, "shieldanim128", "FX", 128, 0, -1, false},
    {"graphic_shield_anim256", ImageKind::Strip, "shieldanim256", "FX", 256, 0, -1, false},
    {"graphic_exhaust", ImageKind::Strip, "exhaust", "FX", 32, 0, -1, true},
    {"graphic_bufs_big", ImageKind::Strip, "bufs_big", "UI", 32, 0, -1, true},
    {"graphic_bufs_small", ImageKind::Strip, "bufs_small", "UI", 16, 0, -1, true},
    {"graphic_pointer", ImageKind::Strip, "pointer", "UI", 16, 0, -1, true},
    {"graphic_fighter", ImageKind::Strip, "fighter", "FX", 16, 0, -1, true},
    {"graphic_missile", ImageKind::Strip, "missile", "FX", 16, 0, -1, true},
    {"graphic_panel3", ImageKind::Single, "panel3_strip", "UI", 32, 90, -1, true},
    {"graphic_panel4", ImageKind::Single, "panel4", "UI", 392, 160, -1, true},
    {"graphic_panel6", ImageKind::Single, "panel6", "UI", 392, 160, -1, true},
    {"graphic_panel7", ImageKind::Single, "panel7_strip", "UI", 32, 134, -1, true},
    {"graphic_panel8", ImageKind::Single, "panel8", "UI", 632, 160, -1, true},
    {"graphic_panel9", ImageKind::Single, "panel9_strip", "UI", 32, 90, -1, true, "....Defining assets...."},
    {"graphic_trash1", ImageKind::Strip, "trash1", "Structures", 16, 0, -1, true},
    {"graphic_trash2", ImageKind::Strip, "trash2", "Structures", 16, 0, -1, true},
    {"graphic_trash3", ImageKind::Strip, "trash3", "Structures", 16, 0, -1, true},
    {"graphic_trash4", ImageKind::Strip, "trash4", "Structures", 16, 0, -1, true},
    {"graphic_bar", ImageKind::Strip, "bar", "UI", 8, 0, -1, true},
    {"graphic_object", ImageKind::Strip, "object", "UI", 32, 0, -1, true},
    {"graphic_quickref", ImageKind::Single, "quickref", "UI", 0, 0, -1, true},
    {"graphic_scanner", ImageKind::Single, "scanner", "UI", 156, 100, -1, true},
    {"graphic_space", ImageKind::Collection, "space", "Space", 512, 512, 0, false, ".....Defining assets....."},
    {"graphic_tileset", ImageKind::Tileset, "", "", 64, 0, -1, false, "......Defining assets......"},
};

constexpr const char* fontTable[][2] = {
    {"font_gui", "gui"}, {"font_mono", "mono"}, {"font_sans", "sans"}, {"font_serif", "serif"}};

constexpr const char* shaderTable[] = {"pointLight", "blur", "blur2",   "fxaa", "gamma", "grain",
                                       "grayscale",  "hsv",  "pixelate", "rgb",  "scan",  "sun",
                                       "trans",      "vignette", "los"};

// The composition of a shader that lights points, and of a post-processing one.
constexpr std::int32_t pointLightComposition = 6;
constexpr std::int32_t postProcessingComposition = 5;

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
    if (row.kind != ImageKind::Tileset) {
        asset->setFileName(row.fileName);
        asset->setFilePath(row.folder);
    }
    asset->setModdable(true);
    asset->setColorMask(row.colorMask);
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
        AssetImageCollection* collection = AssetFactory::create<AssetImageCollection>(row.name);
        // The strip type first: a strip collection takes no height.
        if (row.stripType >= 0)
            collection->setStripType(row.stripType != 0);
        configureAndQueue(collection, row);
        break;
    }
    case ImageKind::Tileset:
        // The tile set image finds every tile strip of the tiles folder on its
        // own ("star" among them); it takes no file name or folder.
        configureAndQueue(AssetFactory::create<AssetImageTileset>(row.name), row);
        break;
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

    defineImage({"graphic_text", ImageKind::Strip, "text", "UI", 8, 0, -1, true});
    AssetProvider::loadQueued();
    AssetImageStrip* text = AssetProvider::get<AssetImageStrip>("graphic_text");
    SpriteSheet* textSheet = text != nullptr ? text->getSpriteSheet() : nullptr;
    graphic_text = textSheet;
    setBitmapFontSheet(textSheet);

    defineImage({"graphic_splash", ImageKind::Single, "splash", "UI", 1500, 800, -1, true});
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
        shader->setComposition(fileName == "pointLight" ? pointLightComposition : postProcessingComposition);
        // The line-of-sight shader belongs to the game rules: no mod replaces it.
        shader->setModdable(fileName != "los");
        AssetProvider::queue(shader);
    }
}

void defineLoreAsset()
{
    AssetTextLore* lore = AssetFactory::create<AssetTextLore>("data_lore");
    lore->setFileName("LoreData");
    lore->setModdable(true);
    AssetProvider::queue(lore);
}

void installHullCount()
{
    AudioHooks::setHullCount([] {
        return graphic_hulls != nullptr ? static_cast<std::int32_t>(graphic_hulls->sheets.size()) : 0;
    });
}

void testShaderSupport(const sf::ContextSettings& settings, bool shadersWanted)
{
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
