// The window base class drawn on a real window, read back from it, the
// title-button painters, and the copy of a window's text to the clipboard.

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace CVAClient;

::testing::AssertionResult near(const sf::Color& colour, int r, int g, int b)
{
    if (std::abs(colour.r - r) <= 3 && std::abs(colour.g - g) <= 3 && std::abs(colour.b - b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b)
                                         << ") instead of (" << r << ", " << g << ", " << b << ")";
}

const sf::Color windowBlue(0, 0, 160, 255);
const sf::Color frameYellow(255, 255, 0, 255);

class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        GuiKeyboard::setSource([this] { return keys_; });
        window_ = std::make_unique<sf::RenderWindow>(sf::VideoMode(1024, 704), "gui");
        Gui::initialize(window_.get());
        probe_ = Gui::create<GuiWindow>("probe", "");
        probe_->resize(200, 100, false);
        probe_->setPosition(100, 100);
        GuiFeatureColorizable* colours = probe_->getColorizable();
        colours->setBackground(windowBlue);
        colours->setBackgroundUseTheme(false);
        colours->setForeground(frameYellow);
        colours->setForegroundUseTheme(false);
    }

    void TearDown() override
    {
        Gui::shutdown();
        GuiKeyboard::setSource({});
        if (window_)
            window_->close();
    }

    sf::Image render()
    {
        windowTarget = window_.get();
        window_->clear(sf::Color(40, 40, 40));
        Gui::draw(0.0f);
        windowTarget = nullptr;
        sf::Texture texture;
        EXPECT_TRUE(texture.create(1024, 704));
        texture.update(*window_);
        return texture.copyToImage();
    }

    KeyboardModifiers keys_;
    std::unique_ptr<sf::RenderWindow> window_;
    GuiWindow* probe_ = nullptr;
};

TEST_F(WindowDrawing, BackgroundFrameAndSeparator)
{
    probe_->setTitle("T");
    probe_->show();
    probe_->setPosition(100, 100);
    probe_->setActive(true);
    const sf::Image image = render();
    // The background covers width x (height + 1).
    EXPECT_TRUE(near(image.getPixel(150, 150), 0, 0, 160));
    EXPECT_TRUE(near(image.getPixel(150, 200), 0, 0, 160));
    EXPECT_TRUE(near(image.getPixel(100, 150), 0, 0, 160));
    EXPECT_TRUE(near(image.getPixel(299, 150), 0, 0, 160));
    // The frame just outside it, in the active window's colour.
    EXPECT_TRUE(near(image.getPixel(99, 150), 255, 255, 0));
    EXPECT_TRUE(near(image.getPixel(300, 150), 255, 255, 0));
    EXPECT_TRUE(near(image.getPixel(150, 201), 255, 255, 0));
    // The title's separator on row y + 17.
    EXPECT_TRUE(near(image.getPixel(150, 117), 255, 255, 0));
    EXPECT_TRUE(near(image.getPixel(150, 118), 0, 0, 160));
    // Nothing outside.
    EXPECT_TRUE(near(image.getPixel(50, 50), 40, 40, 40));
}

TEST_F(WindowDrawing, AModalWindowDimsItsLayerAndTheDragAreaShowsInMagenta)
{
    probe_->setShowDragArea(true);
    probe_->showModal();
    probe_->setPosition(100, 100);
    const sf::Image image = render();
    // (40, 40, 40) under (0, 0, 160) at alpha 127.
    EXPECT_TRUE(near(image.getPixel(20, 20), 20, 20, 100));
    // The drag strip: magenta at alpha 127 over the blue background.
    EXPECT_TRUE(near(image.getPixel(150, 108), 127, 0, 207));
    EXPECT_TRUE(near(image.getPixel(150, 130), 0, 0, 160));
}

TEST_F(WindowDrawing, TitleButtonPaintersDrawWhiteLinesOnTransparency)
{
    struct Row {
        const char* what;
        void (*paint)(sf::RenderTarget&);
        std::vector<sf::Vector2u> white;
    };
    const Row rows[] = {
        {"close", &GuiWindow::paintTitleCloseButton, {{3, 4}, {5, 6}, {9, 10}, {3, 9}, {6, 6}, {9, 3}}},
        {"help",
         &GuiWindow::paintTitleHelpButton,
         {{4, 3}, {6, 3}, {8, 5}, {6, 6}, {5, 6}, {4, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(12, 12));
        row.paint(target);
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        EXPECT_EQ(image.getPixel(0, 0).a, 0);
        for (const sf::Vector2u& at : row.white) {
            const sf::Color pixel = image.getPixel(at.x, at.y);
            EXPECT_EQ(pixel, sf::Color::White) << at.x << "," << at.y;
        }
    }
}

TEST_F(WindowDrawing, CtrlCCopiesTheFocusedWindowsText)
{
    probe_->setTitle("Test");
    probe_->create<GuiWidgetLabel>("lbl")->setText("Hello");
    probe_->show();
    probe_->setActive(true);
    probe_->setFocus(true);
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = sf::Keyboard::C;
    event.key.control = true;
    keys_.control = true;
    Gui::beginFrame();
    Gui::events().emplace_back(event);
    Gui::processEvents(0.0f);
    Gui::execute(0.0f);
    EXPECT_TRUE(Processed::getKeyboard());
    EXPECT_EQ(probe_->getAccessible()->getKeyCode(), -1);
    EXPECT_EQ(Gui::getClipboard(), probe_->getDebugText());
    EXPECT_NE(Gui::getClipboard().find("Hello\n"), std::string::npos);
}

} // namespace
