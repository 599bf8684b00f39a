/*
 * Gives the window tests a fixture that draws the interface into a real 1024 by 704 window and
 * hands the pixels back as an image, plus the checks made on such images. The suite builds one
 * glyph sheet from generated images and every test of the suite borrows it, while window and
 * interface are set up anew for each test. A test usually picks the fixed theme, opens a plain
 * window, renders, then compares single pixels with a tolerance or a cut-out with a stored
 * picture. Without a display the suite builds nothing and its tests are skipped.
 */
#include "gui_display_support.h"

#include "client/asset/sprite_sheet.h"
#include "client/config/configuration_property_color.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <vector>

namespace guidisplay {

using namespace CVAClient;

std::unique_ptr<SpriteSheet> GuiDisplay::font_;

::testing::AssertionResult near(const sf::Color& colour, int r, int g, int b)
{
    // Each channel may be off by 3 either way and alpha is ignored: for an expected 250, a red of
    // 247 or 253 passes and 246 fails.
    if (std::abs(colour.r - r) <= 3 && std::abs(colour.g - g) <= 3 && std::abs(colour.b - b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b)
                                         << ") instead of (" << r << ", " << g << ", " << b << ")";
}

::testing::AssertionResult near(const sf::Color& colour, const sf::Color& expected)
{
    return near(colour, expected.r, expected.g, expected.b);
}

::testing::AssertionResult matchesGolden(const sf::Image& picture, const sf::IntRect& area, const std::string& name)
{
    sf::Image cut;
    cut.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    cut.copy(picture, 0, 0, area);
    const std::string path = std::string(CORVESSA_GUI_GOLDEN) + "/" + name;
    // Only the value "1" rewrites the stored picture. The run then goes on to load and compare it,
    // so a file that doesn't read back identically still fails.
    if (const char* write = std::getenv("CORVESSA_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
        if (!cut.saveToFile(path))
            return ::testing::AssertionFailure() << "cannot write " << path;
    }
    sf::Image expected;
    if (!expected.loadFromFile(path))
        return ::testing::AssertionFailure() << "no golden picture " << path;
    if (expected.getSize() != cut.getSize())
        return ::testing::AssertionFailure() << name << " has another size";
    // Unlike near(), this comparison is exact and includes alpha: one pixel off by one step fails.
    int differing = 0;
    for (unsigned y = 0; y < cut.getSize().y; ++y)
        for (unsigned x = 0; x < cut.getSize().x; ++x)
            differing += cut.getPixel(x, y) != expected.getPixel(x, y);
    if (differing != 0)
        return ::testing::AssertionFailure() << differing << " pixels differ from " << name;
    return ::testing::AssertionSuccess();
}

GuiDisplay::GuiDisplay() = default;
GuiDisplay::~GuiDisplay() = default;

void GuiDisplay::SetUpTestSuite()
{
    if (!testsupport::holdDisplay())
        return;
    // Must come before the sheet is built, which reads glyphWidths.
    init_game_variables(); // the glyph widths
    font_ = std::make_unique<SpriteSheet>();
    font_->buildPages(testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8),
                      8);
    for (auto& page : font_->pages)
        page->setSmooth(false);
}

void GuiDisplay::TearDownTestSuite()
{
    // The global pointer is cleared before the sheet it may refer to is destroyed.
    bitmapFontSheet = nullptr;
    font_.reset();
}

void GuiDisplay::SetUp()
{
    // The skip returns from this function only, so a derived SetUp has to test IsSkipped() after
    // calling it.
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    setBitmapFontSheet(font_.get());
    GuiKeyboard::setSourceForTesting([this] { return keys_; });
    window_ = std::make_unique<sf::RenderWindow>(sf::VideoMode(1024, 704), "gui");
    Gui::initialize(window_.get());
    Gui::trueTypeFont = false;
}

void GuiDisplay::TearDown()
{
    // Also runs after a skipped SetUp, when window_ is still null.
    Gui::shutdown();
    GuiKeyboard::setSourceForTesting({});
    bitmapFontSheet = nullptr;
    if (window_)
        window_->close();
}

sf::Image GuiDisplay::render()
{
    // The target is set only while drawing, so no pointer to this window remains after the call.
    windowTarget = window_.get();
    window_->clear(sf::Color(40, 40, 40));
    Gui::draw(0.0f);
    windowTarget = nullptr;
    // The texture has the window's size, and the frame is copied from the window without being
    // displayed first.
    sf::Texture texture;
    EXPECT_TRUE(texture.create(1024, 704));
    texture.update(*window_);
    return texture.copyToImage();
}

void GuiDisplay::useGoldenTheme()
{
    CVAClient::GuiThemeColors theme;
    theme.active = sf::Color(0, 200, 200);
    theme.background = sf::Color(0, 0, 96);
    theme.defaultColor = sf::Color(200, 200, 200);
    theme.disabled = sf::Color(110, 110, 110);
    theme.foreground = sf::Color(250, 250, 60);
    theme.hover = sf::Color(60, 230, 60);
    theme.pressed = sf::Color(240, 60, 60);
    theme.selected = sf::Color(200, 0, 200);
    CVAClient::Gui::theme = theme;
}

namespace {

std::vector<CVAClient::ConfigurationPropertyColor*> themeSettings()
{
    namespace G = CVAClient::Settings::gui;
    // The order must match the colours array in the ThemeInSettings constructor, since the two are
    // paired by index.
    return {&G::colorActive,     &G::colorBackground, &G::colorDefault, &G::colorDisabled,
            &G::colorForeground, &G::colorHover,      &G::colorPressed, &G::colorSelected};
}

} // namespace

ThemeInSettings::ThemeInSettings()
{
    const CVAClient::GuiThemeColors& theme = CVAClient::Gui::theme;
    const sf::Color colours[] = {theme.active,     theme.background, theme.defaultColor, theme.disabled,
                                 theme.foreground, theme.hover,      theme.pressed,      theme.selected};
    std::size_t i = 0;
    for (CVAClient::ConfigurationPropertyColor* setting : themeSettings()) {
        // The old text is saved before the setting is overwritten; the destructor restores it by
        // the same index.
        saved_.push_back(setting->toString());
        setting->set(colours[i++]);
    }
}

ThemeInSettings::~ThemeInSettings()
{
    std::size_t i = 0;
    for (CVAClient::ConfigurationPropertyColor* setting : themeSettings())
        setting->fromString(saved_[i++]);
}

CVAClient::GuiWindow* GuiDisplay::openPlainWindow(int width, int height)
{
    auto* window = CVAClient::Gui::create<CVAClient::GuiWindow>("w", "");
    window->setTitle("");
    window->resize(width, height, false);
    window->show();
    window->setPosition(100, 100);
    window->setActive(true);
    return window;
}

} // namespace guidisplay
