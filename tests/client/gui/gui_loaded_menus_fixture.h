#pragma once
// The interface loaded as the client loads it, on a 1024 x 768 headless
// host in the bitmap-font path, for the tests of the menus and the group
// invitation: the loader's slots installed, chatExecute's lines recorded,
// server segments handled as the game tick does.

#include "gui_test_support.h"

#include "client/chat/chat_hooks.h"
#include "client/chat/chat_server_lines.h"
#include "client/config/dynamic_groups.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_loader.h"
#include "client/gui/widget/gui_widget.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "support/gui_events.h"
#include "support/segment_delivery.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"

#include <string>
#include <vector>

namespace guitest {

class LoadedMenusFixture : public GuiDrawingFixture {
public:
    void SetUp() override
    {
        host_ = HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
        savedPetFlag_ = pet_actions_flag;
        pet_actions_flag = 0;
        CVAClient::setChatHooks(CVAClient::defaultChatHooks());
        ChatExecuteHook::call = [this](const char* line) { chat_.emplace_back(line); };
        take_outgoing_packages_for_testing();
        // No position stored by an earlier run: each window starts at its
        // default place.
        for (const char* name : {"menuQuick", "menuPet", "groupInvitation"})
            CVAClient::Configurator::setWindowPosition(name, {-1.0f, -1.0f});
        ASSERT_TRUE(CVAClient::GuiLoader::Load());
    }
    void TearDown() override
    {
        CVAClient::GuiLoader::Unload();
        CVAClient::resetChatServerLinesForTesting();
        ChatExecuteHook::call = {};
        take_outgoing_packages_for_testing();
        pet_actions_flag = savedPetFlag_;
        GuiDrawingFixture::TearDown();
    }

    // A left click in the middle of the widget, as two frames.
    void click(CVAClient::GuiWidget* widget)
    {
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        frame(testsupport::events::press(x, y));
        frame(testsupport::events::release(x, y));
    }

    // The segments, made by the wire helpers, handled as the game tick
    // handles them.
    static void deliver(const std::vector<std::string>& segments) { testsupport::deliverSegments(segments); }
    // A server text line (segment 3).
    static std::string serverText(const std::string& text) { return testsupport::wire::segment(3, text); }

    // The outgoing packages since the last call, in hex.
    static std::vector<std::string> sentPackages()
    {
        std::vector<std::string> sent;
        for (const Package& package : take_outgoing_packages_for_testing())
            sent.push_back(testsupport::wire::hex(
                std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
        return sent;
    }

    testsupport::TempFolder folder_;
    std::vector<std::string> chat_;
    std::int32_t savedPetFlag_ = 0;
};

} // namespace guitest
