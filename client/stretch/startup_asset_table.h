#pragma once
// The tables of the assets the client defines in code at start-up: the
// fonts, the images in definition order, the shaders and the lore text.
// Data only, with no dependency, so that the demo data generator
// (tools/demodata) draws exactly the files these definitions look for.

#include <cstdint>

namespace StartupAssets {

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

// The bitmap-text sheet and the splash picture, defined and loaded first.
inline constexpr ImageDefinition textImage = {"graphic_text", ImageKind::Strip, "text", "UI", 8, 0, -1, true};
inline constexpr ImageDefinition splashImage = {"graphic_splash", ImageKind::Single, "splash", "UI", 1500, 800, -1,
                                                true};

// The other images, defined after the splash.
inline constexpr ImageDefinition imageTable[] = {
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

// Asset name and file name of each font.
inline constexpr const char* fontTable[][2] = {
    {"font_gui", "gui"}, {"font_mono", "mono"}, {"font_sans", "sans"}, {"font_serif", "serif"}};

inline constexpr const char* shaderTable[] = {"pointLight", "blur", "blur2",   "fxaa", "gamma", "grain",
                                              "grayscale",  "hsv",  "pixelate", "rgb",  "scan",  "sun",
                                              "trans",      "vignette", "los"};

// The composition of the shader that lights points (fragment and vertex
// stage), and of the post-processing ones (fragment stage only).
inline constexpr std::int32_t pointLightComposition = 6;
inline constexpr std::int32_t postProcessingComposition = 5;
inline constexpr const char* pointLightShader = "pointLight";

// The lore text: asset name and file name.
inline constexpr const char* loreAsset = "data_lore";
inline constexpr const char* loreFile = "LoreData";

} // namespace StartupAssets
