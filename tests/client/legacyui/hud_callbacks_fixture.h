#pragma once
// The HUD callbacks' neighbours as fakes: the outgoing queue read back as
// texts, the chat lines run, and the keyboard's modifier keys.

#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/hud_hooks.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "hud_fixture.h"
#include "support/wire_bytes.h"

#include <string>
#include <vector>

namespace legacytest {

// What was queued since the last call: a text command as its text, any
// other message as hex bytes.
inline std::vector<std::string> sentTexts()
{
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing()) {
        const std::string bytes(package.bytes.begin(), package.bytes.begin() + package.length);
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kOutInput)
            out.push_back(bytes.substr(2));
        else
            out.push_back(testsupport::wire::hex(bytes));
    }
    return out;
}

class CallbackTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        take_outgoing_packages_for_testing();
        Hud::chatExecute = [this](const std::string& line) { chatLines.push_back(line); };
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        item_exchange_mode = 0;
        options_menu = 0;
    }
    void TearDown() override
    {
        take_outgoing_packages_for_testing();
        Hud::chatExecute = nullptr;
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        item_exchange_mode = 0;
        options_menu = 0;
        RegistryTest::TearDown();
    }

    static std::vector<std::string> sent() { return sentTexts(); }

    std::vector<std::string> chatLines;
    CVAClient::KeyboardModifiers keys;
};

} // namespace legacytest
