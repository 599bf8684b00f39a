#pragma once
// A test suite around the real game window at 1024 x 768: opened once for
// the suite, the world's objects released and the window closed after it.
// Each test skips without a display.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

class GameWindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::holdDisplay())
            return;
        CVAClient::Settings::video::resolutionWidth.set(1024);
        CVAClient::Settings::video::resolutionHeight.set(768);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
    }
    static void TearDownTestSuite()
    {
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    // Derived set-ups return at once when this one skipped or failed.
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
    }
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }
    // What the scene texture holds now.
    static sf::Image scenePicture()
    {
        sceneTexture->display();
        return sceneTexture->getTexture().copyToImage();
    }

    static inline bool opened = false;
};
