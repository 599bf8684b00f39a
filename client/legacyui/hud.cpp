#include "client/legacyui/hud.h"

#include "trellum/format.h"

#include <ctime>

namespace {

// The log keeps as many lines as its panel can scroll through.
constexpr std::size_t captainLogLines = 200;

} // namespace

// The HUD's panels are not built yet: nothing to make or lay out.
void build_hud() {}
void reset_hud() {}

void add_captain_log(const std::string& text)
{
    if (text.empty())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    captain_log.push_front(Trellum::format("[%02d:%02d:%02d] ", local.tm_hour, local.tm_min, local.tm_sec) + text);
    if (captain_log.size() > captainLogLines)
        captain_log.pop_back();
}
