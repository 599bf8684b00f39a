// The windows of the asset test environment, read back: each window's first
// frame is taken before it is shown, and the window closes after it.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_tests.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <filesystem>

namespace {

using assettest::AssetFixture;

const sf::Color selfTestGrey(32, 32, 32, 255);
const sf::Color selfTestMagenta(255, 0, 255, 255);

// Fixture that runs the asset test windows without a user: the installed seam copies the window's
// contents into frame, counts the call and ends the window, after which the tests probe single
// pixels through at.
class AssetSelfTestDisplay : public AssetFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        AssetFixture::SetUp();
        // The first seam ignores its number and returns at once. The second captures this, so it
        // must not stay installed longer than the fixture lives; TearDown removes it.
        CVAClient::setAssetTestSeamsForTesting({[](std::int32_t) {}, [this](sf::RenderWindow& window) {
                                          const sf::Vector2u size = window.getSize();
                                          sf::Texture texture;
                                          // sf::Texture::update(window) needs a texture at least
                                          // as large as the window. If creation fails, frame keeps
                                          // its former content while the call is still counted.
                                          if (texture.create(size.x, size.y)) {
                                              texture.update(window);
                                              frame = texture.copyToImage();
                                          }
                                          ++frames;
                                          // Returning false ends the window's loop, which is why
                                          // the tests expect frames to be exactly 1.
                                          return false;
                                      }});
    }
    void TearDown() override
    {
        CVAClient::setAssetTestSeamsForTesting({});
        AssetFixture::TearDown();
    }

    void putImage(const std::string& path, const sf::Image& image)
    {
        // saveToFile does not create missing folders, so the parent path is made first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(image.saveToFile(path)) << path;
    }

    // sf::Image::getPixel does not check its coordinates; x and y must lie inside the captured
    // window size.
    sf::Color at(unsigned x, unsigned y) const { return frame.getPixel(x, y); }

    sf::Image frame;
    int frames = 0;
};

// sf::Color compares alpha too, so a pixel of the right colour but another opacity fails. The text
// in where tells apart the probes made in a loop.
void expectColour(const sf::Color& got, const sf::Color& want, const std::string& where)
{
    EXPECT_TRUE(got == want) << where << ": got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                             << int(got.a) << ") want (" << int(want.r) << ", " << int(want.g) << ", "
                             << int(want.b) << ")";
}

TEST_F(AssetSelfTestDisplay, TheCollectionShowsTwelveImagesARow)
{
    // Thirteen images of 10 x 10 fill one row of twelve and start a second. Image n is centred at
    // x = (n - 1) * 10 + 5, so image 12 is probed at 115 and x 125 is already background; image 13
    // lies at (5, 15).
    for (int n = 1; n <= 13; ++n)
        putImage(program_ + "/Graphics/Hulls/hull" + std::to_string(n) + ".png",
                 testsupport::makePlainImage(10, 10, testsupport::frameColour(n)));
    CVAClient::assetTestImageCollection();
    ASSERT_EQ(frames, 1);
    ASSERT_EQ(frame.getSize(), sf::Vector2u(800, 600));
    for (int n = 1; n <= 12; ++n)
        expectColour(at((n - 1) * 10 + 5, 5), testsupport::frameColour(n), "image " + std::to_string(n));
    expectColour(at(5, 15), testsupport::frameColour(13), "image 13");
    expectColour(at(125, 5), selfTestGrey, "after the first row");
    expectColour(at(15, 15), selfTestGrey, "after the second row");
    // The test environment has to take down the provider it made before it returns.
    EXPECT_FALSE(CVAClient::AssetProvider::exists());
}

TEST_F(AssetSelfTestDisplay, TheSingleImageLiesAtTheOriginOnBlack)
{
    putImage(program_ + "/Graphics/UI/splash.png", testsupport::makePlainImage(400, 200, sf::Color(200, 60, 40)));
    CVAClient::assetTestImageSingle();
    ASSERT_EQ(frames, 1);
    ASSERT_EQ(frame.getSize(), sf::Vector2u(1000, 450));
    expectColour(at(0, 0), sf::Color(200, 60, 40), "image corner");
    // The picture is 400 x 200, so (399, 199) is its last pixel, and x 400 and y 200 are the first
    // ones outside.
    expectColour(at(399, 199), sf::Color(200, 60, 40), "image end");
    expectColour(at(400, 10), sf::Color::Black, "right of the image");
    expectColour(at(10, 200), sf::Color::Black, "below the image");
}

TEST_F(AssetSelfTestDisplay, TheStripShowsEveryFrameTwelveARow)
{
    // Fourteen frames of 16 pixels make a row of twelve and a row of two. Frame 12 is centred at x
    // 184 and x 200 is past the row; in the second row frames 13 and 14 sit at x 8 and 24, and x
    // 40 is empty.
    putImage(program_ + "/Graphics/Tiles/grass_strip.png", testsupport::makeNumberedStrip(16, 14));
    CVAClient::assetTestImageStrip();
    ASSERT_EQ(frames, 1);
    ASSERT_EQ(frame.getSize(), sf::Vector2u(800, 600));
    for (int n : {1, 2, 12})
        expectColour(at((n - 1) * 16 + 8, 8), testsupport::frameColour(n), "frame " + std::to_string(n));
    expectColour(at(8, 24), testsupport::frameColour(13), "frame 13");
    expectColour(at(24, 24), testsupport::frameColour(14), "frame 14");
    expectColour(at(12 * 16 + 8, 8), selfTestGrey, "after the first row");
    expectColour(at(40, 24), selfTestGrey, "after the last frame");
}

TEST_F(AssetSelfTestDisplay, TheDefaultGraphicsStandSideBySide)
{
    CVAClient::assetTestProviderDefaultGraphic();
    ASSERT_EQ(frames, 1);
    ASSERT_EQ(frame.getSize(), sf::Vector2u(164, 130));
    struct Probe {
        unsigned x, y;
        bool magenta;
    };
    // The probes sit on the corners of three magenta areas with a grey border of one pixel: 64 x
    // 64 from (1, 1), 64 x 128 from (66, 1) and 32 x 48 from (131, 1). That gives the window width
    // 1 + 64 + 1 + 64 + 1 + 32 + 1 = 164 and the height 1 + 128 + 1 = 130.
    const Probe probes[] = {
        {0, 0, false},    {1, 1, true},     {64, 64, true},  {65, 1, false}, {64, 65, false}, {66, 1, true},
        {129, 128, true}, {130, 1, false},  {131, 1, true},  {162, 48, true}, {162, 49, false}, {163, 1, false},
    };
    for (const Probe& probe : probes)
        expectColour(at(probe.x, probe.y), probe.magenta ? selfTestMagenta : selfTestGrey,
                     "(" + std::to_string(probe.x) + ", " + std::to_string(probe.y) + ")");
    EXPECT_FALSE(CVAClient::AssetProvider::exists());
}

TEST_F(AssetSelfTestDisplay, AMissingPictureShowsTheDefaultGraphic)
{
    CVAClient::assetTestImageSingle();
    ASSERT_EQ(frames, 1);
    expectColour(at(0, 0), selfTestMagenta, "the 4 x 4 stand-in");
    expectColour(at(3, 3), selfTestMagenta, "the 4 x 4 stand-in's end");
    for (unsigned x : {4u, 500u, 999u})
        expectColour(at(x, 10), sf::Color::Black, "x " + std::to_string(x));
}

} // namespace
