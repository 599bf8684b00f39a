// The start-up loader under a display: the slots it fills from a provider of
// defined assets without files, the fatal error of each missing or
// wrong-class name, the shaders' first uniforms and the loading screen drawn
// into the game window.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_text.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/loading_screen.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/asset_drawing.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <map>
#include <set>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// EveryDefinedNameFillsItsSlot counts this list for its total and expects the first entry as asset
// 1, so a new name belongs after graphic_asteroid.
const char* const sheetNames[] = {
    "graphic_asteroid",       "graphic_bar",      "graphic_bolt",        "graphic_bufs_big",
    "graphic_bufs_small",     "graphic_cursor",   "graphic_exhaust",     "graphic_explosion",
    "graphic_fighter",        "graphic_missile",  "graphic_frame_big",   "graphic_frame_small",
    "graphic_icon",           "graphic_object",   "graphic_panel3",      "graphic_panel4",
    "graphic_panel6",         "graphic_panel7",   "graphic_panel8",      "graphic_panel9",
    "graphic_planet",         "graphic_platform", "graphic_pointer",     "graphic_quickref",
    "graphic_radar",          "graphic_scanner",  "graphic_light",       "graphic_plasma",
    "graphic_shield",         "graphic_slot",     "graphic_shield_anim", "graphic_shield_anim128",
    "graphic_shield_anim256", "graphic_star",     "graphic_starbase",    "graphic_stuff",
    "graphic_sun",            "graphic_target",   "graphic_tooltip",     "graphic_trash1",
    "graphic_trash2",         "graphic_trash3",   "graphic_trash4",
};
// graphic_space is needed by the loader only while bspEnabled is set; the other collections are
// looked up either way.
const char* const collectionNames[] = {"graphic_bigcrawl", "graphic_crawl", "graphic_drive", "graphic_portrait",
                                       "graphic_space"};
// The loader's uniforms arrive with shader_pointLight first and shader_vignette last, as in this
// list. The part after "shader_" is the file name.
const char* const shaderNames[] = {"shader_pointLight", "shader_blur",      "shader_blur2", "shader_fxaa",
                                   "shader_gamma",      "shader_grain",     "shader_grayscale", "shader_hsv",
                                   "shader_pixelate",   "shader_rgb",       "shader_scan",  "shader_sun",
                                   "shader_trans",      "shader_vignette"};

// Fixture that runs the whole start-up load against a fresh provider. defineAll() queues the
// assets, a test calls AssetLoader::loadAll(), and the results are read from the global slots,
// from fatalCalls and from the statuses gathered by the present hook.
class AssetLoaderDisplay : public AssetFixture {
protected:
    void SetUp() override
    {
        // A skip returns from here at once, but googletest still calls TearDown(), which therefore
        // has to work without the set-up below.
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        AssetFixture::SetUp();
        AssetProvider::create();
        // This fills the drawing hooks, two of which are replaced right after. In the other order
        // the replacements could be overwritten.
        installAssetDrawing();
        // Every status, not only those a paced loading screen shows.
        AssetLoader::drawing().pictureDue = {};
        // Instead of showing a picture, the hook copies the current status text. It holds a
        // pointer to the fixture, so it must not outlive the test.
        AssetLoader::drawing().present = [this] { statuses.push_back(loadingStatusText); };
        loadingScreen = true;
        // With this off, graphic_space is not loaded into its slot and its absence is no error.
        // Tests that need it switch it on themselves.
        Settings::video::bspEnabled.set(false);
    }
    void TearDown() override
    {
        // The hooks are global and one of them points into this fixture, so they are emptied
        // before the object goes away. The uniform setter and the paint hook are likewise set back
        // to empty functions.
        AssetLoader::drawing() = {};
        AssetLoader::setUniformSetterForTesting({});
        AssetImageRender::setPaintInto({});
        Settings::video::bspEnabled.set(false);
        AssetFixture::TearDown();
    }

    // Defines every name the loader looks up, without files; skip leaves
    // one out and strip defines it as a strip instead.
    void defineAll(const std::string& skip = "", const std::string& asStrip = "")
    {
        // The file name has no file behind it, so the strip ends up with a default graphic; a
        // width of 8 makes that "defaultGraphic:8x8".
        const auto strip = [](const std::string& name) {
            auto* image = AssetFactory::create<AssetImageStrip>(name);
            image->setFileName(name);
            image->setWidth(8);
            AssetProvider::queue(image);
        };
        for (const char* name : sheetNames) {
            // A skipped sheet is simply never created. The asStrip argument has no effect on this
            // list, whose names are compared with skip alone.
            if (name == skip)
                continue;
            // Panels are single images of 32x90 and the rest are strips, so the test can tell from
            // the fallback's name which kind filled a slot.
            if (std::string(name).find("panel") != std::string::npos) {
                auto* image = AssetFactory::create<AssetImageSingle>(name);
                image->setWidth(32);
                image->setHeight(90);
                AssetProvider::queue(image);
            } else {
                strip(name);
            }
        }
        // The asset handed in has already been created under its name, so leaving it out means
        // removing it again. For asStrip the freed name is then given to a strip, an asset of the
        // wrong class. The pointer is not used after the removal.
        const auto define = [&](const std::string& name, auto* asset) {
            if (name == skip || name == asStrip) {
                AssetFactory::remove(asset);
                if (name == asStrip)
                    strip(name);
                return;
            }
            AssetProvider::queue(asset);
        };
        for (const char* name : collectionNames)
            define(name, AssetFactory::create<AssetImageCollection>(name));
        define("graphic_hulls", AssetFactory::create<AssetImageHulls>("graphic_hulls"));
        define("graphic_tileset", AssetFactory::create<AssetImageTileset>("graphic_tileset"));
        define("data_lore", AssetFactory::create<AssetTextLore>("data_lore"));
        for (const char* name : shaderNames) {
            auto* shader = AssetFactory::create<AssetTextShader>(name);
            // "shader_" has 7 characters, so "shader_blur2" gives the file name "blur2".
            // CompiledShadersGetTheirFirstUniformsInOrder writes its files by the same rule.
            shader->setFileName(std::string(name).substr(7));
            shader->setComposition(AssetTextShader::Fragment);
            shader->setBuildShader(true);
            // Going through define() lets a test skip a shader by name, as with shader_vignette.
            define(name, shader);
        }
    }

    // Returns the messages in the order of the calls, and on the way checks what they have in
    // common: the source and that no retry is offered.
    std::vector<std::string> fatalMessages() const
    {
        std::vector<std::string> messages;
        for (const assettest::FatalCall& call : fatalCalls) {
            EXPECT_EQ(call.source, "Client\\trunk\\asset\\AssetLoader");
            EXPECT_FALSE(call.retry);
            messages.push_back(call.message);
        }
        return messages;
    }

    // Status texts in the order shown, with repeats.
    std::vector<std::string> statuses;
};

} // namespace

TEST_F(AssetLoaderDisplay, EveryDefinedNameFillsItsSlot)
{
    defineAll();
    // The loader's output is kept out of the test log and thrown away. Each capture has to be
    // ended before another can start.
    testing::internal::CaptureStdout();
    AssetLoader::loadAll();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fatalCalls.empty());
    // The eight square fallbacks are made up front.
    for (std::uint32_t size : {4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u})
        EXPECT_TRUE(AssetProvider::hasDefaultGraphicForTesting(size, size)) << size;
    // The list of sizes made up front ends at 512; without this line a loader that made more would
    // pass unnoticed.
    EXPECT_FALSE(AssetProvider::hasDefaultGraphicForTesting(1024, 1024));
    for (SpriteSheet* slot : {graphic_asteroid, graphic_bar, graphic_trash4, graphic_tooltip, graphic_star})
        ASSERT_NE(slot, nullptr);
    // The sheet whose frame 104 highlights the ships on the maps.
    ASSERT_NE(graphic_cursor, nullptr);
    // The slot must hold the very sheet of the named asset, not an equal copy.
    EXPECT_EQ(graphic_cursor, AssetProvider::get<AssetImageStrip>("graphic_cursor")->getSpriteSheet());
    EXPECT_EQ(graphic_asteroid->name, "defaultGraphic:8x8");
    EXPECT_EQ(graphic_panel4->name, "defaultGraphic:32x90");
    EXPECT_EQ(graphic_hulls, AssetProvider::get<AssetImageHulls>("graphic_hulls"));
    EXPECT_EQ(graphic_tileset, AssetProvider::get<AssetImageTileset>("graphic_tileset"));
    EXPECT_EQ(graphic_portrait, AssetProvider::get<AssetImageCollection>("graphic_portrait"));
    // The asset is defined, yet the slot stays null because bspEnabled is off in this fixture.
    EXPECT_EQ(graphic_space, nullptr);
    // Both counters are back at 0 once the load is over.
    EXPECT_EQ(AssetLoader::loadedCount, 0u);
    EXPECT_EQ(AssetLoader::loadTotal, 0u);

    // A set drops repeats, so count() is 1 for a status shown at least once, and a status shown
    // several times passes too.
    const std::set<std::string> seen(statuses.begin(), statuses.end());
    for (const char* status : {"Render textures...", "Configuring graphics fallback...", "Configuring graphics...",
                               "Configuring shaders...", "Configuring sound...", "Configuring tileset...",
                               "Configuring data..."})
        EXPECT_EQ(seen.count(status), 1u) << status;
    // The sum is 43 sheets, 5 collections, 3 assets defined singly, 14 shaders and 9 assets that
    // defineAll() does not supply, 74 in all. Whole-number division makes the first percentage 100
    // / 74 = 1.
    const std::size_t total = std::size(sheetNames) + std::size(collectionNames) + 3 + std::size(shaderNames) + 9;
    EXPECT_EQ(seen.count("Loading asset 1 of " + std::to_string(total) + " (" + std::to_string(100 / total)
                         + "%): 'graphic_asteroid'..."),
              1u);
    EXPECT_EQ(seen.count("Loading asset " + std::to_string(total) + " of " + std::to_string(total)
                         + " (100%): 'render_GuiWindowActionBarDragAreaVertical'..."),
              1u);
    // The render images are registered with their sizes.
    auto* vertical = AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarDragAreaVertical");
    ASSERT_NE(vertical, nullptr);
    // The same 18 is the width of this picture in the action bar test below.
    EXPECT_EQ(vertical->getSpriteSheet()->width, 18);
}

// The scroll bar's four button pictures come from its own painters once they
// are installed before the start-up load: white arrows on transparency.
class GuiScrollBarPictures : public AssetLoaderDisplay {
protected:
    // Painters are kept by name outside the fixture and would otherwise paint in later tests as
    // well. They are taken out before the base class clears the rest.
    void TearDown() override
    {
        for (const char* name : pictureNames)
            AssetLoader::setPainter(name, {});
        AssetLoaderDisplay::TearDown();
    }
    static constexpr const char* pictureNames[] = {
        "render_GuiWidgetScrollBarButtonFirst", "render_GuiWidgetScrollBarButtonPrevious",
        "render_GuiWidgetScrollBarButtonNext", "render_GuiWidgetScrollBarButtonLast"};
};

TEST_F(GuiScrollBarPictures, TheButtonsArePaintedByTheScrollBar)
{
    // Each rectangle is x, y, width, height. {1, 2, 10, 2} covers columns 1 to 10 and rows 2 to 3.
    struct Picture {
        const char* name;
        std::vector<std::array<int, 4>> rects;
    };
    const std::vector<Picture> pictures = {
        {"render_GuiWidgetScrollBarButtonFirst", {{1, 2, 10, 2}, {4, 7, 4, 2}, {3, 9, 6, 2}, {5, 5, 2, 6}}},
        {"render_GuiWidgetScrollBarButtonPrevious", {{4, 4, 4, 2}, {3, 6, 6, 2}, {5, 2, 2, 10}}},
        {"render_GuiWidgetScrollBarButtonNext", {{4, 8, 4, 2}, {3, 6, 6, 2}, {5, 2, 2, 10}}},
        {"render_GuiWidgetScrollBarButtonLast", {{1, 10, 10, 2}, {4, 5, 4, 2}, {3, 3, 6, 2}, {5, 3, 2, 6}}},
    };
    defineAll();
    GuiWidgetScrollBar::installPainters();
    testing::internal::CaptureStdout();
    AssetLoader::loadAll();
    testing::internal::GetCapturedStdout();
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto* image = AssetProvider::get<AssetImageRender>(picture.name);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getRenderTexture(), nullptr);
        // SFML returns a render texture's image upright, so y counts down from the top edge, as in
        // the rectangles.
        const sf::Image pixels = image->getRenderTexture()->getTexture().copyToImage();
        ASSERT_EQ(pixels.getSize(), sf::Vector2u(12, 12));
        // One corner stands for the transparent ground; other pixels outside the rectangles are
        // not compared.
        EXPECT_EQ(pixels.getPixel(0, 0).a, 0);
        // An ASSERT ends the test at the first wrong pixel, so a shifted arrow gives one message
        // instead of dozens.
        for (const std::array<int, 4>& rect : picture.rects)
            for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
                for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
                    ASSERT_EQ(pixels.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), sf::Color::White)
                        << x << "," << y;
    }
}

// The action bar's three pictures come from the bar's painters once they are
// installed before the start-up load: white outlines, grips and a gear on
// transparency, at their fixed sizes.
class ActionBarPictures : public AssetLoaderDisplay {
protected:
    // The three names are those the test installs through GuiWindowActionBar. Setting an empty
    // painter undoes that for the next test.
    void TearDown() override
    {
        for (const char* name : {"render_GuiWindowActionBarButtonSettings",
                                 "render_GuiWindowActionBarDragAreaHorizontal",
                                 "render_GuiWindowActionBarDragAreaVertical"})
            AssetLoader::setPainter(name, {});
        AssetLoaderDisplay::TearDown();
    }
};

TEST_F(ActionBarPictures, TheHandlesAndTheGearArePaintedByTheBar)
{
    // A few sample points per picture: those in white must be opaque white, and those in clear
    // need only an alpha of 0, whatever their colour.
    struct Picture {
        const char* name;
        unsigned width, height;
        std::vector<std::array<unsigned, 2>> white;
        std::vector<std::array<unsigned, 2>> clear;
    };
    // The two drag areas are each other's transpose: 15x18 becomes 18x15, and a point such as {14,
    // 9} becomes {9, 14}. A change to one row needs the same change, swapped, in the other.
    const std::vector<Picture> pictures = {
        {"render_GuiWindowActionBarDragAreaHorizontal", 15, 18, {{0, 0}, {14, 9}, {2, 2}, {12, 15}}, {{3, 3}, {7, 10}}},
        {"render_GuiWindowActionBarDragAreaVertical", 18, 15, {{0, 0}, {9, 14}, {2, 2}, {15, 12}}, {{3, 3}, {10, 7}}},
        {"render_GuiWindowActionBarButtonSettings", 13, 13, {{8, 1}, {11, 3}, {3, 11}, {9, 4}}, {{0, 0}, {12, 12}}},
    };
    defineAll();
    GuiWindowActionBar::installPainters();
    testing::internal::CaptureStdout();
    AssetLoader::loadAll();
    testing::internal::GetCapturedStdout();
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto* image = AssetProvider::get<AssetImageRender>(picture.name);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getRenderTexture(), nullptr);
        const sf::Image pixels = image->getRenderTexture()->getTexture().copyToImage();
        // An ASSERT, since sf::Image::getPixel() does not check its range and the samples below
        // rely on this size.
        ASSERT_EQ(pixels.getSize(), sf::Vector2u(picture.width, picture.height));
        for (const std::array<unsigned, 2>& at : picture.white)
            EXPECT_EQ(pixels.getPixel(at[0], at[1]), sf::Color::White) << at[0] << "," << at[1];
        for (const std::array<unsigned, 2>& at : picture.clear)
            EXPECT_EQ(pixels.getPixel(at[0], at[1]).a, 0) << at[0] << "," << at[1];
    }
}

// The windows' title-button pictures come from the window base's painters
// once they are installed before the start-up load: a white cross and a
// white question mark on transparency (without them the buttons show
// nothing).
class TitleButtonPictures : public AssetLoaderDisplay {
protected:
    // Removes both title-button painters, so a later load is not painted by them.
    void TearDown() override
    {
        for (const char* name : {"render_GuiWindowButtonTitleClose", "render_GuiWindowButtonTitleHelp"})
            AssetLoader::setPainter(name, {});
        AssetLoaderDisplay::TearDown();
    }
};

TEST_F(TitleButtonPictures, TheCrossAndTheQuestionMarkArePaintedByTheWindowBase)
{
    // The size is not part of the row because both pictures are 12x12, which is checked once for
    // each in the loop.
    struct Picture {
        const char* name;
        std::vector<std::array<unsigned, 2>> white;
        std::vector<std::array<unsigned, 2>> clear;
    };
    // Pixels well inside the lines: the cross's two diagonals and their
    // crossing; the mark's top bar, its right side and its stem.
    const std::vector<Picture> pictures = {
        {"render_GuiWindowButtonTitleClose", {{3, 4}, {6, 7}, {3, 9}}, {{0, 0}, {11, 0}, {6, 1}}},
        {"render_GuiWindowButtonTitleHelp", {{5, 3}, {8, 5}, {4, 8}}, {{0, 0}, {11, 11}, {1, 6}}},
    };
    defineAll();
    // The painters have to be in place by the time loadAll() runs, because the pictures are
    // painted during the load.
    GuiWindow::installPainters();
    testing::internal::CaptureStdout();
    AssetLoader::loadAll();
    testing::internal::GetCapturedStdout();
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        auto* image = AssetProvider::get<AssetImageRender>(picture.name);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getRenderTexture(), nullptr);
        const sf::Image pixels = image->getRenderTexture()->getTexture().copyToImage();
        ASSERT_EQ(pixels.getSize(), sf::Vector2u(12, 12));
        for (const std::array<unsigned, 2>& at : picture.white)
            EXPECT_EQ(pixels.getPixel(at[0], at[1]), sf::Color::White) << at[0] << "," << at[1];
        for (const std::array<unsigned, 2>& at : picture.clear)
            EXPECT_EQ(pixels.getPixel(at[0], at[1]).a, 0) << at[0] << "," << at[1];
    }
}

TEST_F(AssetLoaderDisplay, EachMissingOrWrongNameIsItsOwnFatalError)
{
    // One load per row: the name to leave out, the name to define with the wrong class, the
    // bspEnabled setting, and the exact messages expected in order.
    struct Row {
        const char* skip;
        const char* asStrip;
        bool bsp;
        std::vector<std::string> messages;
    };
    // This message is expected twice in its row, since one load reports the missing tileset two
    // times.
    const std::string tileset = "Asset \"graphic_tileset\" is undefined!";
    // A name of the wrong class gives the same "is undefined!" message as a missing one. For
    // graphic_space the two rows differ only in bspEnabled: off gives no error, on gives one.
    const Row rows[] = {
        {"graphic_asteroid", "", false, {"Asset \"graphic_asteroid\" is undefined!"}},
        {"", "graphic_hulls", false, {"Asset \"graphic_hulls\" is undefined!"}},
        {"graphic_tileset", "", false, {tileset, tileset}},
        {"data_lore", "", false, {"Asset \"data_lore\" is undefined!"}},
        {"shader_vignette", "", false, {"Asset \"shader_vignette\" is undefined!"}},
        {"graphic_space", "", false, {}},
        {"graphic_space", "", true, {"Asset \"graphic_space\" is undefined!"}},
        // The cursor sheet is looked up by name where it is drawn, and a
        // client without it goes on.
        {"graphic_cursor", "", false, {}},
    };
    for (const Row& row : rows) {
        // A new provider for each row drops the assets of the row before; otherwise a name left
        // out now could still be found. The old fatal calls are cleared for the same reason.
        AssetProvider::destroy();
        AssetProvider::create();
        fatalCalls.clear();
        Settings::video::bspEnabled.set(row.bsp);
        defineAll(row.skip, row.asStrip);
        testing::internal::CaptureStdout();
        AssetLoader::loadAll();
        testing::internal::GetCapturedStdout();
        // The whole list is compared, so an extra error fails as well as a missing one. It also
        // shows that the load carries on after a fatal call in these tests.
        EXPECT_EQ(fatalMessages(), row.messages) << row.skip << row.asStrip;
    }
}

TEST_F(AssetLoaderDisplay, CompiledShadersGetTheirFirstUniformsInOrder)
{
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support";
    // Small valid fragment shaders, so that compiling succeeds and the loader goes on to the
    // uniforms. They declare none of them, which does not matter because the setter below only
    // records.
    for (const char* name : shaderNames)
        put(program_ + "/Shader/" + std::string(name).substr(7) + ".frag",
            "#version 330 compatibility\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    std::vector<std::string> received;
    AssetLoader::setUniformSetterForTesting(
        [&received](const std::string& asset, sf::Shader&, const AssetLoader::Uniform& uniform) {
            // std::to_string() writes six decimals, so 0.125 is recorded as "0.125000". The kind
            // decides how many of x, y and z are written, and a current texture has no number at
            // all.
            std::string value;
            switch (uniform.kind) {
            case AssetLoader::Uniform::CurrentTexture: value = "current"; break;
            case AssetLoader::Uniform::Float: value = std::to_string(uniform.x); break;
            case AssetLoader::Uniform::Vec2: value = std::to_string(uniform.x) + "," + std::to_string(uniform.y); break;
            case AssetLoader::Uniform::Vec3:
                value = std::to_string(uniform.x) + "," + std::to_string(uniform.y) + "," + std::to_string(uniform.z);
                break;
            }
            received.push_back(asset + " " + uniform.name + "=" + value);
        });
    defineAll();
    testing::internal::CaptureStdout();
    AssetLoader::loadAll();
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> fxaa = {
        "shader_fxaa tex0=current", "shader_fxaa reduceMin=0.007812", "shader_fxaa reduceMul=0.125000",
        "shader_fxaa resolution=1024.000000,704.000000", "shader_fxaa spanMax=8.000000"};
    const auto at = std::find(received.begin(), received.end(), fxaa.front());
    ASSERT_NE(at, received.end());
    // The five entries must stand side by side and in this order, with no uniform of another
    // shader between them.
    EXPECT_EQ(std::vector<std::string>(at, at + 5), fxaa);
    // The first and last entries show that the shaders are handled in the order of shaderNames.
    EXPECT_EQ(received.front(), "shader_pointLight colour=1.000000,0.500000,0.250000");
    EXPECT_EQ(received.back(), "shader_vignette tex0=current");
    // The total over all shaders; adding or removing a first uniform in the loader changes it.
    EXPECT_EQ(received.size(), 34u);
    EXPECT_NE(shader_vignette, nullptr);
}

// The loading screen in the real game window.
class AssetLoadingScreen : public ::testing::Test {
protected:
    // The window is opened once and shared by the suite. Without a display this just returns, and
    // SetUp() then skips each test.
    static void SetUpTestSuite()
    {
        if (!testsupport::holdDisplay())
            return;
        // The resolution and windowed mode are set before create_game_window(), which needs them.
        // The window is expected below as 1024x768, not as the 800x600 asked for here.
        Settings::video::resolutionWidth.set(800);
        Settings::video::resolutionHeight.set(600);
        Configurator::setFullscreen(false);
        opened = create_game_window();
        init_game_variables();
    }
    static void TearDownTestSuite()
    {
        // Undoes the suite's set-up: the world lists go first, then the window, and windowTarget
        // is cleared so that it does not point at a closed window.
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        // If the window did not open, this fails the test before its body can use the missing
        // window.
        ASSERT_TRUE(opened);
        installAssetDrawing();
        // Each status of a test is shown, however soon after another.
        AssetLoader::drawing().pictureDue = {};
    }
    void TearDown() override
    {
        // The hooks and both pointers may refer to local objects of the test that has just ended,
        // so they are cleared before anything draws again.
        AssetLoader::drawing() = {};
        graphic_splash = nullptr;
        bitmapFontSheet = nullptr;
    }
    // Written once by SetUpTestSuite() and read by SetUp(); it stays false when there was no
    // display.
    static inline bool opened = false;
};

TEST_F(AssetLoadingScreen, SplashTitleStatusAndVersionAreCentred)
{
    SpriteSheet splash;
    // At 1500x800 the splash is larger than the 1024x768 window on both sides, so when centred it
    // covers the middle pixel checked below.
    splash.loadFromImage(testsupport::makePlainImage(1500, 800, sf::Color(90, 30, 140)));
    graphic_splash = &splash;
    SpriteSheet font;
    // The glyph pictures are built from the same width table the text code measures with, so drawn
    // and computed widths can be compared to the pixel.
    font.buildPages(testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8), 8);
    // Smoothing would blend glyph edges with the background, and the exact colour comparison below
    // would miss them.
    for (auto& page : font.pages)
        page->setSmooth(false);
    setBitmapFontSheet(&font);
    sf::Image shown;
    // The picture is taken before display(), because the content of the back buffer is not defined
    // after the swap. The texture needs the window's size first, as update() copies the whole
    // window.
    AssetLoader::drawing().present = [&shown] {
        sf::RenderWindow& window = *windowBackend().window();
        sf::Texture copy;
        copy.create(window.getSize().x, window.getSize().y);
        copy.update(window);
        shown = copy.copyToImage();
        window.display();
    };
    loadingScreen = true;
    drawToWindow = true;
    const std::string status = "Loading asset 1 of 3 (33%): 'a'...";
    AssetLoader::showStatus(status);
    ASSERT_EQ(shown.getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(shown.getPixel(512, 384), sf::Color(90, 30, 140));

    // The row is the y of one pixel line that crosses the text. The three texts lie 10 pixels
    // apart and are told apart by line and colour.
    struct Row {
        std::string text;
        unsigned int row;
        sf::Color colour;
    };
    const Row rows[] = {
        {"Corvessa", 720, sf::Color(25, 128, 25)},
        {status, 730, sf::Color(50, 220, 50)},
        {"Version 0.5 Beta", 740, sf::Color(25, 128, 25)},
    };
    for (const Row& row : rows) {
        // -1 means that no pixel of the colour was found. Both ends then stay -1 and the
        // comparisons fail.
        int first = -1;
        int last = -1;
        for (unsigned int x = 0; x < 1024; ++x) {
            if (shown.getPixel(x, row.row) == row.colour) {
                if (first < 0)
                    first = static_cast<int>(x);
                last = static_cast<int>(x);
            }
        }
        // Centred means around column 512, half of 1024.
        EXPECT_EQ(first, centeredTextStart(512, row.text)) << row.text;
        // Both ends are included, hence the + 1: columns 500 to 523 are 24 pixels.
        EXPECT_EQ(last - first + 1, text_width(row.text)) << row.text;
    }
}

// No splash and no font are set, as TearDown() clears both pointers. The test passes if
// showStatus() returns; nothing is compared.
TEST_F(AssetLoadingScreen, NothingToDrawWithDoesNotCrash)
{
    loadingScreen = true;
    AssetLoader::showStatus("x");
    SUCCEED();
}
