// The demo folder read by the client's own asset classes, set up as the
// start-up defines them: every picture becomes a sprite sheet of whole
// frames, every shader compiles, every font loads.

#include "tools/demodata/demo_data_fixture.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_text.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/stretch/startup_asset_table.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Window/Context.hpp>

#include <memory>

namespace {

using StartupAssets::ImageDefinition;
using StartupAssets::ImageKind;

// Gives each test a display, an active graphics context and working directories that point at the
// generated demo folder. count() turns the load callbacks of an asset into two numbers, which the
// tests compare after load() returns.
class DemoDataDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and the test body is then not run, so neither the context
        // nor the folders are set up without a display.
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no display";
        // Creating the context also makes it active on this thread, which the textures and shaders
        // loaded by the tests depend on.
        context_ = std::make_unique<sf::Context>();
        // The second folder is the fixture's own temporary one, so no test sees what another has
        // left there.
        setWorkingDirectories(demodatatest::generatedFolder(), data_.path());
        CVAClient::Settings::client::modding.set(false);
    }

    // Counts the load callbacks of an asset.
    void count(CVAClient::Asset& asset)
    {
        // The counters start again here, so one test can count asset after asset. The callbacks
        // capture this fixture, so an asset must not load after the fixture is gone; the tests
        // keep their assets as locals.
        succeeded = failed = 0;
        asset.setOnLoadSucceeded([this](CVAClient::Asset*, void*) { ++succeeded; });
        asset.setOnLoadFailed([this](CVAClient::Asset*, void*) { ++failed; });
    }

    // The fields the start-up sets on every image.
    static void configure(CVAClient::AssetImage& image, const ImageDefinition& row)
    {
        // A tileset row leaves the file name and folder of the asset as its class sets them.
        if (row.kind != ImageKind::Tileset) {
            image.setFileName(row.fileName);
            image.setFilePath(row.folder);
        }
        image.setColorMask(row.colorMask);
        // A zero in the table means that no size is given, and the asset keeps its own.
        if (row.width != 0)
            image.setWidth(row.width);
        if (row.height != 0)
            image.setHeight(row.height);
    }

    int succeeded = 0;
    int failed = 0;

private:
    // Outlives the assets, which are locals of the test bodies, so they are destroyed while the
    // context still exists.
    std::unique_ptr<sf::Context> context_;
    testsupport::TempFolder data_{"corvessa_demo_display_d"};
};

TEST_F(DemoDataDisplay, EveryStartupPictureLoadsIntoWholeFrames)
{
    // These two definitions stand outside the table and are put in front of it, so one loop covers
    // them all.
    std::vector<ImageDefinition> rows = {StartupAssets::textImage, StartupAssets::splashImage};
    rows.insert(rows.end(), std::begin(StartupAssets::imageTable), std::end(StartupAssets::imageTable));
    for (const ImageDefinition& row : rows) {
        SCOPED_TRACE(row.name);
        switch (row.kind) {
        case ImageKind::Single:
        case ImageKind::Strip: {
            std::unique_ptr<CVAClient::AssetImage> image;
            if (row.kind == ImageKind::Single)
                image = std::make_unique<CVAClient::AssetImageSingle>();
            else
                image = std::make_unique<CVAClient::AssetImageStrip>();
            configure(*image, row);
            // Must come before load(), or the callbacks would be missed. The counts are read
            // straight after it, so the load has to be finished when it returns.
            count(*image);
            image->load();
            EXPECT_EQ(succeeded, 1);
            EXPECT_EQ(failed, 0);
            // A fatal check, because the next line dereferences the sheet; a failure here also
            // ends the loop over the remaining rows.
            ASSERT_NE(image->spriteSheet, nullptr);
            EXPECT_FALSE(image->spriteSheet->pages.empty());
            if (row.kind == ImageKind::Strip) {
                EXPECT_GE(image->getFrameCount(), 1u);
                // Frames are squares stacked downwards, as high as the strip is wide: a strip 32
                // wide and 128 high has 4 frames.
                EXPECT_EQ(image->getFrameCount(), static_cast<std::uint32_t>(image->height / image->width));
            }
            break;
        }
        case ImageKind::Collection: {
            CVAClient::AssetImageCollection collection;
            // A negative value means that the row names no strip type, so the default stays; 0
            // sets false and a positive value true.
            if (row.stripType >= 0)
                collection.setStripType(row.stripType != 0);
            configure(collection, row);
            count(collection);
            collection.load();
            // One load() of a collection reports four successes, not one for the whole.
            EXPECT_EQ(succeeded, 4);
            EXPECT_EQ(failed, 0);
            for (const auto& [key, sheet] : collection.sheets) {
                ASSERT_NE(sheet, nullptr) << key;
                EXPECT_FALSE(sheet->pages.empty()) << key;
            }
            break;
        }
        case ImageKind::Hulls: {
            CVAClient::AssetImageHulls hulls;
            configure(hulls, row);
            count(hulls);
            hulls.load();
            // The hulls report eight successes for a single load().
            EXPECT_EQ(succeeded, 8);
            EXPECT_EQ(failed, 0);
            ASSERT_NE(hulls.getMeta(0), nullptr);
            EXPECT_EQ(hulls.getMeta(0)->imageCount, 1);
            break;
        }
        case ImageKind::Tileset: {
            CVAClient::AssetImageTileset tileset;
            configure(tileset, row);
            count(tileset);
            tileset.load();
            EXPECT_EQ(succeeded, 1);
            EXPECT_EQ(failed, 0);
            EXPECT_EQ(tileset.sheets.count("star"), 1u);
            break;
        }
        }
    }
}

TEST_F(DemoDataDisplay, EveryShaderCompilesAndEveryFontLoads)
{
    // This leaves the whole test, so the fonts further down are not loaded either.
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support";
    for (const char* name : StartupAssets::shaderTable) {
        SCOPED_TRACE(name);
        CVAClient::AssetTextShader shader;
        shader.setFileName(name);
        shader.setBuildShader(true);
        // Wrapping the name in std::string makes this a comparison of text, not of pointers. One
        // shader takes the point light composition, the others share the post-processing one.
        shader.setComposition(std::string(name) == StartupAssets::pointLightShader
                                  ? StartupAssets::pointLightComposition
                                  : StartupAssets::postProcessingComposition);
        count(shader);
        shader.load();
        // The number of successes is left open here; no failure together with isCompiled() counts
        // as a good load.
        EXPECT_EQ(failed, 0) << "a stage file missing, or no compilation";
        EXPECT_TRUE(shader.isCompiled());
    }
    for (const auto& font : StartupAssets::fontTable) {
        SCOPED_TRACE(font[1]);
        CVAClient::AssetTextFont asset;
        asset.setFileName(font[1]);
        count(asset);
        asset.load();
        EXPECT_EQ(succeeded, 1);
        EXPECT_EQ(failed, 0);
    }
}

} // namespace
