// Showing the options window's settings (every tab's controls and the four
// list editors rebuilt from 54 key bindings, 8 log types, 200 bookmarks and
// 50 ignored players) beside the floor: the same five containers copied
// from the configuration without any widget. The difference is what the
// list rebuilds cost on each show, which must stay well inside a frame.

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/window/gui_window_options.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace CVAClient;

// The fixed size and the mouse held at the origin give each run the same interface without a real
// window.
class OptionsBenchHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

// A root and a configuration holding the lists, for one benchmark.
class OptionsBenchRoot {
public:
    // The order matters: the working directories point at the temporary folder before load() runs,
    // and the bookmarks and ignored names go in after it. The interface comes last, once the
    // configuration it shows is filled.
    OptionsBenchRoot()
    {
        init_game_variables();
        setWorkingDirectories(folder_.path(), folder_.path());
        // Configurator's state is shared by the whole process, so entries left by an earlier
        // benchmark would otherwise add to the counts measured here.
        Configurator::resetForTesting();
        Configurator::load();
        for (int i = 0; i < 200; ++i)
            Configurator::addBookmark("Mark" + std::to_string(i), 100 + i, 200 + i);
        // The two letters keep the 50 names distinct: i = 0 gives "Playeraa", i = 25 "Playerza", i
        // = 26 "Playerab" and i = 49 "Playerxb".
        for (int i = 0; i < 50; ++i)
            Configurator::addIgnore("Player" + std::string(1, static_cast<char>('a' + i % 26)) +
                                    std::string(1, static_cast<char>('a' + i / 26)));
        // Reports no modifier keys held, so the result does not depend on the keyboard of the
        // machine.
        GuiKeyboard::setSourceForTesting([] { return KeyboardModifiers{}; });
        Gui::initialize(host_);
        Gui::Options->build();
    }
    // The body runs before the members are destroyed, so host_ and folder_ still exist while the
    // interface shuts down and the configuration is reset.
    ~OptionsBenchRoot()
    {
        Gui::shutdown();
        GuiKeyboard::setSourceForTesting({});
        Configurator::resetForTesting();
    }

private:
    testsupport::TempFolder folder_;
    OptionsBenchHost host_;
};

void BM_OptionsGetOptions(benchmark::State& state)
{
    OptionsBenchRoot root;
    for (auto _ : state) {
        Gui::Options->getOptions();
        benchmark::DoNotOptimize(Gui::Options->bookmarks.size());
    }
}
BENCHMARK(BM_OptionsGetOptions)->Unit(benchmark::kMicrosecond);

void BM_OptionsContainerCopy(benchmark::State& state)
{
    // No widget is used in the loop, but the root fills the configuration with the same entries
    // that BM_OptionsGetOptions shows. Its construction is not timed.
    OptionsBenchRoot root;
    namespace L = Settings::logging;
    for (auto _ : state) {
        auto bookmarks = Configurator::bookmarks();
        auto filters = Configurator::filterStates();
        std::vector<std::string> ignores;
        for (const std::string& name : Configurator::ignoreList())
            if (!name.empty())
                ignores.push_back(name);
        auto keys = Configurator::actionKeys();
        std::map<std::string, GuiWindowOptions::LogTypeOptions> logTypes;
        // Each row pairs a log type's name with pointers to its three settings. The values are
        // read through them on every pass, so the floor includes turning the level's text into a
        // level.
        for (const auto& [name, level, file, console] :
             {std::tuple{"Asset", &L::assetLevel, &L::assetFile, &L::assetConsole},
              std::tuple{"Client", &L::clientLevel, &L::clientFile, &L::clientConsole},
              std::tuple{"Configuration", &L::configurationLevel, &L::configurationFile, &L::configurationConsole},
              std::tuple{"Filter", &L::filterLevel, &L::filterFile, &L::filterConsole},
              std::tuple{"GUI", &L::guiLevel, &L::guiFile, &L::guiConsole},
              std::tuple{"Launcher", &L::launcherLevel, &L::launcherFile, &L::launcherConsole},
              std::tuple{"Message", &L::messageLevel, &L::messageFile, &L::messageConsole},
              std::tuple{"Network", &L::networkLevel, &L::networkFile, &L::networkConsole}})
            logTypes[name] = {Log::levelFromString(level->get()), file->get(), console->get()};
        // The sum depends on all five containers, which keeps the compiler from dropping any of
        // the copies as unused.
        benchmark::DoNotOptimize(bookmarks.size() + filters.size() + ignores.size() + keys.size() + logTypes.size());
    }
}
BENCHMARK(BM_OptionsContainerCopy)->Unit(benchmark::kMicrosecond);

} // namespace
