// The launcher's two server lists filled with the 20,000 servers a 1 MB
// status reply can hold, beside the floor: the same rows put into two bare
// list boxes through their batch. The difference is what the launcher adds
// (its check for names given twice, the colours, the cut of long names).
// And the two character lists filled with 20,000 stored characters, as the
// start-up fills them from the characters file.

#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

class LauncherBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

class LauncherBenchRoot {
public:
    LauncherBenchRoot()
    {
        init_game_variables();
        GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
        Gui::initialize(host_);
        Gui::Dialog->build();
        Gui::Launcher->build();
    }
    ~LauncherBenchRoot()
    {
        Launcher::destroy();
        Gui::shutdown();
        GuiKeyboard::setSourceForTesting({});
    }

private:
    LauncherBenchHost host_;
};

Launcher::ServerList manyServers(int count)
{
    Launcher::ServerList servers;
    for (int n = 0; n < count; ++n)
        servers.emplace(n, Launcher::Server("10.0.0.1", n, "Server " + std::to_string(n), 4000 + n % 100, n % 3 - 1));
    return servers;
}

void BM_LauncherSetServers(benchmark::State& state)
{
    LauncherBenchRoot root;
    const Launcher::ServerList servers = manyServers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Gui::Launcher->setServers(servers);
        benchmark::DoNotOptimize(Gui::Launcher->getLoginServers()->getItemCount());
    }
}
BENCHMARK(BM_LauncherSetServers)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LauncherSetStoredCharacters(benchmark::State& state)
{
    LauncherBenchRoot root;
    GuiWindowLauncher::Characters characters;
    for (int n = 0; n < state.range(0); ++n)
        characters.emplace("Pilot" + std::to_string(n), "secret" + std::to_string(n));
    for (auto _ : state) {
        Gui::Launcher->setStoredCharacters(characters);
        benchmark::DoNotOptimize(Gui::Launcher->getStoredCharacters().size());
    }
}
BENCHMARK(BM_LauncherSetStoredCharacters)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ListBoxBatchReference(benchmark::State& state)
{
    LauncherBenchRoot root;
    const Launcher::ServerList servers = manyServers(static_cast<int>(state.range(0)));
    GuiWidgetListBox* login = Gui::Launcher->getLoginServers();
    GuiWidgetListBox* characters = Gui::Launcher->getCharacterServers();
    for (auto _ : state) {
        std::vector<GuiWidgetListBox::Item> rows;
        std::vector<GuiWidgetListBox::Item> names;
        for (const auto& entry : servers) {
            const Launcher::Server& server = entry.second;
            rows.push_back({server.name, server.name + "    " + Launcher::Server::statusName(server.status) + "    @"
                                             + server.address + ":" + std::to_string(server.port)});
            names.push_back({server.name, server.name});
        }
        login->keepItems({});
        characters->keepItems({});
        benchmark::DoNotOptimize(login->addItems(rows).size() + characters->addItems(names).size());
    }
}
BENCHMARK(BM_ListBoxBatchReference)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
