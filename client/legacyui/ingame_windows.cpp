#include "client/legacyui/ingame_windows.h"

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_text_long.h"

#include "client/legacyui/text_helpers.h"
#include "client/starnet_movement.h"

#include <ctime>

void add_captain_log(const std::string& text)
{
    if (text.empty())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16] = {};
    std::strftime(stamp, sizeof stamp, "[%H:%M:%S] ", &local);
    captain_log.insert(captain_log.begin(), stamp + text);
    captainsLog = captainsLog.empty() ? stamp + text : stamp + text + "\n" + captainsLog;
    if (auto* window = find_widget<CVClient::GuiWindowTextLong>("captain"))
        window->wrapLines();
}

void show_bottom_panel(bool show) { bottom_panel_shown = show; }

PsionDescription& psion_description(const std::string& name)
{
    const std::string key = toUpperCase(name);
    std::unique_ptr<PsionDescription>& record = psionDescriptions[key];
    if (!record) {
        record = std::make_unique<PsionDescription>();
        record->randomValue = game_draw15() % 20 + 7;
    }
    return *record;
}

void setupInfoList(std::int32_t kind, const std::string& text) { info_list_calls.push_back({kind, text}); }
