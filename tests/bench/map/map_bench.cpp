// The galaxy map and the group loot tree beside their floors:
// - BM_RenderGalaxy: one render of the whole galaxy into its 1023 x 1023
//   texture with every sector kind 1 to 5, 500 planets of layer 0 (every
//   third a system in the grid), names and levels on; needs a display.
// - BM_ClearTextureFloor: the same texture cleared twice and displayed, the
//   least any render into it costs.
// - BM_GroupLootRefresh: rebuilding the loot tree from 10 000 entries.
// - BM_StableSortFloor: std::stable_sort of the same 10 000 (type, key)
//   pairs, the least the tree's ordering costs.

#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/gui/window/gui_window_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/world_objects.h"
#include "platform/x11_display.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace CVAClient;

constexpr int lootEntries = 10000;
constexpr int galaxyPlanets = 500;

class MapBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

void fillGalaxy()
{
    init_game_variables(); // the star positions and glyph widths
    for (int sx = 0; sx < GuiWindowMap::galaxySectors; ++sx)
        for (int sy = 0; sy < GuiWindowMap::galaxySectors; ++sy)
            quadrant_category[sx][sy] = 1 + (sx + sy) % 5;
    for (int i = 0; i < galaxyPlanets; ++i) {
        Planet* planet = find_or_create_planet(i + 1);
        planet->kind = 1 + i % 9;
        planet->x = (i * 977) % 8192;
        planet->y = (i * 613) % 8192;
        planet->z = 0;
        planet->display_name = "Bench " + std::to_string(i) + " System";
        if (i % 3 == 0)
            GuiWindowMap::galaxySystems[GuiWindowMap::sectorOf(planet->x)][GuiWindowMap::sectorOf(planet->y)] =
                planet;
    }
}

void BM_RenderGalaxy(benchmark::State& state)
{
    if (!platform::canOpenX11Display()) {
        state.SkipWithError("no X display");
        return;
    }
    fillGalaxy();
    sf::RenderTexture texture;
    if (!texture.create(GuiWindowMap::textureSize, GuiWindowMap::textureSize)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state) {
        GuiWindowMap::renderGalaxy(texture, true, true);
        texture.display();
    }
}
BENCHMARK(BM_RenderGalaxy)->Unit(benchmark::kMicrosecond);

void BM_ClearTextureFloor(benchmark::State& state)
{
    if (!platform::canOpenX11Display()) {
        state.SkipWithError("no X display");
        return;
    }
    sf::RenderTexture texture;
    if (!texture.create(GuiWindowMap::textureSize, GuiWindowMap::textureSize)) {
        state.SkipWithError("no render texture");
        return;
    }
    for (auto _ : state) {
        texture.clear(sf::Color::Black);
        texture.clear(GuiWindowMap::colourBackground);
        texture.display();
    }
}
BENCHMARK(BM_ClearTextureFloor)->Unit(benchmark::kMicrosecond);

// 10 000 loot records of the filed kinds, with keys that need ordering.
std::vector<std::pair<std::int32_t, std::int32_t>> lootKeys()
{
    const std::int32_t types[] = {1, 13, 16, 18, 19, 20, 22, 34, 38, 41};
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    for (int i = 0; i < lootEntries; ++i)
        keys.emplace_back(types[i % 10], (i * 7919) % 1000);
    return keys;
}

void BM_GroupLootRefresh(benchmark::State& state)
{
    MapBenchHost host;
    GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
    Gui::initialize(host);
    GuiWindowGroupLoot* loot = Gui::GroupLoot;
    loot->build();
    const auto keys = lootKeys();
    loot->clearEntries();
    for (int i = 0; i < lootEntries; ++i) {
        ItemStructure* item = find_item(i + 1);
        item->type = keys[static_cast<std::size_t>(i)].first;
        item->num1 = item->type == 1 ? i % 6 : keys[static_cast<std::size_t>(i)].second;
        item->num9 = i % 9;
        item->cost = keys[static_cast<std::size_t>(i)].second;
        item->complexity = keys[static_cast<std::size_t>(i)].second;
        item->name = "Loot";
        item->detail = 0;
        loot->addEntry(i + 1, 1 + i % 5);
    }
    for (auto _ : state) {
        loot->refresh();
        benchmark::DoNotOptimize(loot->getTree()->getRootNodes().size());
    }
    loot->clearEntries();
    loot->refresh();
    Gui::shutdown();
    GuiKeyboard::setSourceForTesting({});
    free_records(item_list);
}
BENCHMARK(BM_GroupLootRefresh)->Unit(benchmark::kMicrosecond);

void BM_StableSortFloor(benchmark::State& state)
{
    const auto keys = lootKeys();
    for (auto _ : state) {
        auto sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_StableSortFloor)->Unit(benchmark::kMicrosecond);

} // namespace
