/*
 * Builds the newer interface out of a table of steps and takes it down again. Load runs the table
 * from top to bottom: the core step makes the root if there is none, the next ones set up themes,
 * profiler and watcher, and the window steps then build through the static window pointers of Gui.
 * A missing window does not fail its step. The loader also hooks the chat, the audio manager and
 * the account login to the interface, and UnloadGui has to cut those links before it destroys the
 * root. Reload leaves the built windows in place and only re-sizes and re-places them.
 */
#include "client/gui/gui_loader.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio_hooks.h"
#include "client/chat/chat_hooks.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/stretch/game_window.h"
#include "client/stretch/window_backend.h"

#include <algorithm>
#include <utility>

namespace CVAClient {
namespace {

// The smallest size Reload gives the layers, however small the host window gets.
constexpr int minimumWidth = 1024;
constexpr int minimumHeight = 704;
// Fills both changelog fields of the account and launcher windows right after their build.
constexpr const char* placeholder = "Loading...";

// The recorder lives in a function-local static, so it exists from the first use on. It is
// returned by reference because the setter assigns through it.
std::function<void()>& reloadRecorder()
{
    static std::function<void()> recorder;
    return recorder;
}

// Null is skipped here, so a step whose window does not exist still counts as done.
void build(GuiWindow* window)
{
    if (window != nullptr)
        window->build();
}

// A step that only builds its window, or builds it and installs its slots.
template <auto& window>
bool buildOnly()
{
    // The template is bound to the pointer variable itself, not to its value. The window is
    // therefore looked up when the step runs, after the core step, and not when the table is set
    // up.
    build(window);
    return true;
}

// Only the build skips a null window: install is called with the pointer as it stands, after the
// build.
template <auto& window, auto install>
bool buildAndInstall()
{
    build(window);
    install(window);
    return true;
}

// The arguments come in pairs here, one pair for each axis, while setAlignment takes both
// alignments first and then both offsets.
void align(GuiWindow* window, AlignmentHorizontal horizontal, int offsetX, AlignmentVertical vertical, int offsetY)
{
    if (window != nullptr)
        window->setAlignment(horizontal, vertical, offsetX, offsetY);
}

// --- The steps -----------------------------------------------------------------------------

bool loadGuiCore()
{
    // A root that already exists is kept, so a repeated Load does not make a second one.
    if (Gui::instance() == nullptr)
        Gui::initialize(windowBackend().window());
    // Without assets the cursor keeps the shape it has, and the step still succeeds.
    if (!AssetProvider::exists())
        return true;
    // The cursor graphic may be stored as a strip or as a single image. The strip is tried first,
    // and the sheet stays null when neither is found.
    SpriteSheet* sheet = nullptr;
    if (auto* strip = AssetProvider::get<AssetImageStrip>("graphic_cursor"))
        sheet = strip->getSpriteSheet();
    else if (auto* single = AssetProvider::get<AssetImageSingle>("graphic_cursor"))
        sheet = single->getSpriteSheet();
    // The cast gives null both for an empty layer and for a widget of another class, so the check
    // below covers the two cases.
    auto* cursor = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
    if (sheet != nullptr && cursor != nullptr)
        cursor->setShape(sheet);
    return true;
}

// The themes are in place before the first window is built; LoadGuiDone goes over the colours
// again after the last one.
bool loadGuiThemes()
{
    Gui::loadColorThemes();
    return true;
}

bool loadGuiProfiler()
{
    // The setting is copied once for each full Load. While the profiler is off, it ignores counts,
    // ticks, notes and stopwatches.
    GuiProfiler::setEnabled(Settings::gui::profiler.get());
    return true;
}

// One value of the audio manager in the watcher, by its type.
void watchAudioValue(const AudioHooks::Watch& watch)
{
    // The value comes as an untyped pointer, and the type tag alone says what it points at. Tag
    // and variable have to agree, or the watcher reads the memory as the wrong type. A tag outside
    // these four adds no watch.
    switch (watch.type) {
    case AudioHooks::Watch::Int:
        GuiWatcher::watch<int>(static_cast<const int*>(watch.value), watch.name, watch.group);
        break;
    case AudioHooks::Watch::Unsigned:
        GuiWatcher::watch<unsigned int>(static_cast<const unsigned int*>(watch.value), watch.name, watch.group);
        break;
    case AudioHooks::Watch::Bool:
        GuiWatcher::watch<bool>(static_cast<const bool*>(watch.value), watch.name, watch.group);
        break;
    case AudioHooks::Watch::String:
        GuiWatcher::watch<std::string>(static_cast<const std::string*>(watch.value), watch.name, watch.group);
        break;
    }
}

bool loadGuiWatcher()
{
    GuiWatcher::setEnabled(true);
    GuiWatcher::setRefresh(true);
    GuiWatcher::setNameWidth(150, false);
    GuiWatcher::setValueWidth(150, false);
    // The watcher is given the addresses of the counters, not their present values. They are
    // static members of Gui and so stay valid when the root is destroyed.
    GuiWatcher::watch<unsigned long long>(&Gui::countAll, "Gui::countAll", "GUI");
    GuiWatcher::watch<unsigned long long>(&Gui::countWidgets, "Gui::countWidgets", "GUI");
    GuiWatcher::watch<unsigned long long>(&Gui::countWindows, "Gui::countWindows", "GUI");
    GuiWatcher::enableGroup("GUI", true);
    // The audio manager's own values, those it kept so far first, in order.
    AudioHooks::setWatchRegistration(&watchAudioValue);
    return true;
}

bool loadAbout()
{
    GuiWindowAbout* window = Gui::About;
    if (window == nullptr)
        return true;
    window->build();
    GuiWindowAbout::setCopyright(GuiCallbacks::aboutCopyright());
    GuiWindowAbout::setDependencies(GuiCallbacks::aboutDependencies());
    GuiWindowAbout::setWebsite(GuiCallbacks::aboutWebsite());
    const ClientVersion fallback;
    // The version pointer may be null, in which case a default-constructed version is shown.
    GuiWindowAbout::setVersion(clientVersion != nullptr ? *clientVersion : fallback);
    GuiCallbacks::installAbout(window);
    return true;
}

bool loadAccount()
{
    GuiWindowAccount* window = Gui::Account;
    if (window == nullptr)
        return true;
    window->build();
    // The button is found by its name, so renaming it in the window's build would silently leave
    // out this line.
    if (GuiWidget* upload = Gui::findWidget(window, "btnCrashUpload"))
        upload->setEnabled(crashUploadAvailable(), false);
    GuiWindowAccount::setClientChangelog(placeholder);
    GuiWindowAccount::setServerChangelog(placeholder);
    // The flag is put into the window first and then read back from it, so the stored name is
    // filled in only when the window itself reports the flag as set.
    GuiWindowAccount::setRememberUsername(Settings::account::rememberUsername.get());
    if (GuiWindowAccount::rememberUsername())
        GuiWindowAccount::setUsername(Settings::account::username.get());
    // The password follows the same pattern under its own flag, so either of the two can be
    // remembered without the other.
    GuiWindowAccount::setRememberPassword(Settings::account::rememberPassword.get());
    if (GuiWindowAccount::rememberPassword())
        GuiWindowAccount::setPassword(Settings::account::password.get());
    GuiCallbacks::installAccount(window);
    // Installed once the window is built and has its callbacks; UnloadGui takes it back with a
    // null before the window goes.
    setAccountLoginInterface(makeAccountWindowLoginInterface());
    return true;
}

bool loadActionBar()
{
    // This is a copy of the list, so the loop is not upset if the list in Gui changes while a bar
    // is being built.
    const std::vector<GuiWindowActionBar*> bars = Gui::ActionBars;
    for (std::size_t index = 0; index < bars.size(); ++index) {
        GuiWindowActionBar* bar = bars[index];
        if (bar == nullptr)
            continue;
        // The index is the slot in the list, and empty slots count too. With slots 0 and 2 filled
        // and 1 null, the bars get 0 and 2. It is set before the build and before the
        // configuration is loaded.
        bar->setBarIndex(static_cast<int>(index));
        bar->build();
        bar->show();
        bar->loadConfiguration();
    }
    return true;
}

// No window of its own is loaded here.
bool loadInfoItem() { return true; }

// The psion list and the chat's psion hooks over it.
bool loadInfoPsi()
{
    build(Gui::InfoPsi);
    // The present hooks are fetched, three of them replaced and the whole set put back. Starting
    // from an empty set would drop the hooks other code has installed.
    ChatHooks hooks = chatHooks();
    // The hooks capture nothing and read the window pointer at each call, so they hold no pointer
    // that could go stale.
    hooks.psionWindowExists = [] { return Gui::InfoPsi != nullptr; };
    hooks.psionRefresh = [] {
        if (Gui::InfoPsi != nullptr)
            Gui::InfoPsi->fill();
    };
    hooks.psionShow = [] {
        if (Gui::InfoPsi != nullptr)
            Gui::InfoPsi->show();
    };
    setChatHooks(hooks);
    return true;
}

// The invitation window and the chat's four hooks over it; the chat's
// other hooks keep what they hold.
bool loadGroupInvitation()
{
    build(Gui::GroupInvitation);
    GuiCallbacks::installGroupInvitation(Gui::GroupInvitation);
    ChatHooks hooks = chatHooks();
    // Existing is not enough here: the window must also be built before the chat is told that it
    // is there.
    hooks.invitationWindowExists = [] { return Gui::GroupInvitation != nullptr && Gui::GroupInvitation->isBuilt(); };
    hooks.invitationSetInviter = [](const std::string& name) { GuiWindowGroupInvitation::invite(name); };
    hooks.invitationShow = [] {
        if (Gui::GroupInvitation != nullptr)
            Gui::GroupInvitation->show();
    };
    hooks.invitationHide = [] {
        if (Gui::GroupInvitation != nullptr)
            Gui::GroupInvitation->hide();
    };
    setChatHooks(hooks);
    return true;
}

bool loadLauncher()
{
    GuiWindowLauncher* window = Gui::Launcher;
    if (window == nullptr)
        return true;
    window->build();
    // Its "btnCrashUpload" is left as built: the launcher's wait enables it
    // when there are dumps, and disables it when the wait ends.
    window->setStoredCharacters(Configurator::charactersWithPassword());
    // The selection follows the list of characters, so the last one used is chosen with the new
    // list already in place.
    window->selectCharacter(Settings::client::lastCharacter.get());
    window->setClientChangelog(placeholder);
    window->setServerChangelog(placeholder);
    GuiCallbacks::installLauncher(window);
    return true;
}

bool loadMenuMain()
{
    GuiWindowMenuMain* window = Gui::MenuMain;
    if (window == nullptr)
        return true;
    window->build();
    // The reference below may be bound to this object, so it has to stay in the same scope as the
    // footer call.
    const ClientVersion fallback;
    const ClientVersion& version = clientVersion != nullptr ? *clientVersion : fallback;
    // A version with text "A", protocol 1, build 2 and update 3 gives the footer "A (1.2 @ 3)".
    window->setFooter("%s (%d.%d @ %d)", version.text.c_str(), version.protocol, version.build, version.update);
    window->setHeader("Corvessa");
    GuiCallbacks::installMenuMain(window);
    return true;
}

bool loadMenuPet()
{
    // The alignment is set before the build, as for the quick menu and the profiler window.
    align(Gui::MenuPet, AlignmentHorizontal::Right, -70, AlignmentVertical::Top, 20);
    build(Gui::MenuPet);
    GuiCallbacks::installMenuPet(Gui::MenuPet);
    return true;
}

bool loadMenuQuick()
{
    align(Gui::MenuQuick, AlignmentHorizontal::Right, -5, AlignmentVertical::Bottom, -90);
    build(Gui::MenuQuick);
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    return true;
}

bool loadOptions()
{
    build(Gui::Options);
    // The setter is static and takes no window, so the callback is registered even when the
    // options window is missing.
    GuiWindowOptions::setOnVideoChange(GuiLoader::applyDisplayMode);
    return true;
}

bool loadProfiler()
{
    align(Gui::Profiler, AlignmentHorizontal::Right, -5, AlignmentVertical::Bottom, -5);
    build(Gui::Profiler);
    return true;
}

struct Step {
    // The profiling block and the loading text.
    const char* block;
    const char* text;
    // False stops Load at this step. The steps in the table all return true, also when their
    // window is missing.
    bool (*run)();
};

// The order matters: the core step must stay first, because the later ones use the root and the
// windows that come with it. A new window needs its own row here to be built.
const Step steps[] = {
    {"GuiLoader::loadGui()", "Loading GUI (Core)...", loadGuiCore},
    {"GuiLoader LoadGuiThemes", "Loading GUI (Themes)...", loadGuiThemes},
    {"GuiLoader LoadGuiProfiler", "Loading GUI (Profiler)...", loadGuiProfiler},
    {"GuiLoader LoadGuiWatcher", "Loading GUI (Watcher)...", loadGuiWatcher},
    {"GuiLoader LoadGuiWindowAbout", "Loading GUI (WindowAbout)...", loadAbout},
    {"GuiLoader LoadGuiWindowAccount", "Loading GUI (WindowAccount)...", loadAccount},
    {"GuiLoader LoadGuiWindowActionBar", "Loading GUI (WindowActionBar)...", loadActionBar},
    {"GuiLoader LoadGuiWindowActionSettings", "Loading GUI (WindowActionSettings)...", buildOnly<Gui::ActionSettings>},
    {"GuiLoader LoadGuiWindowCalculator", "Loading GUI (WindowCalculator)...", buildOnly<Gui::Calculator>},
    {"GuiLoader LoadGuiWindowDialog", "Loading GUI (WindowDialog)...", buildOnly<Gui::Dialog>},
    {"GuiLoader LoadGuiWindowFPS", "Loading GUI (WindowFPS)...", buildOnly<Gui::FPS>},
    {"GuiLoader LoadGuiWindowGroupInvitation", "Loading GUI (WindowGroupInvitation)...", loadGroupInvitation},
    {"GuiLoader LoadGuiWindowGroupLoot", "Loading GUI (WindowGroupLoot)...", buildOnly<Gui::GroupLoot>},
    {"GuiLoader LoadGuiWindowInfoHelp", "Loading GUI (WindowInfoHelp)...", buildAndInstall<Gui::InfoHelp, GuiCallbacks::installInfoHelp>},
    {"GuiLoader LoadGuiWindowInfoItem", "Loading GUI (WindowInfoItem)...", loadInfoItem},
    {"GuiLoader LoadGuiWindowInfoPsi", "Loading GUI (WindowInfoPsi)...", loadInfoPsi},
    {"GuiLoader LoadGuiWindowInfoQuick", "Loading GUI (WindowInfoQuick)...", buildOnly<Gui::InfoQuick>},
    {"GuiLoader LoadGuiWindowInfoStatus", "Loading GUI (WindowInfoStatus)...", buildAndInstall<Gui::InfoStatus, GuiCallbacks::installInfoStatus>},
    {"GuiLoader LoadGuiWindowItemLocker", "Loading GUI (WindowItemLocker)...", buildOnly<Gui::ItemLocker>},
    {"GuiLoader LoadGuiWindowLauncher", "Loading GUI (WindowLauncher)...", loadLauncher},
    {"GuiLoader LoadGuiWindowMap", "Loading GUI (WindowMap)...", buildOnly<Gui::Map>},
    {"GuiLoader LoadGuiWindowMenuMain", "Loading GUI (WindowMenuMain)...", loadMenuMain},
    {"GuiLoader LoadGuiWindowMenuPet", "Loading GUI (WindowMenuPet)...", loadMenuPet},
    {"GuiLoader LoadGuiWindowMenuQuick", "Loading GUI (WindowMenuQuick)...", loadMenuQuick},
    {"GuiLoader LoadGuiWindowOptions", "Loading GUI (WindowOptions)...", loadOptions},
    {"GuiLoader LoadGuiWindowPerformance", "Loading GUI (WindowPerformance)...", buildOnly<Gui::Performance>},
    {"GuiLoader LoadGuiWindowProfiler", "Loading GUI (WindowProfiler)...", loadProfiler},
    {"GuiLoader LoadGuiWindowQuit", "Loading GUI (WindowQuit)...", buildAndInstall<Gui::Quit, GuiCallbacks::installQuit>},
    {"GuiLoader LoadGuiWindowWatcher", "Loading GUI (WindowWatcher)...", buildOnly<Gui::Watcher>},
};

bool runStep(const Step& step)
{
    // The block lasts until the function returns, so the logged time includes drawing the loading
    // text as well as the step.
    const Log::Profiler block{std::string(step.block)};
    GuiLoader::showLoadingText(step.text);
    return step.run();
}

} // namespace

bool GuiLoader::Load()
{
    const Log::Profiler block("GuiLoader Load");
    // The flag works for one call only. After a Reload, the first Load just clears it and the
    // second runs all the steps again.
    if (reloadPending_) {
        reloadPending_ = false;
        return true;
    }
    showLoadingText("Loading GUI...");
    for (const Step& step : steps) {
        // A failing step ends the load at once: the steps before it are not undone, and
        // LoadGuiDone is not reached.
        if (!runStep(step))
            return false;
    }
    return LoadGuiDone();
}

bool GuiLoader::LoadGuiDone()
{
    Gui::reshadeAll();
    // loadLauncher builds and fills the window without a call to show, so it comes up only when
    // everything else is ready.
    if (Launcher::isRunning() && Gui::Launcher != nullptr)
        Gui::Launcher->show();
    return true;
}

bool GuiLoader::Reload()
{
    const Log::Profiler block("GuiLoader Reload");
    reloadPending_ = true;
    // The recorder is told before the check for a root, so it also hears of calls made without an
    // interface.
    if (reloadRecorder())
        reloadRecorder()();
    if (Gui::instance() == nullptr)
        return true;
    // The pointer's last move found its widget in the old layout.
    Gui::forgetHover();
    const sf::Vector2u size = Gui::hostSize();
    // Each axis is raised to its minimum on its own: a host of 800 by 900 gives layers of 1024 by
    // 900. The layers get their size before the windows below are placed again.
    Gui::setSize(std::max(static_cast<int>(size.x), minimumWidth), std::max(static_cast<int>(size.y), minimumHeight));
    Gui::forEach(Gui::layer(1), false, [](GuiWidget* widget) {
        // The test relies on the window types lying next to each other in GuiType, from Window to
        // WindowWatcher. A window type added outside that range would not be re-placed after a
        // resize.
        const auto type = static_cast<int>(widget->getType());
        if (type < static_cast<int>(GuiType::Window) || type > static_cast<int>(GuiType::WindowWatcher))
            return;
        if (auto* window = Gui::cast<GuiWindow>(widget))
            window->updatePosition();
    });
    return true;
}

bool GuiLoader::Unload()
{
    const Log::Profiler block("GuiLoader Unload");
    return UnloadGui();
}

bool GuiLoader::UnloadGui()
{
    const Log::Profiler block("GuiLoader UnloadGui");
    // This puts back the whole default set, not just the seven hooks installed by the loader. It
    // comes before the shutdown, so the chat no longer calls into the windows while they are
    // destroyed.
    setChatHooks(defaultChatHooks());
    // The account window's login dialogs go with the window.
    setAccountLoginInterface(nullptr);
    // No watch may point into the watcher that goes with the interface.
    AudioHooks::setWatchRegistration({});
    // This stays last: the chat, the login and the audio manager must have let go of the interface
    // by now.
    Gui::shutdown();
    return true;
}

void GuiLoader::showLoadingText(const std::string& text) { AssetLoader::showStatus(text); }

// An empty function tests as false in Reload, which then skips the call.
void GuiLoader::setReloadRecorderForTesting(std::function<void()> recorder) { reloadRecorder() = std::move(recorder); }

} // namespace CVAClient
