// Builds the older HUD from generated sheets in a real game window, slides
// the bottom panel in when asked, opens the Captain's Log with three lines,
// and saves the scene as a picture. Run it under xvfb-run -a:
//
//   legacy_hud_demo --size 1024x768 --slide --screenshot hud.png
//
// With --drag-demo it also drags items between the HUD's slots through the
// slots' own callbacks and the frame's drag step, and prints the messages
// each drop queued for the server.
//
// It prints what it built, where the panel rests and where the picture went.
// With --editor-demo it then opens the item editor on a new item, loads a
// laser into it, exports it into the data folder (--data, else a temporary
// one), closes the editor, imports the file again and prints the game text
// log's lines and what the editor shows.
// With --rebuild-demo WxH it also switches the aggro window to target mode,
// re-creates the game window at that size and rebuilds the HUD as the
// connection loop does after a video-mode change.
//
// It prints what it built, where the panel rests, what the rebuild kept and
// where the picture went.
// Exit codes: 0 done, 1 no window or the picture could not be saved, 2 bad
// arguments.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/item_definition.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/legacyui/hud_rebuild.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "client/world/textlog.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"
#include "support/text_log_lines.h"
#include "support/wire_bytes.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    int width = 1024;
    int height = 768;
    bool slide = false;
    bool editorDemo = false;
    bool dragDemo = false;
    std::string screenshot;
    std::string data;
    // The size of the re-created window; 0 for no rebuild.
    int rebuildWidth = 0;
    int rebuildHeight = 0;
};

// "WxH" with both sides from 1 to 16384.
bool parseSize(std::string_view text, int& width, int& height)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && value >= 1 && value <= 16384;
    };
    return number(text.substr(0, cross), width) && number(text.substr(cross + 1), height);
}

bool parseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--slide") {
            options.slide = true;
        } else if (argument == "--drag-demo") {
            options.dragDemo = true;
        } else if (argument == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.width, options.height))
                return false;
        } else if (argument == "--editor-demo") {
            options.editorDemo = true;
        } else if (argument == "--data" && i + 1 < argc) {
            options.data = argv[++i];
            if (options.data.empty())
                return false;
        } else if (argument == "--rebuild-demo" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.rebuildWidth, options.rebuildHeight))
                return false;
        } else if (argument == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
            if (options.screenshot.empty())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool openWindow(int width, int height)
{
    if (!testsupport::holdDisplay())
        return false;
    CVAClient::Settings::video::resolutionWidth.set(width);
    CVAClient::Settings::video::resolutionHeight.set(height);
    CVAClient::Configurator::setFullscreen(false);
    return create_game_window();
}

void drawFrame(float seconds)
{
    sceneTexture->clear();
    widgetRegistry->root->draw(seconds, 0, 0);
}

// The editor's road through its files: new item, a laser loaded, exported,
// closed, imported again.
void runEditorDemo()
{
    CVClient::ItemEditor* editor = CVClient::ItemEditor::instance();
    CVClient::GuiWindowEditorItem* window = editor->window;
    if (!window) {
        std::cout << "no item editor window\n";
        return;
    }
    // The exported file stays where it is: no desktop editor is started.
    editor->openFile = nullptr;
    clear_text_log();
    editor->openNew();
    ItemStructure laser;
    laser.id = 123;
    laser.type = 1;
    laser.name = "Laser";
    laser.image_num = 7;
    laser.image_color = 4;
    laser.num1 = 2;
    laser.num4 = 50;
    laser.num7 = 14;
    laser.num8 = 3;
    laser.num9 = 20;
    laser.cost = 1500;
    window->loadItem(laser);
    editor->exportItem(false);
    window->close();
    CVClient::GuiMouseState idle;
    widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    editor->importItems(123, false);
    for (const std::string& line : testsupport::logLines())
        std::cout << line << "\n";
    const auto shown = window->buildItem();
    std::cout << "editor " << window->inputByName("ID")->getText() << " "
              << CVClient::itemTypeName(shown->type, CVClient::ItemTypeNameStyle::Code, "") << " " << shown->name
              << " | " << window->numText[0] << " | " << window->numText[3] << " | " << window->numText[8] << "\n";
}

std::size_t windowCount()
{
    const CVClient::GuiWindowManager* manager = widgetRegistry->windowManager;
    return manager == nullptr ? 0 : manager->openWindows.size() + manager->hiddenWindows.size();
}

// The slot with the key in the named collection; null without one.
CVClient::GuiWidgetItemSlot* slotOf(const char* collection, int key)
{
    auto* slots = find_widget<CVClient::GuiWidgetItemSlotCollection>(collection);
    if (slots == nullptr)
        return nullptr;
    for (CVClient::GuiWidgetItemSlot* slot : slots->slots)
        if (slot->slotKey == key)
            return slot;
    return nullptr;
}

CVClient::GuiWidgetItemSlot* systemSlot(int key)
{
    for (const char* row : {"sys_row_1", "sys_row_2", "sys_row_3"})
        if (CVClient::GuiWidgetItemSlot* slot = slotOf(row, key))
            return slot;
    return nullptr;
}

// The messages queued since the last call as hex bytes; "nothing" for none.
std::string queued()
{
    std::string text;
    for (const Package& package : take_outgoing_packages_for_testing())
        text += (text.empty() ? "" : " | ") +
                testsupport::wire::hex(std::string(package.bytes.begin(), package.bytes.begin() + package.length));
    return text.empty() ? "nothing" : text;
}

// A press on one slot, a frame with the button held and the release on the
// other, with the mouse over neither the map nor the panel.
void drag(SlotEvent* press, CVClient::GuiWidgetItemSlot* from, SlotEvent* release, CVClient::GuiWidgetItemSlot* to)
{
    if (from == nullptr || to == nullptr)
        return;
    press(from, nullptr);
    Hud::leftHeld = 1;
    advance_item_drag(-1, -1);
    Hud::leftHeld = 0;
    release(to, nullptr);
    advance_item_drag(-1, -1);
}

ItemStructure demoOre;
ItemStructure demoWeapon;
ItemStructure demoHull;

// The player's ship with two weapon mounts, a weapon in the second, and 7
// of an ore in cargo key 5.
void stockTheShip()
{
    demoHull.type = 14;
    demoHull.num1 = 2;
    demoWeapon.id = 301;
    demoWeapon.type = 1;
    demoWeapon.name = "Laser";
    demoOre.id = 77;
    demoOre.type = 3;
    demoOre.name = "Ore";
    demoOre.image_num = 9;
    Ship& player = ships[playerSlot];
    player.gid = 1;
    player.hull_item = &demoHull;
    player.weapons[1] = &demoWeapon;
    cargo_slots[4] = &demoOre;
    cargo_quantity[4] = 7;
}

void dragDemo()
{
    if (auto* cargo = find_widget<CVClient::GuiWidgetItemSlotCollection>("cargo")) {
        cargo->setItem(5, &demoOre);
        cargo->setQuantity(5, 7);
    }
    take_outgoing_packages_for_testing();
    drag(cargo_slot_press, slotOf("cargo", 5), cargo_slot_release, slotOf("cargo", 10));
    std::cout << "cargo 4 -> cargo 9: " << queued() << "\n";
    CVAClient::GuiKeyboard::setSourceForTesting([] { return CVAClient::KeyboardModifiers{false, true, false}; });
    CVClient::GuiWidgetItemSlot* weapon = slotOf("weap_slots", 2);
    weapon_slot_pressed(weapon, nullptr);
    CVAClient::GuiKeyboard::setSourceForTesting([] { return CVAClient::KeyboardModifiers{}; });
    Hud::leftHeld = 1;
    advance_item_drag(-1, -1);
    Hud::leftHeld = 0;
    system_slot_release(systemSlot(1), nullptr);
    advance_item_drag(-1, -1);
    std::cout << "weapon 1 -> system 0: " << queued() << "\n";
    CVAClient::GuiKeyboard::setSourceForTesting([] { return CVAClient::KeyboardModifiers{true, false, false}; });
    drag(cargo_slot_press, slotOf("cargo", 5), cargo_slot_release, slotOf("cargo", 10));
    CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
    const CVClient::GuiWindowSplit* split = splitPrompt();
    if (queued() == "nothing" && split_pending && split != nullptr)
        std::cout << "shift cargo 4 -> cargo 9: split_pile open, amount " << split->amount() << "\n";
    else
        std::cout << "shift cargo 4 -> cargo 9: no split\n";
}

void printBuilt(const char* what)
{
    std::cout << what << " " << GameScreen::screenWidth << "x" << GameScreen::screenHeight << ": "
              << widgetRegistry->names.size() << " names, " << windowCount() << " windows\n";
}

// The aggro window in target mode, a new game window of the size given and
// the HUD rebuilt in it; prints what came back. False without a window.
bool rebuildDemo(const Options& options)
{
    toggle_aggro_mode(1);
    if (!openWindow(options.rebuildWidth, options.rebuildHeight)) {
        std::cerr << "no game window at " << options.rebuildWidth << "x" << options.rebuildHeight << "\n";
        return false;
    }
    reset_hud();
    printBuilt("rebuild");
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel")) {
        if (panel->atRest == 0 && panel->direction == 1)
            std::cout << "bottom_panel sliding to (" << panel->fromX << "," << panel->fromY << ")\n";
        else
            std::cout << "bottom_panel " << (panel->visible ? "shown" : "hidden") << " at (" << panel->x << ","
                      << panel->y << ")\n";
    }
    if (auto* aggro = find_widget<CVClient::GuiWindowAggro>("aggro_window")) {
        const bool open = widgetRegistry->windowManager->isOpen(aggro->getWindowId());
        std::cout << "aggro_window " << (open ? "open" : "closed") << ", " << aggro->modeText << "\n";
    }
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain")) {
        const std::string log = captain->shownText();
        std::size_t lines = static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
        if (!log.empty() && log.back() != '\n')
            ++lines;
        std::cout << "captain " << lines << " lines\n";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << "usage: legacy_hud_demo [--size WxH] [--slide] [--data folder] [--editor-demo] "
                     "[--drag-demo] [--rebuild-demo WxH] [--screenshot file.png]\n";
        return 2;
    }
    if (!openWindow(options.width, options.height)) {
        std::cerr << "no game window: run under xvfb-run -a\n";
        return 1;
    }
    init_game_variables();
    // The progress dialogs find no "GUI" folder here and write no ini file.
    testsupport::TempFolder data;
    const std::string dataFolder = options.data.empty() ? data.path() : options.data;
    setWorkingDirectories(dataFolder, dataFolder);
    testsupport::GeneratedHudSheets sheets;
    drawToWindow = false;
    if (options.dragDemo)
        stockTheShip();

    build_hud();
    printBuilt("HUD");

    for (const char* line : {"Left the starbase.", "Entered the nebula.", "Scanned an unknown contact."})
        add_captain_log(line);
    if (auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain"))
        captain->open();

    constexpr float frameSeconds = 1.0f / 60.0f;
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"); panel && options.slide) {
        panel->toggle();
        for (int frame = 0; frame < 120 && panel->atRest == 0; ++frame)
            drawFrame(frameSeconds);
        std::cout << "bottom_panel (" << panel->x << "," << panel->y << ") offset " << GameScreen::panelOffset
                  << "\n";
    }
    if (options.editorDemo)
        runEditorDemo();
    drawFrame(frameSeconds);
    if (options.dragDemo)
        dragDemo();

    int status = 0;
    if (options.rebuildWidth > 0) {
        if (!rebuildDemo(options))
            status = 1;
        else if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"))
            for (int frame = 0; frame < 120 && panel->atRest == 0; ++frame)
                drawFrame(frameSeconds);
    }
    if (status == 0)
        drawFrame(frameSeconds);

    if (status == 0 && !options.screenshot.empty()) {
        sceneTexture->display();
        if (sceneTexture->getTexture().copyToImage().saveToFile(options.screenshot)) {
            std::cout << "saved " << options.screenshot << "\n";
        } else {
            std::cerr << "could not save " << options.screenshot << "\n";
            status = 1;
        }
    }
    delete widgetRegistry;
    widgetRegistry = nullptr;
    drawToWindow = true;
    free_world_lists();
    windowBackend().close();
    return status;
}
