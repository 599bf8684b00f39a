// The asset registry's closing steps: the font strip and the splash image are
// loaded at once and handed to the drawing.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"
#include "client/stretch/asset_drawing.h"
#include "client/stretch/bitmap_font.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>

using namespace CVAClient;

namespace {

// Fixture for runs of AssetLoader::readRegistry against files the test writes itself: putPicture
// supplies the pictures, defineBase the definitions, and errors the registry reports are read back
// from fatalCalls.
class AssetRegistryDisplay : public assettest::AssetFixture {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without a display the base fixture is not set up and
        // the test body does not run.
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        AssetFixture::SetUp();
    }
    void TearDown() override
    {
        // The globals point at sheets belonging to this test's assets; they are cleared before the
        // base fixture is torn down so that no later test reads them.
        graphic_text = nullptr;
        graphic_splash = nullptr;
        AssetLoader::drawing() = {};
        AssetFixture::TearDown();
    }
    static void putPicture(const std::string& path, unsigned int width, unsigned int height)
    {
        // put comes first because sf::Image::saveToFile creates no folders; the picture then
        // overwrites what put wrote.
        put(path);
        sf::Image image;
        image.create(width, height, sf::Color(10, 20, 30, 255));
        // A failing ASSERT returns from this helper alone, so the calling test carries on and
        // fails later at its own checks.
        ASSERT_TRUE(image.saveToFile(path));
    }
    void defineBase(const std::string& text)
    {
        // The definitions are on disk before the provider is created and before readRegistry looks
        // for the two names.
        put(data_ + "/Data/Assets.ini", text);
        AssetProvider::create();
    }
};

TEST_F(AssetRegistryDisplay, FontAndSplashAreLoadedAtOnceAndHandedToTheDrawing)
{
    // A Strip definition with fileName=text is met by text_strip.png, while a Single one with
    // fileName=splash uses splash.png without a suffix.
    putPicture(program_ + "/Graphics/UI/text_strip.png", 8, 16);
    putPicture(program_ + "/Graphics/UI/splash.png", 6, 4);
    defineBase("[graphic_text]\ntype=Image\nsubType=Strip\nfileName=text\nfilePath=UI\n"
               "[graphic_splash]\ntype=Image\nsubType=Single\nfileName=splash\nfilePath=UI\n"
               "[other]\ntype=Image\nsubType=Single\nfileName=splash\nfilePath=UI\n");
    // The drawing has to be installed before readRegistry, since the sheets are handed over during
    // that call.
    installAssetDrawing();
    AssetLoader::readRegistry();
    EXPECT_TRUE(fatalCalls.empty());
    auto* text = AssetProvider::get<AssetImageStrip>("graphic_text");
    auto* splash = AssetProvider::get<AssetImageSingle>("graphic_splash");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(splash, nullptr);
    // These checks compare pointers: the drawing must hold the very sheet the asset owns, not an
    // equal copy.
    EXPECT_EQ(graphic_text, text->getSpriteSheet());
    EXPECT_EQ(bitmapFontSheet, text->getSpriteSheet());
    EXPECT_EQ(textShadowColor, sf::Color(44, 37, 35, 255));
    EXPECT_EQ(graphic_splash, splash->getSpriteSheet());
    // The rest waits in the queue for the loading screen.
    EXPECT_EQ(AssetProvider::queueLength(), 1u);
}

TEST_F(AssetRegistryDisplay, AMissingSplashIsFatal)
{
    putPicture(program_ + "/Graphics/UI/text_strip.png", 8, 16);
    defineBase("[graphic_text]\ntype=Image\nsubType=Strip\nfileName=text\nfilePath=UI\n");
    AssetLoader::readRegistry();
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Asset \"graphic_splash\" is undefined!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\asset\\AssetLoader");
    EXPECT_FALSE(fatalCalls[0].retry);
}

// The font is a strip and the splash a single image: defined as the other
// kind, each counts as undefined.
TEST_F(AssetRegistryDisplay, FontAndSplashOfTheOtherKindAreFatal)
{
    putPicture(program_ + "/Graphics/UI/text_strip.png", 8, 16);
    putPicture(program_ + "/Graphics/UI/text.png", 8, 16);
    putPicture(program_ + "/Graphics/UI/splash.png", 6, 4);
    putPicture(program_ + "/Graphics/UI/splash_strip.png", 6, 4);
    // Each row gets exactly one kind wrong, so one fatal call is expected. Single/Single is wrong
    // for the font alone, Strip/Strip for the splash alone. Pictures exist under both spellings,
    // so a missing file cannot be the cause.
    const struct {
        const char* what;
        const char* text;
        const char* splash;
        const char* fatal;
    } rows[] = {
        {"font as a single image", "Single", "Single", "Asset \"graphic_text\" is undefined!"},
        {"splash as a strip", "Strip", "Strip", "Asset \"graphic_splash\" is undefined!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Both the recorded calls and the provider outlive a row; without this reset the second
        // row would count the first row's error as well.
        fatalCalls.clear();
        AssetProvider::destroy();
        defineBase(std::string("[graphic_text]\ntype=Image\nsubType=") + row.text
                   + "\nfileName=text\nfilePath=UI\n[graphic_splash]\ntype=Image\nsubType=" + row.splash
                   + "\nfileName=splash\nfilePath=UI\n");
        AssetLoader::readRegistry();
        ASSERT_EQ(fatalCalls.size(), 1u);
        EXPECT_EQ(fatalCalls[0].message, row.fatal);
        EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\asset\\AssetLoader");
    }
}

} // namespace
