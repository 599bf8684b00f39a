// Item slots and the interface's pointer on a real window: each slot's icon
// is its frame of the object strip in its palette colour, the quantity ends
// at the slot's right edge, and the pointer draws the carried item under the
// arrow.

#include "gui_display_support.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/window/gui_window.h"
#include "client/world/item_view.h"
#include "client/legacyui/palette.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace CVAClient;

// A 32 x 32 arrow: a white wedge in the top-left corner, the rest clear.
sf::Image arrowPicture()
{
    sf::Image arrow;
    arrow.create(32, 32, sf::Color::Transparent);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x <= y / 2; ++x)
            arrow.setPixel(x, y, sf::Color::White);
    return arrow;
}

class GuiItemSlotDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        AssetProvider::create();
        objects_ = strip("graphic_object", testsupport::makeNumberedStrip(32, 20));
        arrow_ = strip("graphic_cursor", arrowPicture());
        // The root's cursor looked for its strip before the assets existed.
        Gui::shutdown();
        Gui::initialize(window_.get());
        Gui::trueTypeFont = false;
        useGoldenTheme();
    }
    void TearDown() override
    {
        GuiDisplay::TearDown();
        AssetProvider::destroy();
    }

    static AssetImageStrip* strip(const std::string& name, const sf::Image& picture)
    {
        auto* asset = AssetFactory::create<AssetImageStrip>(name);
        asset->setFileName(name);
        AssetProvider::queue(asset);
        AssetProvider::loadQueued();
        delete asset->spriteSheet;
        asset->spriteSheet = new SpriteSheet();
        asset->spriteSheet->buildPages(picture, 32);
        return asset;
    }

    AssetImageStrip* objects_ = nullptr;
    AssetImageStrip* arrow_ = nullptr;
};

// The colour of frame n of the numbered strip tinted by a palette entry.
sf::Color tinted(int frame, int paletteIndex)
{
    const sf::Color base = testsupport::frameColour(frame);
    const sf::Color tint = paletteColor(paletteIndex);
    return sf::Color(static_cast<sf::Uint8>(base.r * tint.r / 255), static_cast<sf::Uint8>(base.g * tint.g / 255),
                     static_cast<sf::Uint8>(base.b * tint.b / 255));
}

TEST_F(GuiItemSlotDrawing, SlotsShowTintedIconsAndQuantitiesAndThePointerCarriesOne)
{
    GuiWindow* window = openPlainWindow(300, 100);
    auto* panel = window->create<GuiWidgetPanelItemSlot>("pnl");
    panel->setPosition(10, 10);
    ASSERT_TRUE(panel->createSlots(4, 0, 2));
    struct Row {
        std::int32_t frame, colour, quantity;
    };
    const Row rows[] = {{5, 0, 1}, {6, 17, 2}, {7, 29, 12}, {8, 0, 99}};
    for (int i = 0; i < 4; ++i) {
        ItemStructure record;
        record.id = 4000 + i;
        record.image_num = rows[i].frame;
        record.image_color = rows[i].colour;
        GuiWidgetItemSlot* slot = panel->getSlot(i);
        slot->setItem(new Item(record), rows[i].quantity);
        slot->refresh();
    }
    // Slot 2 is being dragged: it looks empty and the pointer carries it.
    GuiWidgetItemSlot* carried = panel->getSlot(2);
    carried->setDragging(true);
    auto* cursor = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
    ASSERT_NE(cursor, nullptr);
    cursor->setShape(arrow_->getSpriteSheet());
    cursor->setDragSlot(carried);
    cursor->setPosition(300, 200);

    const sf::Image picture = render();
    for (int i = 0; i < 4; ++i) {
        GuiWidgetItemSlot* slot = panel->getSlot(i);
        const int x0 = slot->getX(true);
        const int y0 = slot->getY(true);
        const sf::Color glyph = slot->getColorizable()->getCurrent(true, true, true);
        // Below the quantity row the icon shows.
        const sf::Color icon = picture.getPixel(static_cast<unsigned>(x0 + 8), static_cast<unsigned>(y0 + 20));
        if (i == 2)
            EXPECT_NE(icon, tinted(rows[i].frame, rows[i].colour)) << "the dragged slot looks empty";
        else
            EXPECT_TRUE(guidisplay::near(icon, tinted(rows[i].frame, rows[i].colour))) << i;
        // The quantity's glyphs: none for 1 and for the dragged slot; the
        // others end at the right edge.
        int rightmost = -1;
        for (int y = y0 + 2; y < y0 + 10; ++y)
            for (int x = x0 + 1; x < x0 + 31; ++x)
                if (picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == glyph)
                    rightmost = std::max(rightmost, x - x0);
        if (rows[i].quantity < 2 || i == 2)
            EXPECT_EQ(rightmost, -1) << i;
        else
            EXPECT_GE(rightmost, 28) << i;
    }
    // The carried icon at (284, 184), the arrow at (300, 200) over it.
    EXPECT_TRUE(guidisplay::near(picture.getPixel(286, 200), tinted(7, 29)));
    EXPECT_TRUE(guidisplay::near(picture.getPixel(314, 203), tinted(7, 29)));
    EXPECT_TRUE(guidisplay::near(picture.getPixel(300, 201), 255, 255, 255));
    EXPECT_TRUE(guidisplay::near(picture.getPixel(303, 210), 255, 255, 255));
    EXPECT_FALSE(guidisplay::near(picture.getPixel(283, 200), tinted(7, 29)));
}

} // namespace
