#pragma once
// The interface drawn on a real window: a 1024 x 704 window the renderer
// draws on, the bitmap font as blocks as wide as its glyphs, read-back of
// the window and comparison with golden pictures.

#include "client/gui/gui_keyboard.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class SpriteSheet;

namespace CVAClient {
class GuiWindow;
}

namespace sf {
class RenderWindow;
}

namespace guidisplay {

// Each channel within 3 of the expected one.
::testing::AssertionResult near(const sf::Color& colour, int r, int g, int b);
::testing::AssertionResult near(const sf::Color& colour, const sf::Color& expected);

// The area of the picture against the golden picture of that name in the
// golden folder beside these tests. With CORVESSA_WRITE_GOLDEN=1 the area is
// written there first; regenerate deliberately, when the drawing changes.
::testing::AssertionResult matchesGolden(const sf::Image& picture, const sf::IntRect& area, const std::string& name);

// The running theme's eight colours written into the "gui" colour settings
// for as long as it lives, so a window that shows the configured colours
// (the options) keeps the golden theme; the settings come back at its end.
class ThemeInSettings {
public:
    ThemeInSettings();
    ~ThemeInSettings();
    ThemeInSettings(const ThemeInSettings&) = delete;
    ThemeInSettings& operator=(const ThemeInSettings&) = delete;

private:
    std::vector<std::string> saved_;
};

class GuiDisplay : public ::testing::Test {
protected:
    GuiDisplay();
    ~GuiDisplay() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Clears the window to (40, 40, 40), draws the interface and reads the
    // window back.
    sf::Image render();
    // The eight theme colours the golden pictures were drawn with.
    static void useGoldenTheme();
    // A shown, active window without title at (100, 100) of that size.
    static CVAClient::GuiWindow* openPlainWindow(int width, int height);

    CVAClient::KeyboardModifiers keys_;
    std::unique_ptr<sf::RenderWindow> window_;

private:
    static std::unique_ptr<SpriteSheet> font_;
};

} // namespace guidisplay
