/*
 * Puts the older interface's shared state into a known condition before each test and collects
 * what the widgets do: drawing goes to the canvas recorder, and the numbers of "play_sound" calls
 * go to a list. The observer set in SetUp captures the fixture itself, so TearDown has to remove
 * it before the fixture is gone. The click setting is forced to true at both ends, so a test that
 * changes it cannot affect the next one.
 */
#pragma once
// Shared fixture of the older interface's widget tests: the font's glyph
// widths, the drawing recorder, the sounds played, and the click setting.

#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/legacyui/gui_widget.h"
#include "support/canvas_recorder.h"

#include <SFML/Graphics/Color.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace legacytest {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_game_variables();
        CVClient::resetWidgetGlobalsForTesting();
        CVAClient::Settings::client::guiOnButtonRelease.set(true);
        CVAClient::AudioHooks::setObserverForTesting([this](const CVAClient::AudioHooks::Call& call) {
            if (call.entry == "play_sound")
                sounds.push_back(call.numbers);
        });
    }
    void TearDown() override
    {
        CVAClient::AudioHooks::setObserverForTesting(nullptr);
        CVAClient::Settings::client::guiOnButtonRelease.set(true);
    }

    // The recorded calls of one kind.
    std::vector<CanvasCall> calls(const std::string& what) const { return canvas.of(what); }

    // Only the position and the left button are set; a test that needs the wheel sets that field
    // on the returned state.
    static CVClient::GuiMouseState mouseAt(int x, int y, int leftEvent = 0, int leftHeld = 0)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.leftEvent = leftEvent;
        mouse.leftHeld = leftHeld;
        return mouse;
    }

    testsupport::CanvasRecorder canvas;
    // Another name for the recorder's own list, not a copy, so clearing it starts a new recording.
    std::vector<CanvasCall>& drawn = canvas.calls;
    std::vector<std::vector<double>> sounds;
};

inline bool sameColour(const sf::Color& a, const sf::Color& b) { return a == b; }

} // namespace legacytest
