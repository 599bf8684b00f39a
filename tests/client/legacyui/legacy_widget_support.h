#pragma once
// Shared fixture of the older interface's widget tests: the font's glyph
// widths, the drawing recorder, the sounds played, and the click setting.

#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"
#include "client/db.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/widget_drawing.h"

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
        CVClient::resetWidgetGlobals();
        CVClient::widgetDrawRecorder = &drawn;
        CVAClient::Settings::client::guiOnButtonRelease.set(true);
        CVAClient::AudioHooks::setObserver([this](const CVAClient::AudioHooks::Call& call) {
            if (call.entry == "play_sound")
                sounds.push_back(call.numbers);
        });
    }
    void TearDown() override
    {
        CVClient::widgetDrawRecorder = nullptr;
        CVAClient::AudioHooks::setObserver(nullptr);
        CVAClient::Settings::client::guiOnButtonRelease.set(true);
    }

    // The recorded calls of one kind.
    std::vector<CVClient::WidgetDrawCall> calls(const std::string& what) const
    {
        std::vector<CVClient::WidgetDrawCall> found;
        for (const auto& call : drawn)
            if (call.what == what)
                found.push_back(call);
        return found;
    }

    static CVClient::GuiMouseState mouseAt(int x, int y, int leftEvent = 0, int leftHeld = 0)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.leftEvent = leftEvent;
        mouse.leftHeld = leftHeld;
        return mouse;
    }

    std::vector<CVClient::WidgetDrawCall> drawn;
    std::vector<std::vector<double>> sounds;
};

inline bool sameColour(const sf::Color& a, const sf::Color& b) { return a == b; }

} // namespace legacytest
