// The assets the client defines at start-up, read back from the asset
// provider and its queue. Under a display, since the two images loaded at
// once make textures.

#include "../stretch/fake_window_backend.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_text.h"
#include "client/asset/graphic_slots.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/startup_assets.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "platform/x11_display.h"
#include "support/client_log_capture.h"
#include "support/graphics/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using namespace CVAClient;

namespace {

// One line of the listing: kind, name and the fields the definitions set.
std::string describe(Asset* asset)
{
    std::ostringstream line;
    line << asset->kindText() << " " << asset->getName() << " file=" << asset->fileName
         << " folder=" << asset->filePath << " moddable=" << asset->moddable;
    if (auto* image = dynamic_cast<AssetImage*>(asset)) {
        line << " width=" << image->width << " height=" << image->height << " mask=" << image->colorMask;
        if (auto* collection = dynamic_cast<AssetImageCollection*>(asset))
            line << " strip=" << collection->stripType;
        if (auto* tileset = dynamic_cast<AssetImageTileset*>(asset)) {
            line << " ignore=";
            for (std::size_t i = 0; i < tileset->fileIgnore.size(); ++i)
                line << (i == 0 ? "" : ";") << tileset->fileIgnore[i];
        }
    }
    if (auto* shader = dynamic_cast<AssetTextShader*>(asset))
        line << " build=" << shader->buildShader << " composition=" << shader->composition;
    return line.str();
}

std::vector<std::string> checkedInListing()
{
    std::ifstream in(STARTUP_ASSETS_LISTING);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

class StartupAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display() || !testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        auto backend = std::make_unique<FakeWindowBackend>();
        backend->open = true;
        backend->onDisplay = [this] { frames_.push_back(loadingStatusText); };
        setWindowBackend(std::move(backend));
        loadingStatusText.clear();
        // Without the splash the frame leaves the status row as it is (the
        // splash writes the version line over it once drawn).
        splash_screen = 0;
        AssetProvider::create();
    }
    void TearDown() override
    {
        AssetProvider::destroy();
        setWindowBackend(nullptr);
        splash_screen = 1;
        graphic_text = nullptr;
        graphic_splash = nullptr;
        setBitmapFontSheet(nullptr);
    }

    testsupport::ClientLogCapture log_{&Log::assetLogger};
    std::vector<std::string> frames_;
};

TEST_F(StartupAssets, DefinitionsMatchTheListingInOrder)
{
    defineGraphicAssets();
    // Only the fonts, the text sheet and the splash are loaded at once; the
    // rest waits in the queue in definition order.
    const std::vector<std::string> listing = checkedInListing();
    ASSERT_EQ(listing.size(), 72u);
    std::vector<std::string> loaded;
    for (const std::string& name : AssetProvider::getNames())
        if (AssetProvider::get<AssetTextFont>(name) || AssetProvider::get<AssetImageStrip>(name) ||
            AssetProvider::get<AssetImageSingle>(name))
            loaded.push_back(name);
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"font_gui", "font_mono", "font_sans", "font_serif",
                                                "graphic_splash", "graphic_text"}));

    defineShaderAssets();
    defineLoreAsset();
    std::vector<std::string> defined;
    for (const char* name :
         {"font_gui", "font_mono", "font_sans", "font_serif", "graphic_text", "graphic_splash"}) {
        Asset* asset = nullptr;
        for (Asset* candidate : AssetProvider::getAssets())
            if (candidate != nullptr && candidate->getName() == name)
                asset = candidate;
        ASSERT_NE(asset, nullptr) << name;
        defined.push_back(describe(asset));
    }
    // The queue, read in the order it loads: each asset is described as its
    // load begins, before reading a file can change a field.
    const std::size_t queued = AssetProvider::queueLength();
    AssetProvider::setOnLoadBegin([&defined](Asset* asset, void*) { defined.push_back(describe(asset)); });
    AssetProvider::loadQueued();
    AssetProvider::setOnLoadBegin(nullptr);
    EXPECT_EQ(defined.size(), 6u + queued);
    EXPECT_EQ(defined, listing);
}

TEST_F(StartupAssets, TextAndSplashSheetsAreSetWhileTheRestIsDefined)
{
    defineGraphicAssets();
    AssetImageStrip* text = AssetProvider::get<AssetImageStrip>("graphic_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bitmapFontSheet, text->getSpriteSheet());
    EXPECT_EQ(graphic_text, text->getSpriteSheet());
    AssetImageSingle* splash = AssetProvider::get<AssetImageSingle>("graphic_splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(graphic_splash, splash->getSpriteSheet());

    EXPECT_EQ(textColorWhite, sf::Color(255, 255, 255));
    EXPECT_EQ(textColorNearBlack, sf::Color(15, 15, 15));
    EXPECT_EQ(textColorGreen, sf::Color(25, 128, 25));
    EXPECT_EQ(textShadowColor, sf::Color(44, 37, 35));

    const std::vector<std::string> expected = {".Defining assets.",         "..Defining assets..",
                                               "...Defining assets...",     "....Defining assets....",
                                               ".....Defining assets.....", "......Defining assets......"};
    EXPECT_EQ(frames_, expected);
}

} // namespace
