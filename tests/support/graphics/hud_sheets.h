#pragma once
// Generated pictures in every published slot the older HUD reads, for the
// tests, the demo and the benchmark that draw the HUD: each sheet one plain
// colour of its own ("graphic_bar" white, so a bar shows its tint), the
// panels at their real sizes, the font a glyph sheet of the glyph widths, the
// portraits one plain picture, and an empty tile set. The slots' earlier
// contents come back when the object goes. Needs a display (the sheets are
// textures); the slot list and the bare sheets do not.

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/stretch/bitmap_font.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A published sheet slot of the HUD, its asset name and the size of its
// generated picture.
struct HudSheetSlot {
    const char* name;
    SpriteSheet** slot;
    int width;
    int height;
};

inline constexpr std::size_t hudSheetCount = 15;

inline const std::array<HudSheetSlot, hudSheetCount>& hudSheetSlots()
{
    static const std::array<HudSheetSlot, hudSheetCount> published = {{
        {"graphic_frame_big", &graphic_frame_big, 32, 32},
        {"graphic_frame_small", &graphic_frame_small, 16, 16},
        {"graphic_slot", &graphic_slot, 32, 32},
        {"graphic_object", &graphic_object, 32, 32},
        {"graphic_text", &graphic_text, 8, 8},
        {"graphic_bar", &graphic_bar, 16, 16},
        {"graphic_bufs_big", &graphic_bufs_big, 32, 32},
        {"graphic_bufs_small", &graphic_bufs_small, 16, 16},
        {"graphic_panel4", &graphic_panel4, 392, 160},
        {"graphic_panel6", &graphic_panel6, 392, 160},
        {"graphic_panel7", &graphic_panel7, 252, 135},
        {"graphic_panel8", &graphic_panel8, 632, 160},
        {"graphic_scanner", &graphic_scanner, 160, 120},
        {"graphic_icon", &graphic_icon, 16, 16},
        {"graphic_stuff", &graphic_stuff, 32, 32},
    }};
    return published;
}

// The plain colour of the sheet with the asset name; opaque black for a
// name that is not a HUD sheet.
inline sf::Color hudSheetColour(const std::string& name)
{
    if (name == "graphic_bar")
        return sf::Color::White;
    const auto& slots = hudSheetSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (name == slots[i].name) {
            const auto n = static_cast<sf::Uint8>(i + 1);
            return sf::Color(static_cast<sf::Uint8>(n * 16), static_cast<sf::Uint8>(255 - n * 15),
                             static_cast<sf::Uint8>(60 + n * 9));
        }
    return sf::Color::Black;
}

// Bare sheets (no pictures, nothing drawn) in the published slots, for a
// build without a display; the slots' earlier contents come back after.
class BareHudSheets {
public:
    BareHudSheets()
    {
        const auto& slots = hudSheetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            saved[i] = *slots[i].slot;
            *slots[i].slot = &sheets[i];
        }
    }
    ~BareHudSheets()
    {
        const auto& slots = hudSheetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            *slots[i].slot = saved[i];
    }
    BareHudSheets(const BareHudSheets&) = delete;
    BareHudSheets& operator=(const BareHudSheets&) = delete;

private:
    std::array<SpriteSheet, hudSheetCount> sheets;
    std::array<SpriteSheet*, hudSheetCount> saved{};
};

// The portrait the generated collection holds under every picture number the
// HUD asks for.
inline const sf::Color hudPortraitColour(90, 30, 140);

class GeneratedHudSheets {
public:
    GeneratedHudSheets()
    {
        const auto& slots = hudSheetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const HudSheetSlot& slot = slots[i];
            saved[i] = *slot.slot;
            sheets[i] = std::make_unique<SpriteSheet>();
            if (slot.slot == &graphic_text) {
                const std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
                sheets[i]->buildPages(makeGlyphSheet(widths, slot.height), slot.height);
            } else {
                sheets[i]->loadFromImage(makePlainImage(slot.width, slot.height, hudSheetColour(slot.name)));
            }
            *slot.slot = sheets[i].get();
        }
        savedFont = bitmapFontSheet;
        setBitmapFontSheet(graphic_text);
        // The portraits: pictures 1 .. 20, the collection owns them.
        for (std::uint32_t key = 0; key < 20; ++key) {
            auto* picture = new SpriteSheet();
            picture->loadFromImage(makePlainImage(62, 62, hudPortraitColour));
            portraits.sheets[key] = picture;
        }
        savedPortraits = graphic_portrait;
        graphic_portrait = &portraits;
        savedTileset = graphic_tileset;
        graphic_tileset = &tileset;
    }
    ~GeneratedHudSheets()
    {
        const auto& slots = hudSheetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            *slots[i].slot = saved[i];
        setBitmapFontSheet(savedFont);
        graphic_portrait = savedPortraits;
        graphic_tileset = savedTileset;
    }
    GeneratedHudSheets(const GeneratedHudSheets&) = delete;
    GeneratedHudSheets& operator=(const GeneratedHudSheets&) = delete;

private:
    std::array<std::unique_ptr<SpriteSheet>, hudSheetCount> sheets;
    std::array<SpriteSheet*, hudSheetCount> saved{};
    SpriteSheet* savedFont = nullptr;
    CVAClient::AssetImageCollection portraits;
    CVAClient::AssetImageCollection* savedPortraits = nullptr;
    CVAClient::AssetImageTileset tileset;
    CVAClient::AssetImageTileset* savedTileset = nullptr;
};

} // namespace testsupport
