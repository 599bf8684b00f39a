// The HUD drawn as the frame driver draws it, its panels from their cached
// pictures, against the same frames drawn without pictures: the built HUD
// with the bottom panel out and the Captain's Log open, over a varied
// background, through frames in which a value it shows changes, the mouse
// rests on a button and leaves it, the button blinks and the window is made
// larger. Every
// frame, read back from the window, has the same pixels both ways, and the
// cached frames take fewer draw calls.

#include "client/world/blink_phase.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/ingamewindows.h"
#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_layers.h"
#include "client/world/starnet.h"
#include "client/stretch/game_window.h"
#include "client/stretch/layer_cache.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWidget;

const float layersFrameSeconds = 1.0f / 60.0f;

// Where the widget sits on the screen.
sf::Vector2i layerWidgetOnScreen(const GuiWidget* widget)
{
    sf::Vector2i at;
    for (const GuiWidget* each = widget; each != nullptr; each = each->parent)
        at += sf::Vector2i(each->x, each->y);
    return at;
}

class HudLayersReadBack : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        setWorkingDirectories(folder.path(), folder.path());
        sheets = std::make_unique<testsupport::GeneratedHudSheets>();
        background = std::make_unique<sf::Texture>();
        background->loadFromImage(testsupport::makeVariedGround());
        background->setSmooth(true);
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        sheets.reset();
        background.reset();
        layerCachingOn = true;
        blinkPhase = 1;
        drawToWindow = true;
    }

    static void openWindowOfSize(unsigned width, unsigned height)
    {
        CVAClient::Settings::video::resolutionWidth.set(width);
        CVAClient::Settings::video::resolutionHeight.set(height);
        CVAClient::Configurator::setFullscreen(false);
        ASSERT_TRUE(create_game_window());
        ASSERT_EQ(windowBackend().window()->getSize(), sf::Vector2u(width, height));
    }

    // The HUD built anew with the panel out and the log open on 60 lines.
    static void buildTheHud()
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        init_game_variables();
        build_hud();
        ASSERT_NE(widgetRegistry, nullptr);
        std::string log;
        for (int line = 1; line <= 60; ++line)
            log += "[12:00:00] Log entry " + std::to_string(line) + " of the voyage.\n";
        captainsLog = log;
        auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain");
        ASSERT_NE(captain, nullptr);
        captain->wrapLines();
        captain->open();
        auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel");
        ASSERT_NE(panel, nullptr);
        panel->toggle();
    }

    struct Run {
        std::vector<sf::Image> frames;
        int calls = 0;
    };

    // The scripted frames, with the pictures on or off.
    Run runScript(bool caching)
    {
        Run run;
        layerCachingOn = caching;
        drawToWindow = true;
        openWindowOfSize(1024, 768);
        buildTheHud();
        if (HasFatalFailure())
            return run;
        // A button on the root that blinks with the world's ticks while the
        // mouse rests on it.
        auto* blinking = new CVClient::GuiWidgetButton(graphic_frame_small, 600, 40, "Log", sf::Color::White,
                                                       sf::Color(200, 200, 255), 3, nullptr, 0,
                                                       widgetRegistry->root);
        widgetRegistry->root->addChild(blinking);
        const auto pointAt = [](CVClient::GuiMouseState& mouse, const GuiWidget* widget, int w) {
            const sf::Vector2i at = layerWidgetOnScreen(widget);
            mouse.x = at.x + w / 2;
            mouse.y = at.y + widget->h / 2;
        };

        CVClient::GuiMouseState mouse;
        mouse.x = 5;
        mouse.y = 5;
        blinkPhase = 2;
        for (int frame = 0; frame < 48; ++frame) {
            // The panel slides out over the first frames; then the script.
            if (frame == 16)
                skills[45] = 512;
            // The mouse rests on the button: it lights (in an even phase).
            if (frame == 20)
                pointAt(mouse, blinking, blinking->w);
            if (frame == 26)
                mouse.x = mouse.y = 5;
            if (frame == 28)
                pointAt(mouse, blinking, blinking->w);
            if (frame >= 28 && frame < 36)
                blinkPhase = 1 + (frame / 2) % 8;
            if (frame == 38) {
                openWindowOfSize(1152, 864);
                if (HasFatalFailure())
                    return run;
            }
            sf::RenderWindow& window = *windowBackend().window();
            window.clear(sf::Color(30, 60, 90));
            sf::Sprite ground(*background);
            ground.setScale(20.0f, 20.0f);
            window.draw(ground);
            drawCalls = 0;
            widgetRegistry->root->update(layersFrameSeconds, &mouse, 0, 0);
            {
                DrawBatch batch;
                draw_interface_layers(layersFrameSeconds);
            }
            run.calls += drawCalls;
            sf::Texture copy;
            EXPECT_TRUE(copy.create(window.getSize().x, window.getSize().y));
            copy.update(window);
            run.frames.push_back(copy.copyToImage());
            window.display();
        }
        skills[45] = 0;
        layerCachingOn = true;
        return run;
    }

    static int differingPixels(const sf::Image& a, const sf::Image& b)
    {
        if (a.getSize() != b.getSize())
            return -1;
        int differing = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                differing += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
        return differing;
    }

    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::GeneratedHudSheets> sheets;
    // Made only with a display.
    std::unique_ptr<sf::Texture> background;
};

TEST_F(HudLayersReadBack, PicturesShowWhatTheDrawsShowInEveryFrame)
{
    const Run plain = runScript(false);
    const Run cached = runScript(true);
    ASSERT_EQ(plain.frames.size(), cached.frames.size());
    for (std::size_t frame = 0; frame < plain.frames.size(); ++frame)
        EXPECT_EQ(differingPixels(plain.frames[frame], cached.frames[frame]), 0) << "frame " << frame;
    // The script changes what is shown: the frames differ among themselves.
    EXPECT_NE(differingPixels(plain.frames[15], plain.frames[17]), 0);
    EXPECT_NE(differingPixels(plain.frames[19], plain.frames[22]), 0);
    EXPECT_NE(differingPixels(plain.frames[30], plain.frames[32]), 0);
    EXPECT_LT(cached.calls, plain.calls / 2);
}

} // namespace
