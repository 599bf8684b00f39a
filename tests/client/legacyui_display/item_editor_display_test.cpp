// The item editor drawn in the real game window at 1024 x 768: opened on a
// new item and given a laser in image colour 4, its colour square shows that
// palette entry at the window's (441, 110); colour 0 hides the square and the
// window's panel shows there again. Read back from the scene.

#include "client/world/starnet.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_texture.h"
#include "client/stretch_display/game_window_suite.h"
#include "client/world/textlog.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string editorColourText(const sf::Color& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ItemEditorDisplay : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        init_game_variables();
        setWorkingDirectories(folder.path(), folder.path());
        sheets = std::make_unique<testsupport::GeneratedHudSheets>();
        drawToWindow = false;
        build_hud();
        ASSERT_NE(widgetRegistry, nullptr);
    }
    void TearDown() override
    {
        CVClient::ItemEditor::destroy();
        delete widgetRegistry;
        widgetRegistry = nullptr;
        sheets.reset();
        drawToWindow = true;
    }

    static sf::Image drawn()
    {
        sceneTexture->clear(sf::Color(0, 0, 0));
        widgetRegistry->root->draw(1.0f / 60.0f, 0, 0);
        return scenePicture();
    }

    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::GeneratedHudSheets> sheets;
};

TEST_F(ItemEditorDisplay, ColourSquareShowsThePaletteEntryAndHidesForZero)
{
    CVClient::ItemEditor* editor = CVClient::ItemEditor::instance();
    ASSERT_NE(editor->window, nullptr);
    editor->openNew();
    CVClient::GuiWindowEditorItem* window = editor->window;
    ASSERT_TRUE(window->manager->isOpen(window->getWindowId()));
    ItemStructure laser;
    laser.id = 123;
    laser.type = 1;
    laser.name = "Laser";
    laser.image_num = 7;
    laser.image_color = 4;
    window->loadItem(laser);
    // Centred on the 1024 x 768 screen.
    EXPECT_EQ(window->x, (1024 - 550) / 2);
    EXPECT_EQ(window->y, (768 - 524) / 2);

    const int squareX = window->x + 441 + 16;
    const int squareY = window->y + 110 + 16;
    const int panelX = window->x + 460;
    const int panelY = window->y + 160;
    sf::Image picture = drawn();
    EXPECT_EQ(editorColourText(picture.getPixel(squareX, squareY)), editorColourText(paletteColor(4)));
    const std::string panel = editorColourText(picture.getPixel(panelX, panelY));
    EXPECT_NE(panel, editorColourText(paletteColor(4)));

    window->inputByName("ImageColor")->setInt(0);
    picture = drawn();
    EXPECT_EQ(editorColourText(picture.getPixel(squareX, squareY)), panel);
}

// A system's slot location reads the older windows' short name: the text
// "Location: Foreward" is drawn in white beside Num 9, and nothing of the
// longer "Location: Fore plate" past it.
TEST_F(ItemEditorDisplay, ASystemsLocationReadsItsShortName)
{
    CVClient::ItemEditor* editor = CVClient::ItemEditor::instance();
    ASSERT_NE(editor->window, nullptr);
    editor->openNew();
    CVClient::GuiWindowEditorItem* window = editor->window;
    ItemStructure system;
    system.id = 77;
    system.type = 20;
    system.name = "Sensor";
    system.num9 = 1;
    window->loadItem(system);
    ASSERT_EQ(window->numText[8], "Location: Foreward");

    const sf::Image picture = drawn();
    const int textX = window->x + 373;
    const int rowY = window->y + 176 + 22 * 8 + 2;
    const int shortEnd = textX + text_width("Location: Foreward");
    const int longEnd = textX + text_width("Location: Fore plate");
    ASSERT_GT(longEnd, shortEnd + 4);
    const std::string white = editorColourText(sf::Color::White);
    const auto at = [&](int x) {
        return editorColourText(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(rowY)));
    };
    EXPECT_EQ(at(textX + 1), white);
    EXPECT_EQ(at(shortEnd - 2), white);
    for (int x = shortEnd + 2; x < longEnd; ++x)
        EXPECT_NE(at(x), white) << "ink " << x - textX << " pixels into the text";
}

} // namespace
