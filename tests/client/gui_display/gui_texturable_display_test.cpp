// Widget pictures on a real window (sprite sheets are textures): plain
// images, images with a frame per input state, nine-part frames and the
// widget's own render texture.

#include "gui_display_support.h"

#include "client/asset/asset_image.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window.h"
#include "client/stretch/render_target.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Notes the filled rectangles; everything else is dropped.
class RectSink final : public GuiDrawSink {
public:
    void rect(int x, int y, int width, int height, const sf::Color& colour) override
    {
        // Written as text so that a test can compare whole lists, for example "5 6 20 40 magenta".
        // Colours other than magenta are not told apart.
        rects.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " "
                        + std::to_string(height) + (colour == sf::Color::Magenta ? " magenta" : " other"));
    }
    // These have to be overridden but note nothing. The calls for sheet frames and texture regions
    // are left to the base class.
    void lineFloat(float, float, float, float, const sf::Color&) override {}
    void point(int, int, const sf::Color&) override {}
    void bitmapText(const std::string&, int, int, const sf::Color&) override {}
    void trueTypeText(const sf::Text&) override {}
    std::vector<std::string> rects;
};

// Notes the pictures: "frame <x> <y> <frame> [sized <w> <h>]" for a sheet's
// frame, "texture <x> <y> <w> <h>" for a region of a texture.
class PictureSink final : public GuiDrawSink {
public:
    void rect(int, int, int, int, const sf::Color&) override {}
    void lineFloat(float, float, float, float, const sf::Color&) override {}
    void point(int, int, const sf::Color&) override {}
    void bitmapText(const std::string&, int, int, const sf::Color&) override {}
    void trueTypeText(const sf::Text&) override {}
    void sheetFrame(SpriteSheet& sheet, int x, int y, int frame, const sf::Color&, bool sized, int width,
                    int height) override
    {
        // Filled only for sheet frames, so its indexes match those of the pictures list only until
        // a texture region is noted.
        sheets.push_back(&sheet);
        pictures.push_back("frame " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(frame)
                           + (sized ? " sized " + std::to_string(width) + " " + std::to_string(height) : ""));
    }
    // Notes where the region is drawn and its size; its left and top inside the texture are left
    // out.
    void textureRegion(const sf::Texture&, const sf::IntRect& region, int x, int y) override
    {
        pictures.push_back("texture " + std::to_string(x) + " " + std::to_string(y) + " "
                           + std::to_string(region.width) + " " + std::to_string(region.height));
    }
    std::vector<std::string> pictures;
    std::vector<SpriteSheet*> sheets;
};

// Tests build their pictures in memory and put them on widgets in layer 0. The assets belong to
// the test's local variables, while the widgets are made through Gui.
class GuiTexturable : public guidisplay::GuiDisplay {
protected:
    // An image asset whose sheet holds the picture.
    std::unique_ptr<AssetImage> image(const sf::Image& picture, bool strip = false, int frameSize = 0)
    {
        auto asset = std::make_unique<AssetImage>();
        // No loader fills in the asset here, so its size is set by hand from the picture.
        asset->width = static_cast<std::int32_t>(picture.getSize().x);
        asset->height = static_cast<std::int32_t>(picture.getSize().y);
        asset->spriteSheet = new SpriteSheet();
        // The frame size is used only for a strip; otherwise the picture is loaded whole and
        // frameSize is ignored.
        if (strip)
            asset->spriteSheet->buildPages(picture, frameSize);
        else
            asset->spriteSheet->loadFromImage(picture);
        return asset;
    }
    GuiWidget* widget(const std::string& name)
    {
        GuiWidget* w = Gui::create<GuiWidget>(name, Gui::layer(0));
        // Enabled matters to the pictures: a disabled widget shows another frame, as the
        // Interactive2 test checks.
        w->setEnabled(true, false);
        w->setVisible(true, false);
        return w;
    }
};

TEST_F(GuiTexturable, NewFeatureDrawsNothing)
{
    // With no picture set, draw reports false; the tests with an image or a render texture expect
    // true.
    EXPECT_FALSE(widget("w")->getTexturable()->draw(0, 0));
}

TEST_F(GuiTexturable, ImageResizesItsOwner)
{
    auto asset = image(testsupport::makePlainImage(32, 20, sf::Color::Red));
    GuiWidget* w = widget("w");
    // The second argument makes the owner take the image's size, here 32 x 20.
    w->getTexturable()->setImage(asset.get(), true);
    EXPECT_EQ(w->getWidth(), 32);
    EXPECT_EQ(w->getHeight(), 20);
    EXPECT_TRUE(w->getTexturable()->draw(0, 0));
    // A null image is refused and the earlier one stays in place.
    w->getTexturable()->setImage(nullptr, true);
    EXPECT_EQ(w->getTexturable()->getImage(), asset.get());
}

TEST_F(GuiTexturable, Interactive5FramesByState)
{
    auto asset = image(testsupport::makeNumberedStrip(20, 5));
    GuiWidget* w = widget("w");
    GuiFeatureTexturable* picture = w->getTexturable();
    // The strip is 20 wide and 100 high, so five frames give a frame height of 100 / 5 = 20. The
    // list names the frame for each input state, counted from 1.
    picture->setInteractive5(asset.get(), true, 5, {1, 2, 3, 4, 5});
    EXPECT_EQ(picture->getFrameHeight(), 20);
    w->getAccessible()->setEnabled(true);
    w->getAccessible()->setMouseMove(MouseMove::Over);
    w->setHover(true);
    picture->draw(0, 0);
    EXPECT_EQ(picture->getInputState(), static_cast<std::uint32_t>(Input::Hover));
    // Hover takes the second entry of the list, frame 2, whose top is (2 - 1) * 20 = 20.
    EXPECT_EQ(asset->spriteSheet->sprite.getTextureRect(), sf::IntRect(0, 20, 20, 20));

    // Indexes run from 0 to 4, so 5 is one past the end. It is ignored and the hover frame stays.
    picture->setFrame(picture->getFrameCount());
    EXPECT_EQ(picture->getCurrentFrame(), static_cast<std::uint32_t>(Input::Hover));

    // A height of 101 does not divide into five equal frames (5 * 20 = 100, one row left over), so
    // the call must keep the earlier image.
    auto tall = image(testsupport::makePlainImage(20, 101, sf::Color::Blue));
    picture->setInteractive5(tall.get(), true, 5, {1, 2, 3, 4, 5});
    EXPECT_EQ(picture->getImage(), asset.get()); // refused
}

TEST_F(GuiTexturable, Interactive2ShowsTheSecondFrameOnlyWhenDisabled)
{
    auto asset = image(testsupport::makeNumberedStrip(20, 2));
    GuiWidget* w = widget("w");
    GuiFeatureTexturable* picture = w->getTexturable();
    picture->setInteractive2(asset.get(), false, 2, {1, 2});
    // Hovering has no frame of its own here, so the first frame stays until the widget is
    // disabled.
    w->setHover(true);
    picture->draw(0, 0);
    EXPECT_EQ(asset->spriteSheet->sprite.getTextureRect(), sf::IntRect(0, 0, 20, 20));
    w->setEnabled(false, false);
    picture->draw(0, 0);
    EXPECT_EQ(asset->spriteSheet->sprite.getTextureRect(), sf::IntRect(0, 20, 20, 20));
}

// Both widgets draw through the one sprite of the shared sheet, so each draw has to set the
// texture rectangle again for its own widget.
TEST_F(GuiTexturable, SharedImageShowsEachWidgetsOwnState)
{
    auto asset = image(testsupport::makeNumberedStrip(20, 5));
    GuiWidget* hovered = widget("a");
    GuiWidget* plain = widget("b");
    hovered->getTexturable()->setInteractive5(asset.get(), false, 5, {1, 2, 3, 4, 5});
    plain->getTexturable()->setInteractive5(asset.get(), false, 5, {1, 2, 3, 4, 5});
    hovered->getAccessible()->setEnabled(true);
    hovered->getAccessible()->setMouseMove(MouseMove::Over);
    // The hovered widget draws first, so a rectangle left over from it would show up in the plain
    // widget's check as a top of 20 instead of 0.
    hovered->getTexturable()->draw(0, 0);
    plain->getTexturable()->draw(0, 0);
    EXPECT_EQ(asset->spriteSheet->sprite.getTextureRect(), sf::IntRect(0, 0, 20, 20));
    hovered->getTexturable()->draw(0, 0);
    EXPECT_EQ(asset->spriteSheet->sprite.getTextureRect(), sf::IntRect(0, 20, 20, 20));
}

TEST_F(GuiTexturable, NinePartFrameTooNarrowIsMagenta)
{
    RectSink sink;
    GuiDrawSink::install(&sink);
    auto asset = image(testsupport::makeNumberedStrip(16, 9));
    GuiWidget* w = widget("w");
    // Two corners of 16 need a width of 32, and the widget has only 20. The whole widget is then
    // filled with magenta at the place of the draw, which gives "5 6 20 40". The height of 40
    // would be enough.
    w->setSize(20, 40);
    w->getTexturable()->setSliced9Frames(asset.get(), 9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(w->getTexturable()->getKind(), Texture::Sliced9);
    w->getTexturable()->draw(5, 6);
    // The sink is a local variable, so it is taken out before it goes out of scope.
    GuiDrawSink::install(nullptr);
    EXPECT_EQ(sink.rects, std::vector<std::string>{"5 6 20 40 magenta"});
}

TEST_F(GuiTexturable, NinePartStripFollowsAMovedOwner)
{
    auto asset = image(testsupport::makeNumberedStrip(16, 9), true, 16);
    auto* window = Gui::create<GuiWindow>("win", "");
    window->setTitle("");
    // Leaves room for the 16 pixel corners, with a middle part of 64 x 32 between them.
    window->resize(96, 64, false);
    window->show();
    window->setPosition(100, 100);
    GuiFeatureTexturable* frame = window->getTexturable();
    frame->setSliced9(asset.get(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(frame->getKind(), Texture::Sliced9);

    // Draws only the frame onto a cleared window, then copies the window and reads two pixels: one
    // at the window's present corner and one at its first place. Two pixels in from the edge is
    // well inside a 16 pixel corner part. The number is read back from the colour of the strip's
    // frame.
    auto topLeftFrame = [this, window, frame]() {
        windowTarget = window_.get();
        window_->clear(sf::Color(40, 40, 40));
        frame->draw(window->getX(true), window->getY(true));
        windowTarget = nullptr;
        sf::Texture texture;
        EXPECT_TRUE(texture.create(1024, 704));
        texture.update(*window_);
        const sf::Image picture = texture.copyToImage();
        return std::pair{testsupport::frameNumberOf(picture.getPixel(window->getX(true) + 2, window->getY(true) + 2)),
                         testsupport::frameNumberOf(picture.getPixel(102, 102))};
    };
    // The window is still at (100, 100), so both pixels are the same one and the first is enough.
    EXPECT_EQ(topLeftFrame().first, 1);
    window->setPosition(150, 100);
    const auto [atNewPlace, atOldPlace] = topLeftFrame();
    EXPECT_EQ(atNewPlace, 1);
    // The window now begins at x = 150, so the pixel at 102 shows the cleared background, which
    // counts as frame 0. A frame still drawn at the old place would give 1.
    EXPECT_EQ(atOldPlace, 0);
}

TEST_F(GuiTexturable, RenderTextureOnce)
{
    GuiWidget* w = widget("w");
    GuiFeatureTexturable* picture = w->getTexturable();
    picture->createRenderTexture();
    ASSERT_NE(picture->getRenderTexture(), nullptr);
    sf::RenderTexture* first = picture->getRenderTexture();
    // A second call keeps the texture made by the first, so pointers to it stay good.
    picture->createRenderTexture();
    EXPECT_EQ(picture->getRenderTexture(), first);
    // Making the texture also gave the widget its size of 640 x 640, without a setSize call.
    EXPECT_EQ(w->getWidth(), 640);
    EXPECT_EQ(w->getHeight(), 640);
    EXPECT_TRUE(picture->draw(0, 0));
}

// The texture is made by the call itself, not by a later read or draw: a
// texture made after the call gets a later name from the graphics library,
// whose texture names all contexts share.
TEST_F(GuiTexturable, RenderTextureIsMadeAtOnce)
{
    GuiWidget* w = widget("w");
    w->getTexturable()->createRenderTexture();
    // Made between the call and the first read. If the work were put off until getRenderTexture
    // below, this texture would have the smaller name and the comparison would fail.
    sf::Texture later;
    ASSERT_TRUE(later.create(1, 1));
    sf::RenderTexture* texture = w->getTexturable()->getRenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_LT(texture->getTexture().getNativeHandle(), later.getNativeHandle());
    EXPECT_EQ(w->getTexturable()->getKind(), Texture::Render);
}

TEST_F(GuiTexturable, RenderTextureShowsBlackAndLeavesTheWindowDrawable)
{
    // Its 640 x 640 view shows opaque black, and what the frame draws next
    // still lands on the window.
    GuiWidget* w = widget("w");
    w->getTexturable()->createRenderTexture();
    auto asset = image(testsupport::makePlainImage(32, 20, sf::Color::Red));
    GuiWidget* after = widget("after");
    after->getTexturable()->setImage(asset.get(), true);

    // The widgets draw to this target, so it is set just for the two draws and cleared before the
    // picture is read.
    windowTarget = window_.get();
    window_->clear(sf::Color(40, 40, 40));
    EXPECT_TRUE(w->getTexturable()->draw(10, 10));
    // Placed at x = 700, to the right of the black square, so that neither picture covers the
    // other.
    EXPECT_TRUE(after->getTexturable()->draw(700, 10));
    windowTarget = nullptr;
    sf::Texture texture;
    ASSERT_TRUE(texture.create(1024, 704));
    texture.update(*window_);
    const sf::Image picture = texture.copyToImage();
    // Drawn at (10, 10), the square covers 10 to 10 + 640 - 1 = 649 both ways. The pixels at 9 and
    // 650 are therefore background, and those at 10 and 649 are black.
    EXPECT_EQ(picture.getPixel(9, 9), sf::Color(40, 40, 40));
    EXPECT_EQ(picture.getPixel(10, 10), sf::Color::Black);
    EXPECT_EQ(picture.getPixel(649, 649), sf::Color::Black);
    EXPECT_EQ(picture.getPixel(650, 650), sf::Color(40, 40, 40));
    // The red image covers x 700 to 731 and y 10 to 29, so this pixel lies inside it.
    EXPECT_EQ(picture.getPixel(710, 20), sf::Color::Red);
    ASSERT_NE(w->getTexturable()->getRenderTexture(), nullptr);
}

TEST_F(GuiTexturable, PicturesGoThroughTheDrawSink)
{
    auto asset = image(testsupport::makeNumberedStrip(20, 5), true, 20);
    GuiWidget* plain = widget("plain");
    plain->getTexturable()->setInteractive5(asset.get(), false, 5, {1, 2, 3, 4, 5});
    GuiWidget* fitted = widget("fitted");
    fitted->getTexturable()->setImage(asset.get(), true);
    // Has to come after setImage, which sets the widget to the image's size. The fit then
    // stretches the picture to 50 x 30.
    fitted->setSize(50, 30);
    fitted->getTexturable()->setFit(true);
    GuiWidget* rendered = widget("rendered");
    rendered->getTexturable()->createRenderTexture();

    // Installed only after the widgets are ready, so it notes just the three draws below, in their
    // order.
    PictureSink sink;
    GuiDrawSink::install(&sink);
    plain->getTexturable()->draw(5, 7);
    fitted->getTexturable()->draw(11, 13);
    rendered->getTexturable()->draw(2, 3);
    GuiDrawSink::install(nullptr);

    ASSERT_EQ(sink.pictures.size(), 3u);
    // Only the kind and place are compared; the frame number that follows is left open.
    EXPECT_EQ(sink.pictures[0].rfind("frame 5 7 ", 0), 0u) << sink.pictures[0];
    EXPECT_EQ(sink.pictures[0].find(" sized"), std::string::npos) << sink.pictures[0];
    EXPECT_EQ(sink.pictures[1].rfind("frame 11 13 ", 0), 0u) << sink.pictures[1];
    EXPECT_NE(sink.pictures[1].find(" sized 50 30"), std::string::npos) << sink.pictures[1];
    EXPECT_EQ(sink.pictures[2], "texture 2 3 640 640");
    // Two entries for three draws: the render texture arrives as a texture region, not as a frame
    // of a sheet.
    EXPECT_EQ(sink.sheets, (std::vector<SpriteSheet*>{asset->spriteSheet, asset->spriteSheet}));
}

} // namespace
