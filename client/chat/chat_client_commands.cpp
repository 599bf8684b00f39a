/*
 * Carries out the local commands for quitting, restarting, saving settings, launcher choices,
 * interface windows, the Tetris window and the item editor. Commands with parameters take them
 * from input_, check them, and pass the work on to Settings, Configurator, Gui or the editor. A
 * forced exit and a restart only set shared flags and clientState and then return. The editor
 * command alone goes through runThreaded, so its body runs on a worker thread and works from the
 * ChatInput handed to it. Exit, launcher and game ignore the case of their words, while gui and
 * editor compare them exactly.
 */
#include "client/chat/chat_client_commands.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/legacyui/item_editor.h"
#include "client/runtime/log.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/conversion.h"
#include "trellum/random.h"
#include "trellum/text.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace CVAClient {

namespace {

constexpr const char* randomNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";
// The largest item id or file line the editor command hands on.
constexpr std::uint32_t largestEditorId = 2114125312;
// Shared by the forced exit and the restart; the pending flag raised beside it, exitPending or
// restartPending, tells the two apart.
constexpr std::int32_t quittingState = 5;

void applyTheme(GuiWidget* window)
{
    // The mask keeps only the low byte of the setting, so the alpha stays within 0 to 255: a
    // stored 300 is passed as 44, and 256 as 0.
    Gui::reshade(window, Settings::gui::reshade.get(),
                 static_cast<unsigned char>(Settings::gui::reshadeAlpha.get() & 0xFF));
}

// A number of the line: its value when the whole text is a 32-bit decimal.
bool lineNumber(const std::string& text, std::int32_t& value)
{
    // Text that fails the test, such as "abc", an empty string or a number too big for 32 bits,
    // leaves value as the caller set it.
    if (!Trellum::isInt32(text))
        return false;
    value = Trellum::convert<int>(text);
    return true;
}

// One unsigned comparison refuses negative values too: -1 turns into 4294967295, and even the
// lowest 32-bit number turns into 2147483648, both above the limit. 0 and the limit itself pass.
bool inEditorRange(std::int32_t value) { return static_cast<std::uint32_t>(value) <= largestEditorId; }

// The first widget of that name below the windows layer's root (the root
// itself never matches), depth first.
GuiWidget* findBelowWindowsLayer(const std::string& name)
{
    GuiWidget* layer = Gui::layer(1);
    if (!layer || !layer->getCollectable())
        return nullptr;
    // Each child's subtree is searched before the next child, and the first hit ends the search,
    // so a later widget of the same name is not reached.
    for (GuiWidget* child : layer->getCollectable()->getChildren())
        if (GuiWidget* found = Gui::findWidget(child, name))
            return found;
    return nullptr;
}

void listWindows()
{
    GuiWidget* layer = Gui::layer(1);
    std::vector<std::string> names;
    if (layer && layer->getCollectable()) {
        for (GuiWidget* child : layer->getCollectable()->getChildren()) {
            // Only direct children of the layer that are windows are listed. The lookup by name
            // has no such filter, so a nested widget, or a window skipped below, can still be
            // addressed by its name.
            if (!child || !isWindowType(child->getType()))
                continue;
            auto* window = dynamic_cast<GuiWindow*>(child);
            // Windows that are destroyed when closed are left out of the list. The test for null
            // lets a child stay listed when it has a window type but is not a GuiWindow.
            if (window && window->getDestroyOnClose())
                continue;
            names.push_back(child->getName());
        }
    }
    if (names.empty()) {
        chatPrint("No windows available!", ChatColor::Red);
        return;
    }
    // The cast gives the argument the type that %u reads; the size itself may be wider.
    const auto count = static_cast<unsigned>(names.size());
    chatPrintSuccess("%u available %s:", count, count == 1 ? "window" : "windows");
    for (const std::string& name : names)
        chatPrintWarning("- %s", name.c_str());
}

void spawnItemWindow()
{
    // The random tail gives repeated calls different names, so several of these windows can be
    // open and each be addressed through the gui command.
    const std::string name = "randomItem_" + Trellum::randomString(8, randomNameAlphabet);
    chatPrintSuccess("Creating item window '%s' at runtime...", name.c_str());
    if (!Gui::instance())
        return;
    auto* window = Gui::create<GuiWindowInfoItem>(name, "");
    window->build();
    window->show();
    applyTheme(window);
}

void showWidget(GuiWidget* widget, const std::string& name)
{
    chatPrintSuccess("Show window '%s'...", name.c_str());
    // A window's own show: it takes the keys only when it activates itself
    // when shown.
    if (auto* window = dynamic_cast<GuiWindow*>(widget))
        window->show();
    else
        widget->show();
}

void hideWidget(GuiWidget* widget, const std::string& name)
{
    chatPrintSuccess("Hide window '%s'...", name.c_str());
    widget->hide();
}

} // namespace

// --- exit, restart, saveconfig -------------------------------------------------------

void ChatCommandExit::execute()
{
    // Trimmed and lowered first, so "FORCE" counts as well. This path skips the quit window; any
    // other text, or none, falls through to it.
    if (Trellum::trim(Trellum::toLower(input_->param1())) == "force") {
        clientState = quittingState;
        exitPending = true;
        return;
    }
    if (Gui::Quit)
        Gui::Quit->showModal();
}

std::vector<std::string> ChatCommandExit::help() const
{
    return {"'%s [force]' opens quit window. With 'force', the client will close immediately."};
}

void ChatCommandRestart::execute()
{
    restartPending = true;
    clientState = quittingState;
}

std::vector<std::string> ChatCommandRestart::help() const
{
    return {"'%s' restarts client."};
}

void ChatCommandSaveConfig::execute()
{
    if (Configurator::save())
        chatPrint("Configuration successfully saved!", ChatColor::Green);
    else
        chatPrint("Failed to save configuration!", ChatColor::Red);
}

std::vector<std::string> ChatCommandSaveConfig::help() const
{
    return {"'%s' saves configuration."};
}

// --- launcher ----------------------------------------------------------------------

void ChatCommandLauncher::execute()
{
    // The action is matched without regard to case, unlike the actions of the gui command.
    const std::string action = Trellum::trim(Trellum::toLower(input_->param1()));
    if (action == "noskip") {
        Settings::client::skipLauncher.set(false);
        chatPrint("Launcher will no longer be skipped on start!", ChatColor::Green);
    } else if (action == "skip") {
        Settings::client::skipLauncher.set(true);
        chatPrint("Launcher will now be skipped on start!", ChatColor::Green);
    } else if (action == "select") {
        // Both sides are compared in upper case, but the name is stored as the configuration
        // spells it: "select bob" finds "Bob" and saves "Bob".
        const std::string wanted = Trellum::trim(Trellum::toUpper(input_->param2()));
        // Only the names are read: the passwords only tell which characters
        // the launcher can log in with.
        for (const auto& [name, password] : Configurator::charactersWithPassword()) {
            // A character without a stored password is passed over even when the name matches, and
            // so can end in the error below the loop.
            if (password.empty() || Trellum::toUpper(name) != wanted)
                continue;
            Settings::client::lastCharacter.set(name);
            chatPrintSuccess("Launcher selected '%s' as character to auto-connect with!", name.c_str());
            // The first match wins, and leaving here keeps the error after the loop for the case
            // where nothing matched.
            return;
        }
        chatPrintError("Did not found any character named '%s' that can be selected in launcher!", wanted.c_str());
    } else if (action == "selected") {
        chatPrintWarning("Launcher has selected '%s' as character to auto-connect with!",
                         Settings::client::lastCharacter.get().c_str());
    } else {
        // An empty action ends here too, so the bare command prints the error followed by its
        // help.
        chatPrintError("Unknown action '%s'!", action.c_str());
        chatPrintCommandHelp(input_->prefix(), input_->command(), this);
    }
}

std::vector<std::string> ChatCommandLauncher::help() const
{
    return {"'%s' controls autostart behavior. Use the following actions...",
            "'%s noskip' Client will no longer skip launcher on start.",
            "'%s select name' Selects character called 'name'.", "'%s selected' Returns selected character.",
            "'%s skip' Client will skip launcher on start."};
}

// --- gui ------------------------------------------------------------------------------

void ChatCommandGui::execute()
{
    const std::string name = Trellum::trim(input_->param1());
    if (name.empty()) {
        chatPrint("No window name!", ChatColor::Red);
        return;
    }
    // "itemdbg" and "list" are taken before the lookup, so a widget with one of these names cannot
    // be reached by this command.
    if (name == "itemdbg") {
        spawnItemWindow();
        return;
    }
    if (name == "list") {
        listWindows();
        return;
    }
    GuiWidget* widget = findBelowWindowsLayer(name);
    if (!widget) {
        chatPrintError("Window called '%s' not found!", name.c_str());
        return;
    }
    // Compared as typed: "showDialog" needs its capital D, and "showdialog" is treated like an
    // unknown action.
    const std::string action = Trellum::trim(input_->param2());
    if (action == "show") {
        showWidget(widget, name);
    } else if (action == "showDialog") {
        auto* window = dynamic_cast<GuiWindow*>(widget);
        if (!window) {
            // Only windows can be modal: any other widget is just shown.
            showWidget(widget, name);
        } else if (Current::modal == nullptr) {
            // Reached only while no modal window is open; with one open the request is refused and
            // that dialog stays as it is.
            chatPrintSuccess("Show window '%s' as dialog...", name.c_str());
            window->showModal();
        } else {
            chatPrintError("Impossible to show '%s' as dialog, because there is already a dialog!", name.c_str());
        }
    } else if (action == "hide") {
        hideWidget(widget, name);
    } else if (widget->isVisible()) {
        // An empty or unknown action acts as a toggle: a visible widget is hidden here, a hidden
        // one is shown by the last branch.
        hideWidget(widget, name);
    } else {
        showWidget(widget, name);
    }
}

std::vector<std::string> ChatCommandGui::help() const
{
    return {"'%s windowname [action]' Perform 'action' on window called 'windowname'.",
            "Possible actions are: show, showDialog and hide",
            "'%s itemdbg' will spawn a random (but empty) item info window.",
            "'%s list' will show a list of available window names."};
}

// --- game -----------------------------------------------------------------------------

void ChatCommandGame::execute()
{
    if (input_->param1().empty()) {
        chatPrint("No game specified!", ChatColor::Red);
        return;
    }
    const std::string game = Trellum::toLower(input_->param1());
    // "1" is accepted as a second name for the same game.
    if (game != "tetris" && game != "1") {
        chatPrintError("Game '%s' not found!", game.c_str());
        return;
    }
    std::int32_t level = 0;
    // A missing level is read as "0". lineNumber has already stored the value when "-3" is typed,
    // so the negative test must reset it to 0; text such as "fast" gives 0 as well.
    if (!lineNumber(input_->param2().empty() ? "0" : input_->param2(), level) || level < 0)
        level = 0;
    std::int32_t randomizer = 1;
    // Valid indexes are 0 to 6. A missing, unreadable or outside value such as 7 becomes 1 without
    // a message, so the name lookup and the window below get an index in range.
    if (!lineNumber(input_->param3().empty() ? "1" : input_->param3(), randomizer) || randomizer < 0 ||
        randomizer > 6)
        randomizer = 1;
    chatPrintWarning("Running 'Tetris' at level %d with '%s' randomizer...", level,
                     GuiWindowGameTetris::randomizerName(randomizer).c_str());
    if (!Gui::instance())
        return;
    // The theme is applied only when open hands back a window.
    if (auto* window = GuiWindowGameTetris::open(level, randomizer))
        applyTheme(window);
}

std::vector<std::string> ChatCommandGame::help() const
{
    // The indexes listed here repeat the bounds and defaults in execute; a new randomizer needs a
    // change in both places.
    return {"'%s tetris [level] [randomizer]' runs Tetris with optional arguments.",
            "'[level]' = Level integer >= 0 (Default: 0)",
            "'[randomizer] = Randomizer enum index (Default: 1)'",
            "  0 = BustHead algorithm.",
            "  1 = GameBoy algorithm.",
            "  2 = GrabBag algorithm.",
            "  3 = Nicetris algorithm.",
            "  4 = SkewedRandom algorithm.",
            "  5 = MildSkewedRandom algorithm.",
            "  6 = TrueRandom algorithm."};
}

// --- editor ---------------------------------------------------------------------------

void ChatCommandEditor::execute()
{
    // Returns at once. When another threaded command is still running, runThreaded prints the
    // refusal and the body does not start.
    runThreaded(&ChatCommandEditor::body);
}

// Static, with everything it needs in input, because it runs on the worker. It catches its own
// exceptions, so the handlers in runBody do not see them and a failure is reported once.
void ChatCommandEditor::body(ChatInput* input)
{
    if (!input)
        return;
    chatThreadRunning = true;
    // Lowered on every way out, an exception of the editor included.
    struct Lower {
        ~Lower() { chatThreadRunning = false; }
    } lower;
    auto refuse = [](const char* text) { chatPrint(text, ChatColor::Red); };
    try {
        // Neither trimmed nor lowered, so "Item" is refused as a mode.
        if (input->param1() != "item") {
            refuse("Invalid editor mode!");
            return;
        }
        CVClient::ItemEditor* editor = CVClient::ItemEditor::instance();
        if (!editor) {
            refuse("Failed to initialize editor!");
            return;
        }
        const std::string& what = input->param2();
        std::int32_t value = 0;
        if (what.empty()) {
            editor->openNew();
        } else if (lineNumber(what, value)) {
            // A 32-bit number can still be too large: 2114125313 parses and gets the range
            // message, while 99999999999 does not parse at all and ends as an invalid ID or
            // action.
            if (inEditorRange(value))
                editor->openItem(value);
            else
                refuse("Invalid ID, because it must be inside valid range!");
        } else if (what == "import") {
            // The number is tried first, and only other text is checked for "combined". Here it is
            // the ID of a single item file, hence the false passed to importItems.
            if (lineNumber(input->param3(), value)) {
                if (inEditorRange(value))
                    editor->importItems(static_cast<std::uint32_t>(value), false);
                else
                    refuse("Invalid ID, because it must be inside valid range!");
            } else if (input->param3() == "combined") {
                // The combined form takes its line number from message() instead of a numbered
                // parameter, and true tells importItems that the value is a line of items.txt.
                // Missing or non-numeric text gets its own message, apart from the range one.
                if (!lineNumber(input->message(), value))
                    refuse("Invalid ID, because it must be a number!");
                else if (!inEditorRange(value))
                    refuse("Invalid ID, because it must be inside valid range!");
                else
                    editor->importItems(static_cast<std::uint32_t>(value), true);
            } else {
                refuse("Invalid ID or action!");
            }
        } else {
            refuse("Invalid ID or action!");
        }
    } catch (const std::exception& error) {
        Log::write("Threaded command '" + input->raw() + "' failed: " + error.what(), Log::ChannelClient,
                   Log::LevelError);
        chatPrintError("Threaded command '%s' failed!", input->raw().c_str());
    } catch (...) {
        Log::write("Threaded command '" + input->raw() + "' failed: Unknown exception", Log::ChannelClient,
                   Log::LevelError);
        chatPrintError("Threaded command '%s' failed!", input->raw().c_str());
    }
}

std::vector<std::string> ChatCommandEditor::help() const
{
    return {"'%s item' opens item editor to create a new item.'%s item ID' opens item editor to edit or create "
            "item #'ID'.",
            "'%s item import ID' opens item editor to import from file item.'ID'.txt.",
            "'%s item import combined LINE' opens item editor to import from items.txt at line 'LINE'.",
            "'LINE' begins with 0 and is set to 1 by default, because line 0 is always the headline comment."};
}

} // namespace CVAClient
