#pragma once
// The sheets, assets and shaders of fixed graphic assets that the drawing
// code reads directly, one slot per asset name. The asset loader fills them
// by name when it configures the graphics and the shaders (the bitmap font
// and the splash are set by the start-up definitions); each is null while its
// asset is undefined (a shader also when it could not be built), and every
// user tests for null. The slots point at sheets and assets the provider
// owns.

class SpriteSheet;
namespace sf {
class Shader;
}
namespace CVAClient {
class AssetImageCollection;
class AssetImageHulls;
class AssetImageTileset;
} // namespace CVAClient

// The bitmap font ("graphic_text") and the loading splash ("graphic_splash").
inline SpriteSheet* graphic_text = nullptr;
inline SpriteSheet* graphic_splash = nullptr;

// --- Sheets of the graphics table ----------------------------------------------------
inline SpriteSheet* graphic_asteroid = nullptr;
inline SpriteSheet* graphic_bar = nullptr; // gauge and bar pieces
inline SpriteSheet* graphic_bolt = nullptr;
inline SpriteSheet* graphic_bufs_big = nullptr;
inline SpriteSheet* graphic_bufs_small = nullptr;
// The pointers and highlights; frame 104 marks a ship blip on the maps.
inline SpriteSheet* graphic_cursor = nullptr;
inline SpriteSheet* graphic_exhaust = nullptr; // ship exhausts
inline SpriteSheet* graphic_explosion = nullptr;
inline SpriteSheet* graphic_fighter = nullptr;
inline SpriteSheet* graphic_missile = nullptr;
inline SpriteSheet* graphic_frame_big = nullptr;
inline SpriteSheet* graphic_frame_small = nullptr;
inline SpriteSheet* graphic_icon = nullptr;
inline SpriteSheet* graphic_object = nullptr;
inline SpriteSheet* graphic_panel3 = nullptr;
inline SpriteSheet* graphic_panel4 = nullptr;
inline SpriteSheet* graphic_panel6 = nullptr;
inline SpriteSheet* graphic_panel7 = nullptr;
inline SpriteSheet* graphic_panel8 = nullptr;
inline SpriteSheet* graphic_panel9 = nullptr;
inline SpriteSheet* graphic_planet = nullptr;
inline SpriteSheet* graphic_platform = nullptr;
inline SpriteSheet* graphic_pointer = nullptr;
inline SpriteSheet* graphic_quickref = nullptr;
inline SpriteSheet* graphic_radar = nullptr;
inline SpriteSheet* graphic_scanner = nullptr;
inline SpriteSheet* graphic_light = nullptr;
inline SpriteSheet* graphic_plasma = nullptr;
inline SpriteSheet* graphic_shield = nullptr;
inline SpriteSheet* graphic_slot = nullptr;
inline SpriteSheet* graphic_shield_anim = nullptr;
inline SpriteSheet* graphic_shield_anim128 = nullptr;
inline SpriteSheet* graphic_shield_anim256 = nullptr;
inline SpriteSheet* graphic_star = nullptr;
inline SpriteSheet* graphic_starbase = nullptr; // the rotating starbase
inline SpriteSheet* graphic_stuff = nullptr;
inline SpriteSheet* graphic_sun = nullptr;
inline SpriteSheet* graphic_target = nullptr;
inline SpriteSheet* graphic_tooltip = nullptr;
inline SpriteSheet* graphic_trash1 = nullptr;
inline SpriteSheet* graphic_trash2 = nullptr;
inline SpriteSheet* graphic_trash3 = nullptr;
inline SpriteSheet* graphic_trash4 = nullptr;

// --- Assets of the graphics table -----------------------------------------------------
inline CVAClient::AssetImageCollection* graphic_bigcrawl = nullptr;
inline CVAClient::AssetImageCollection* graphic_crawl = nullptr;
inline CVAClient::AssetImageCollection* graphic_drive = nullptr;
inline CVAClient::AssetImageCollection* graphic_portrait = nullptr;
// Filled only while video.bspEnabled is on.
inline CVAClient::AssetImageCollection* graphic_space = nullptr;
// The hull set every ship animates through.
inline CVAClient::AssetImageHulls* graphic_hulls = nullptr;
// The tile sets of the tile renderer and the door code.
inline CVAClient::AssetImageTileset* graphic_tileset = nullptr;

// --- Shaders --------------------------------------------------------------------------
inline sf::Shader* shader_pointLight = nullptr;
inline sf::Shader* shader_blur = nullptr;
inline sf::Shader* shader_blur2 = nullptr;
inline sf::Shader* shader_fxaa = nullptr;
inline sf::Shader* shader_gamma = nullptr;
inline sf::Shader* shader_grain = nullptr;
inline sf::Shader* shader_grayscale = nullptr;
inline sf::Shader* shader_hsv = nullptr;
inline sf::Shader* shader_pixelate = nullptr;
inline sf::Shader* shader_rgb = nullptr;
inline sf::Shader* shader_scan = nullptr;
inline sf::Shader* shader_sun = nullptr;
// The tinting shader of exhausts and sheet-coloured draws.
inline sf::Shader* shader_trans = nullptr;
inline sf::Shader* shader_vignette = nullptr;
