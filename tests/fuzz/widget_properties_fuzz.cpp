// An older widget's INI section as a user or a mod may leave it: read into a
// framed group with a tooltip, which is then hovered and its tooltip drawn
// (headless). Whatever the values, the box stays at least 16 pixels from the
// top and left edges (before the right-edge shift) and every wrapped line
// comes from the text.

#include "client/world/starnet.h"
#include "client/legacyui/gui_widget_container_fieldset.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/stretch/game_window.h"
#include "fuzz/fuzz_support.h"
#include "trellum/ini.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        init_game_variables();
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        return true;
    }();
    (void)ready;
    Trellum::IniFile ini;
    if (!ini.fromString(fuzzsupport::text(data, size)))
        return 0;

    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    widgetRegistry = new GuiWidgetRegistry(root);
    auto* cursor = new CVClient::GuiWidgetCursor(nullptr);
    root->addChild(cursor);
    widgetRegistry->cursor = cursor;
    auto* group = new CVClient::GuiWidgetContainerFieldset(10, 10, 100, 40, "Cargo", root);
    root->addChild(group);
    group->setTooltipText("Hold");
    group->loadProperties(ini, "w");

    CVClient::GuiMouseState mouse;
    mouse.x = group->x + 1;
    mouse.y = group->y + 1;
    const std::string text = group->tooltip->text;
    for (int draw = 0; draw < 4; ++draw) {
        root->update(0.0f, &mouse, 0, 0);
        const auto shown = cursor->drawTooltip();
        if (!shown)
            continue;
        if (shown->top < 16 || shown->lines.empty())
            std::abort();
        for (const std::string& line : shown->lines)
            if (text.find(line) == std::string::npos)
                std::abort();
    }
    delete widgetRegistry;
    return 0;
}
