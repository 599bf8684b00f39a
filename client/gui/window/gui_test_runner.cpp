/*
 * Runs the interface test environment: process-wide set-up once, then passes of set-up, frame loop
 * and teardown until a pass ends without a restart request, then the release of what outlives the
 * passes. Within a pass the configuration is read first, the assets are loaded next, and the
 * window, the interface root and the test widgets follow, each stage using what the one before
 * left. The hot keys and the quit window's callbacks steer the loop through two things: closing
 * the backend's window ends the pass, and guiTestRestart decides whether another one follows.
 */
#include "client/gui/window/gui_test_runner.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/audio/audio.h"
#include "client/chat/chat_filters.h"
#include "client/config/configurator.h"
#include "client/config/input_contexts.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/gui/window/gui_test_widgets.h"
#include "client/gui/window/gui_test_windows.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_profiler.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/world/item_requests.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "platform/process_end.h"
#include "platform/x11_display.h"
#include "trellum/http.h"
#include "trellum/logger.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <cstdarg>
#include <cstdio>

namespace CVAClient {

namespace {

// A line (or part of one) on standard output, at once.
__attribute__((format(printf, 1, 2))) void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    // Standard output is fully buffered when it goes to a pipe or file, so without the flush a
    // message would show up late or, after a crash, not at all.
    std::fflush(stdout);
}

// --- Test assets -------------------------------------------------------------------------------

enum class TestAssetKind { Single, Collection, Strip, Hulls, Font };

// One row of the table below. For the Font kind only name and fileName are read; folder, colorMask
// and the sizes have no effect there.
struct TestAsset {
    const char* name;
    TestAssetKind kind;
    const char* folder; // "" for none
    const char* fileName;
    bool colorMask;
    std::int32_t width;  // 0: the asset's default
    std::int32_t height; // 0: the asset's default
};

// In the order they are queued. A strip's file name gains "_strip" from the
// strip itself, so "graphic_frame16x16" and "graphic_frame16x16_strip" read
// the same file, once whole and once as frames.
constexpr TestAsset testAssets[] = {
    {"graphic_quickref", TestAssetKind::Single, "UI", "quickref", true, 0, 0},
    {"graphic_portrait", TestAssetKind::Collection, "Portraits", "portrait", false, 512, 512},
    {"graphic_cursor", TestAssetKind::Strip, "UI", "cursor", true, 32, 0},
    {"graphic_text", TestAssetKind::Strip, "UI", "text", true, 8, 0},
    {"graphic_drive", TestAssetKind::Collection, "Drives", "drive", true, 64, 64},
    {"graphic_pointer", TestAssetKind::Strip, "UI", "pointer", true, 16, 0},
    {"graphic_hulls", TestAssetKind::Hulls, "Hulls", "hull", true, 64, 0},
    {"graphic_icon", TestAssetKind::Single, "UI", "icon", true, 32, 32},
    {"graphic_button50x25", TestAssetKind::Single, "Test", "button_50x25", false, 50, 125},
    {"graphic_frame16x16", TestAssetKind::Single, "Test", "frame_16x16_strip", false, 16, 144},
    {"graphic_frame16x16_strip", TestAssetKind::Strip, "Test", "frame_16x16", false, 16, 0},
    {"graphic_object", TestAssetKind::Strip, "UI", "object", true, 32, 0},
    {"graphic_bufs_big", TestAssetKind::Strip, "UI", "bufs_big", true, 32, 0},
    {"font_gui", TestAssetKind::Font, "", "gui", false, 0, 0},
    {"font_mono", TestAssetKind::Font, "", "mono", false, 0, 0},
    {"font_sans", TestAssetKind::Font, "", "sans", false, 0, 0},
    {"font_serif", TestAssetKind::Font, "", "serif", false, 0, 0},
};

// A template, so that the setters and queue see the concrete asset type that AssetFactory::create
// returned. The settings are complete before the asset is queued, and a size of 0 skips its
// setter: graphic_cursor, with 32 and 0, gets a width of 32 and keeps its own height.
template <typename T>
void queueImage(T* asset, const TestAsset& row)
{
    asset->setFilePath(row.folder);
    asset->setFileName(row.fileName);
    asset->setColorMask(row.colorMask);
    if (row.width != 0)
        asset->setWidth(row.width);
    if (row.height != 0)
        asset->setHeight(row.height);
    asset->setModdable(true);
    AssetProvider::queue(asset);
}

void defineTestAsset(const TestAsset& row)
{
    // There is no default case, so a kind added to TestAssetKind without a line here queues
    // nothing, and the compiler can warn about it.
    switch (row.kind) {
    case TestAssetKind::Single: queueImage(AssetFactory::create<AssetImageSingle>(row.name), row); break;
    case TestAssetKind::Collection: queueImage(AssetFactory::create<AssetImageCollection>(row.name), row); break;
    case TestAssetKind::Strip: queueImage(AssetFactory::create<AssetImageStrip>(row.name), row); break;
    case TestAssetKind::Hulls: queueImage(AssetFactory::create<AssetImageHulls>(row.name), row); break;
    case TestAssetKind::Font: {
        AssetTextFont* font = AssetFactory::create<AssetTextFont>(row.name);
        font->setFileName(row.fileName);
        font->setModdable(true);
        AssetProvider::queue(font);
        break;
    }
    }
}

// The sheet an image asset read from its file; null when the file was
// missing (not the provider's default graphic, which has no glyphs or
// pointer shapes).
SpriteSheet* readSheet(AssetImage* asset)
{
    if (asset == nullptr)
        return nullptr;
    // An asset with a path in lazyPath but no sheet yet is asked for it through getSpriteSheet.
    // With no such path the field is returned as it is, so null reaches the caller.
    if (asset->spriteSheet == nullptr && !asset->lazyPath.empty())
        return asset->getSpriteSheet();
    return asset->spriteSheet;
}

// --- Set-up ----------------------------------------------------------------------------------

// The button gives the keyboard focus up.
void releaseFocus(GuiWidget* button)
{
    if (button == nullptr)
        return;
    button->setFocus(false);
    // The shared pointer is cleared only while it still names this button; a focus that has
    // already moved to another widget stays.
    if (Current::focus == button)
        Current::focus = nullptr;
}

// The callbacks are set on the window class and need no window object. Cancel only hides the
// window, so the loop goes on. Restart and Quit both close the backend's window, which ends
// mainLoop; they differ in guiTestRestart, which guiTestRunner reads after the teardown.
void installQuitActions()
{
    GuiWindowQuit::setOnCancel([](GuiWidgetButton* button, GuiEvent&) {
        if (button != nullptr && button->getWindow() != nullptr)
            button->getWindow()->hide();
        releaseFocus(button);
    });
    GuiWindowQuit::setOnRestart([](GuiWidgetButton* button, GuiEvent&) {
        releaseFocus(button);
        windowBackend().close();
        guiTestRestart = true;
    });
    GuiWindowQuit::setOnQuit([](GuiWidgetButton* button, GuiEvent&) {
        releaseFocus(button);
        windowBackend().close();
    });
}

void buildMainMenu()
{
    GuiWindowMenuMain* menu = Gui::MenuMain;
    if (menu == nullptr)
        return;
    menu->build();
    // The windows are looked up when the button is clicked and checked for null there, so the
    // callback holds no pointer that a later pass could leave stale.
    GuiWindowMenuMain::setOnOptions([](GuiWidget* button, GuiEvent&) {
        if (Gui::MenuMain != nullptr)
            Gui::MenuMain->hide();
        if (Gui::Options != nullptr)
            Gui::Options->show();
        releaseFocus(button);
    });
    // Without a clientVersion the footer is filled from a default-constructed one. The fallback is
    // declared outside the conditional expression so that the reference stays valid until
    // setFooter has read it.
    const ClientVersion fallback;
    const ClientVersion& version = clientVersion != nullptr ? *clientVersion : fallback;
    menu->setFooter("%s (%d.%d @ %d)", version.text.c_str(), version.protocol, version.build, version.update);
    menu->setHeader("Corvessa");
}

// Gui::initialize comes first because the layer, the dialogs and the main menu used below are
// reached through Gui. A missing dialog or quit window is skipped, not treated as an error.
void createGui(sf::RenderWindow* window)
{
    Gui::initialize(window);
    // The cast gives null both for an absent layer and for one that is not a cursor, and in either
    // case no shape is set.
    if (auto* cursor = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4))) {
        AssetImage* image = AssetProvider::get<AssetImageStrip>("graphic_cursor");
        // Null leaves the cursor without a shape.
        cursor->setShape(readSheet(image));
    }
    if (Gui::Dialog != nullptr)
        Gui::Dialog->build();
    if (Gui::Quit != nullptr)
        Gui::Quit->build();
    installQuitActions();
    buildMainMenu();
}

// The argument is the test configuration's switch, while the enabled state comes from the user
// settings either way. With the switch on and the setting off, the window is therefore built and
// aligned but not shown.
void createProfiler(bool on)
{
    if (!on) {
        // Tested before the next statement overwrites the enabled state; afterwards a profiler
        // that was on could no longer be recognised and hidden.
        if (GuiProfiler::isEnabled())
            GuiProfiler::hide();
        GuiProfiler::setEnabled(Settings::gui::profiler.get());
        return;
    }
    const Log::Profiler block("Create GuiProfiler");
    GuiProfiler::setEnabled(Settings::gui::profiler.get());
    if (GuiWindowProfiler* window = Gui::Profiler) {
        window->setAlignment(AlignmentHorizontal::Right, AlignmentVertical::Bottom, -5, -5);
        window->build();
        if (GuiProfiler::isEnabled())
            window->show();
    }
}

// Unlike the profiler, the watcher has no user setting here: the switch alone decides. It is
// hidden before it is disabled, and enabled before it is shown.
void createWatcher(bool on)
{
    if (!on) {
        GuiWatcher::hide();
        GuiWatcher::setEnabled(false);
        return;
    }
    const Log::Profiler block("Create GuiWatcher");
    GuiWatcher::setEnabled(true);
    GuiWatcher::setRefresh(true);
    GuiWatcher::show();
}

// Describes the keys that guiTestHotKey handles; a key changed there needs its line changed here
// too.
constexpr const char* tabControlTooltip =
    "Hotkeys:\nF2 = Toggle between bitmap font and true type font.\n"
    "F5 = Breakpoint in main loop and restart to have a reliable Edit & Continue.\n"
    "F6 = Breakpoint in main loop to have a reliable Edit & Continue.\nShift + Q = Show quit window.\nHave fun!";

// Builds the tab control, then calls the page and window tests in a fixed order. The control is
// stored in guiTestTabControl before the first of them runs, so they can reach it without being
// passed it.
void defineWidgets()
{
    const Log::Profiler block("Define Widgets");
    GuiWidgetTabControl* tabs = Gui::create<GuiWidgetTabControl>("test", nullptr);
    guiTestTabControl = tabs;
    tabs->setAlignment(GuiWidgetTabControl::Alignment::Left);
    tabs->setPadding(2);
    tabs->getColorizable()->setEnabled(true);
    // Position and size leave an equal border in the 1024 x 768 window: 5 + 1014 = 1019 and 5 +
    // 758 = 763, so 5 remain on the right and at the bottom.
    tabs->setPosition(5, 5);
    tabs->setSize(1014, 758);
    tabs->getTooltip()->setWrapWidth(600);
    tabs->getTooltip()->setText(tabControlTooltip);
    // Off and hidden until the "widgets" switch says otherwise. The calls further down are made in
    // both cases, so a switched-off control still exists for them.
    tabs->setEnabled(false, false);
    tabs->setVisible(false, false);
    if (guiTestConfigInt("widgets", "", 1)) {
        tabs->setEnabled(true, false);
        tabs->setVisible(true, false);
    }

    guiTestWidgetButton();
    guiTestWidgetCheckBox();
    guiTestWidgetDiagram();
    guiTestWidgetEditable();
    guiTestWidgetGroupBox();
    guiTestWidgetImage();
    guiTestWidgetItemSlot();
    guiTestWidgetLabel();
    guiTestWidgetListBox();
    guiTestWidgetMatrix();
    guiTestWidgetMenuControl();
    guiTestWidgetMenuItem();
    guiTestWidgetPanel();
    guiTestWidgetPanelItemInfo();
    guiTestWidgetPanelItemSlot();
    guiTestWidgetPicker();
    guiTestWidgetProgressBar();
    guiTestWidgetSlider();
    guiTestWidgetTabControl();
    guiTestWidgetTextBlock();
    guiTestWidgetTextBox();
    guiTestWidgetTreeBox();

    guiTestWindow();
    guiTestWindowAbout();
    guiTestWindowAccount();
    guiTestWindowActionBar();
    guiTestWindowActionSettings();
    guiTestWindowCalculator();
    guiTestWindowDialog();
    guiTestWindowFPS();
    guiTestWindowGame();
    guiTestWindowGroupInvitation();
    guiTestWindowGroupLoot();
    guiTestWindowInfoHelp();
    guiTestWindowInfoItem();
    guiTestWindowInfoPsi();
    guiTestWindowInfoQuick();
    guiTestWindowInfoStatus();
    guiTestWindowItemLocker();
    guiTestWindowLauncher();
    guiTestWindowMap();
    guiTestWindowMenuMain();
    guiTestWindowMenuPet();
    guiTestWindowMenuQuick();
    guiTestWindowOptions();
    guiTestWindowPerformance();
    guiTestWindowWatcher();

    if (guiTestConfigInt("windows", "", 1))
        guiTestWControl();

    // Runs after the last test has built its widgets, so that these are covered as well; the first
    // page is selected only now, when the pages have been added.
    Gui::reshadeAll();
    tabs->selectByIndex(0);
}

// The order matters. The configuration switches are read further down, the bitmap font and the
// cursor take their sheets from assets that must be loaded by then, createGui needs the open
// window, and the widgets need the interface root.
void setUp()
{
    // The result is not needed: when the file cannot be read the configuration object still
    // exists, empty, and the switches fall back to their defaults.
    guiTestConfigLoad();
    Configurator::load();
    {
        // Each stage has its own braces, so its Log::Profiler object is destroyed at the end of
        // that stage and does not span the following ones.
        const Log::Profiler block("Asset Definition");
        if (!AssetProvider::exists())
            AssetProvider::create();
        AssetLoader::renderTextures();
        // This only creates the assets and puts them in the provider's queue; loadQueued in the
        // next block works the queue off.
        guiTestDefineAssets();
    }
    {
        const Log::Profiler block("Asset Loading");
        AssetProvider::loadQueued();
    }
    {
        const Log::Profiler block("Set Bitmap Font");
        // The sheet is null when the text strip could not be read, the same value tearDown passes
        // to detach the font.
        setBitmapFontSheet(readSheet(AssetProvider::get<AssetImageStrip>("graphic_text")));
    }
    WindowBackend& backend = windowBackend();
    {
        const Log::Profiler block("Create Window");
        // The three context settings are, in SFML's order, no depth buffer, no stencil buffer and
        // an antialiasing level of 2.
        backend.create(sf::VideoMode(1024, 768, 32), guiTestWindowTitle,
                       sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close, sf::ContextSettings(0, 0, 2));
        // The system pointer is hidden because the interface has a cursor widget of its own, which
        // createGui gives its shape.
        backend.setMouseCursorVisible(false);
        windowTarget = backend.renderTarget();
    }
    {
        const Log::Profiler block("Create Gui");
        createGui(backend.window());
    }
    // The configured integer becomes a bool, so any value other than 0 turns the window on; the
    // same holds for the watcher.
    createProfiler(guiTestConfigInt("profiler", "", 1));
    createWatcher(guiTestConfigInt("watcher", "", 1));
    defineWidgets();
    say("Widgets total: %d\n", Gui::countTree(""));
}

// --- The loop --------------------------------------------------------------------------------

void mainLoop()
{
    WindowBackend& backend = windowBackend();
    // Cleared here and not after the loop, because guiTestRunner still has to read the value once
    // this function has returned. A request therefore counts only if it is made while the loop
    // runs.
    guiTestRestart = false;
    sf::Clock frameClock;
    // One round is one frame. The clock restarts at the top and guiTestFrameTime is read again
    // before the later phases, so it holds the seconds spent in this frame so far, not the time
    // since the last one: prepare may get 0.002 and draw 0.009. The window is tested only here, so
    // a close during event handling still lets the rest of the frame run.
    while (backend.isOpen()) {
        frameClock.restart();
        guiTestFrameTime = 0.0f;
        Gui::beginFrame();
        if (Gui::instance() != nullptr) {
            const sf::Vector2i mouse = Gui::mousePosition();
            guiTestMouseX = mouse.x;
            guiTestMouseY = mouse.y;
        } else {
            guiTestMouseX = 0;
            guiTestMouseY = 0;
        }

        guiTestFrameTime = frameClock.getElapsedTime().asSeconds();
        Gui::prepare(guiTestFrameTime);

        sf::Event event{};
        // The queue is drained before the interface processes anything. Only key releases are
        // offered to guiTestHotKey, which acts at once; the event is passed on in both cases, and
        // the flag tells the interface whether it has been used.
        while (backend.pollEvent(event)) {
            guiTestFrameTime = frameClock.getElapsedTime().asSeconds();
            const bool handled = event.type == sf::Event::KeyReleased && guiTestHotKey(event);
            Gui::events().push_back(GuiEvent(event, handled));
        }

        Gui::processEvents(guiTestFrameTime);
        guiTestFrameTime = frameClock.getElapsedTime().asSeconds();
        Gui::execute(guiTestFrameTime);

        backend.clear(GuiState::testRunnerClearColor());
        guiTestFrameTime = frameClock.getElapsedTime().asSeconds();
        Gui::draw(guiTestFrameTime);
        backend.display();

        guiTestFrameTime = frameClock.getElapsedTime().asSeconds();
        Gui::tick(guiTestFrameTime);
        // Called last, with the clock itself, so that the measured time includes the frame's
        // drawing and display.
        update_frame_rate(frameClock);
    }
}

// Undoes setUp for the next pass. The interface goes first, while the sheets its widgets use still
// exist; then the globals that pointed at its widgets are emptied, so that nothing can follow them
// to deleted objects. The bitmap font lets go of its sheet before the provider is destroyed.
void tearDown()
{
    Gui::shutdown();
    guiTestTabControl = nullptr;
    guiTestWindowList = nullptr;
    guiTestWindowsByName().clear();
    say("Widgets total: %d\n", Gui::countTree(""));
    // The font and cursor sheets belong to the provider.
    setBitmapFontSheet(nullptr);
    AssetProvider::destroy();
    Configurator::destroy();
    // Needed for a restart: guiTestConfigLoad returns at once while a configuration object exists,
    // so without this the next pass would keep the old switches.
    guiTestConfigUnload();
}

// The null test is more than caution: with no quit window and nothing modal both pointers are
// null, and the comparison alone would report a modal quit window.
bool quitWindowModal() { return Gui::Quit != nullptr && Current::modal == Gui::Quit; }

} // namespace

void guiTestDefineAssets()
{
    for (const TestAsset& row : testAssets)
        defineTestAsset(row);
}

bool guiTestHotKey(const sf::Event& event)
{
    // sf::Event is a union whose key member is valid only for key events, so the type is checked
    // before the code is read, even though mainLoop has already done so.
    if (event.type != sf::Event::KeyReleased)
        return false;
    switch (event.key.code) {
    case sf::Keyboard::Q:
        // Shift+Q is also how a capital Q is typed, hence the test for a focused text box. In each
        // of these cases false lets the event go on to the interface unhandled.
        if (!event.key.shift || dynamic_cast<GuiWidgetTextBox*>(Current::focus) != nullptr || quitWindowModal()
            || Gui::Quit == nullptr)
            return false;
        Gui::Quit->showModal();
        Processed::setKeyboard(true);
        return true;
    case sf::Keyboard::F2:
        Gui::trueTypeFont = !Gui::trueTypeFont;
        Processed::setKeyboard(true);
        return true;
    case sf::Keyboard::F5:
        // While the quit window is modal its own buttons decide how the run ends, and the key is
        // passed on unhandled.
        if (quitWindowModal())
            return false;
        Gui::error("", false, __FILE__, __LINE__);
        // Closing alone would end the environment; the flag, read after the teardown, turns it
        // into a new pass.
        guiTestRestart = true;
        windowBackend().close();
        Processed::setKeyboard(true);
        return true;
    case sf::Keyboard::F6: Gui::error("", false, __FILE__, __LINE__); return true;
    default: return false;
    }
}

void guiTestRunner()
{
    // A loop rather than a nested call, so that many restarts do not grow
    // the stack; each pass starts from a fresh configuration, root and
    // window.
    do {
        setUp();
        mainLoop();
        tearDown();
        if (guiTestRestart)
            say("\nRestarting guiTestRunner()...\n\n");
        // The window of this run is released.
        windowBackend().close();
        // It pointed at the render target of the window just closed; setUp stores the new one if
        // another pass follows.
        windowTarget = nullptr;
    } while (guiTestRestart);
}

void runGuiTestEnvironment()
{
    // The graphics library ends the process when it finds no display.
    if (!platform::canOpenX11Display()) {
        // The message is flushed before the process is ended, so it does not depend on how the end
        // treats open streams.
        std::fputs("No display available for the interface test environment!\n", stderr);
        std::fflush(stderr);
        platform::endProcess(1, platform::ProcessEnd::Orderly);
        // Reached only if endProcess comes back; without it the set-up would go on with no
        // display.
        return;
    }
    guiTestActive = true;
    initializeProcessorUsage();
    if (Trellum::Logger* logger = Log::guiLogger())
        logger->setMaxLevel(Trellum::Logger::Debug);
    init_game_variables();
    {
        // The braces end this profiler's lifetime before Log::shutdown below.
        const Log::Profiler lifetime("guiTest Lifetime");
        say("\nTesting started!\n\n");
        guiTestRunner();
        say("\nTesting finished!\n");
    }

    free_world_lists();
    // Every pass reads the version in buildMainMenu, so it can go only after the last one. The
    // null keeps later checks from taking a deleted object for a valid one.
    delete clientVersion;
    clientVersion = nullptr;
    resetInputContexts();
    Audio::shutdown();
    Launcher::destroy();
    Log::shutdown();
    unloadChatFilters();
    destroyItemRequests();
    HttpRequest::globalCleanup();
    // The window object goes while the graphics library's own state lives.
    destroyGameWindow();
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
