/*
 * Gates the frame phases of the action windows and answers the questions those windows share about
 * bars, keyboard modes, hotkey texts and the player's action list. The refresh flags tie the
 * phases to the data: raising one closes isRunning, so a derived window must clear it in its own
 * execute before it passes through the gated phases again. Modes are plain numbers that index
 * three parallel tables. The list lookups walk playerActions from its head and hand back pointers
 * into that list, so callers have to expect null and own nothing.
 */
#include "client/gui/window/gui_window_action.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/chat/chat_command.h"
#include "client/config/action_slots.h"
#include "client/config/configuration_property.h"
#include "client/config/configuration_property_color.h"
#include "client/config/settings_schema.h"
#include "client/world/description_tables.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/world/item_levels.h"
#include "client/runtime/log.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <array>

namespace CVAClient {
namespace {

// Indexed by the keyboard mode, like the two tables below, so all three must keep the order of the
// KeyboardMode enum. Normal has an empty text because hotkeyText then shows the key alone.
constexpr std::array<const char*, 9> modeTexts = {
    "(No keyboard input)", "", "[Ctrl]", "[Alt]", "[Shift]", "[Ctrl] + [Alt]", "[Ctrl] + [Shift]",
    "[Alt] + [Shift]",     "[Ctrl] + [Alt] + [Shift]"};
constexpr std::array<const char*, 9> modePrefixes = {"", "", "C", "A", "S", "CA", "CS", "AS", "CAS"};

// Ctrl, Alt and Shift each mode needs, in that order.
constexpr std::array<std::array<bool, 3>, 9> modeModifiers = {{
    {false, false, false},
    {false, false, false},
    {true, false, false},
    {false, true, false},
    {false, false, true},
    {true, true, false},
    {true, false, true},
    {false, true, true},
    {true, true, true},
}};

std::string comparable(const std::string& name) { return Trellum::toLower(Trellum::trim(name)); }

} // namespace

GuiWindowAction::GuiWindowAction(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowAction; }

// The pointer is shared by all action windows, so the end of any one of them makes the next
// actionImage call look the strip up again.
GuiWindowAction::~GuiWindowAction() { iconStrip_ = nullptr; }

// --- Gated phases -----------------------------------------------------------------------------

bool GuiWindowAction::isRunning() const
{
    // A pending refresh means the buttons may not match the lists yet, so the window neither draws
    // nor takes input until its execute has cleared the flag.
    if (actionsChanged_ || skillsChanged_)
        return false;
    return guiTestActive || ChatCommand::isConnected();
}

void GuiWindowAction::update(const float& elapsed, GuiEvent& event)
{
    if (!isRunning() || event.isHandled() || !isEnabled())
        return;
    // A derived window changes type_ and counts its own update, as the action bar does; counting
    // here as well would enter it twice.
    if (type_ == GuiType::WindowAction)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWindow::update(elapsed, event);
}

void GuiWindowAction::prepare(const float& elapsed)
{
    if (!isRunning() || !isEnabled() || !isVisible())
        return;
    GuiWindow::prepare(elapsed);
}

void GuiWindowAction::execute(const float& elapsed)
{
    if (!isRunning() || !isEnabled() || !isVisible())
        return;
    GuiWindow::execute(elapsed);
    hueColor_ = getColorizable()->cycleHue(0.5);
}

void GuiWindowAction::draw(const float& elapsed)
{
    // The enabled state is not asked here, unlike in the other phases: a disabled window is still
    // drawn.
    if (!isRunning() || !isVisible())
        return;
    GuiWindow::draw(elapsed);
}

void GuiWindowAction::setBarIndex(const int& index)
{
    if (isBarInRange(index))
        barIndex_ = index;
}

// --- Class-wide -------------------------------------------------------------------------------

GuiWindowActionBar* GuiWindowAction::bar(const int& index)
{
    if (!isBarInRange(index) || static_cast<std::size_t>(index) >= Gui::ActionBars.size())
        return nullptr;
    return Gui::ActionBars[static_cast<std::size_t>(index)];
}

GuiWindowActionSettings* GuiWindowAction::settingsWindow() { return Gui::ActionSettings; }

void GuiWindowAction::updateSkills()
{
    const Log::Profiler profiler("GuiWindowAction::updateSkills()");
    // Only raises flags. Each bar does the work in its next execute, so several calls within one
    // frame cost a single refresh.
    for (int index = 0; index < barCount; ++index)
        if (GuiWindowActionBar* window = bar(index))
            window->setSkillsChanged(true);
}

void GuiWindowAction::updateActions()
{
    const Log::Profiler profiler("GuiWindowAction::updateActions()");
    if (GuiWindowActionSettings* settings = settingsWindow())
        settings->setActionsChanged(true);
}

int GuiWindowAction::keyboardModeFromName(const std::string& name)
{
    for (int mode = 0; mode <= 8; ++mode)
        if (name == keyboardModeName(mode))
            return mode;
    return None;
}

std::string GuiWindowAction::keyboardModeText(const int& mode)
{
    return isModeInRange(mode) ? modeTexts[static_cast<std::size_t>(mode)] : "(Unknown)";
}

std::string GuiWindowAction::keyboardModePrefix(const int& mode)
{
    return isModeInRange(mode) ? modePrefixes[static_cast<std::size_t>(mode)] : "";
}

bool GuiWindowAction::keyboardModeMatches(const int& mode, const bool& control, const bool& alt, const bool& shift)
{
    // None has to be turned away before the lookup: its table row equals that of Normal, so it
    // would match a key pressed without modifiers.
    if (mode < Normal || mode > CtrlAltShift)
        return false;
    const std::array<bool, 3>& needed = modeModifiers[static_cast<std::size_t>(mode)];
    return needed[0] == control && needed[1] == alt && needed[2] == shift;
}

std::string GuiWindowAction::hotkeyText(const int& mode, const std::string& key)
{
    // CtrlAlt with key "3" gives "[Ctrl] + [Alt] + [3]", Normal gives "[3]", and None stays "(No
    // keyboard input)" without a key.
    std::string text = keyboardModeText(mode);
    if (mode >= Normal && mode <= CtrlAltShift) {
        if (mode >= Ctrl)
            text += " + ";
        text += "[" + key + "]";
    }
    return text;
}

std::string GuiWindowAction::buttonHotkeyText(const int& mode, const int& number)
{
    return hotkeyText(mode, number >= 0 && number <= 9 ? std::to_string(number) : "???");
}

int GuiWindowAction::buttonNumber(const int& index) { return index == 9 ? 0 : index + 1; }

bool GuiWindowAction::isKeyboardModeTaken(const int& barIndex, const int& mode)
{
    // None is never taken, so several bars may go without keyboard input at the same time.
    if (!isBarInRange(barIndex) || mode < Normal || mode > CtrlAltShift)
        return false;
    for (int index = 0; index < barCount; ++index) {
        if (index == barIndex)
            continue;
        if (const GuiWindowActionBar* other = bar(index); other != nullptr && other->getKeyboardMode() == mode)
            return true;
    }
    return false;
}

PlayerAction* GuiWindowAction::findActionById(const int& id)
{
    for (PlayerAction* action = playerActions; action != nullptr; action = action->next)
        if (action->id == id)
            return action;
    return nullptr;
}

PlayerAction* GuiWindowAction::findActionByName(const std::string& name)
{
    const std::string wanted = comparable(name);
    for (PlayerAction* action = playerActions; action != nullptr; action = action->next)
        if (comparable(action->name) == wanted)
            return action;
    return nullptr;
}

std::string GuiWindowAction::actionDisplayName(const std::string& name)
{
    return Trellum::capitalizeWords(Trellum::toLower(name), " ");
}

std::string GuiWindowAction::actionTooltip(const int& mode, const int& index, const PlayerAction* action)
{
    std::string text;
    // The line break here and the one before "Action:" leave an empty line between the two.
    // Without a hotkey line the final trim removes the leading break.
    if (isModeInRange(mode) && isButtonInRange(index))
        text += "Hotkey: " + buttonHotkeyText(mode, buttonNumber(index)) + "\n";
    if (action != nullptr) {
        text += "\nAction: " + actionDisplayName(action->name);
        if (action->id >= 100)
            text += "\nSkill: " + skillName(action->skill);
        if (action->level > 0)
            text += Trellum::format("\nLevel: %d", action->level);
        if (action->cost > 0) {
            // Types 1 and 4 are paid in Psi, 2 and 5 in Power; a cost of any other type is shown
            // as a bare number.
            const char* suffix = "";
            if (action->type == 1 || action->type == 4)
                suffix = " Psi";
            else if (action->type == 2 || action->type == 5)
                suffix = " Power";
            text += Trellum::format("\nCost: %d%s", action->cost, suffix);
        }
        text += "\nDescription: " + getActionDescription(action->name);
    } else {
        text += "\n(empty)";
    }
    return Trellum::trim(text);
}

AssetImage* GuiWindowAction::actionImage()
{
    // A strip that was not found is not remembered as missing, so each later call tries again.
    if (iconStrip_ == nullptr) {
        if (auto* strip = AssetProvider::get<AssetImageStrip>("graphic_bufs_big")) {
            strip->getSpriteSheet();
            iconStrip_ = strip;
        }
    }
    return iconStrip_;
}

void GuiWindowAction::setKeyDisplay(const bool& value)
{
    // The first line changes the live value that the bars read through the reference, the second
    // the stored setting; both are needed to keep them equal. The three setters below work the
    // same way.
    actionKeyDisplay = value;
    Settings::actionbars::keyDisplay.set(value);
}

void GuiWindowAction::setKeyColors(const bool& value)
{
    actionKeyColors = value;
    Settings::actionbars::keyColors.set(value);
}

void GuiWindowAction::setKeyColor(const sf::Color& value)
{
    actionKeyColor = value;
    Settings::actionbars::keyColor.set(value);
}

void GuiWindowAction::setKeyBackground(const bool& value)
{
    actionKeyBackground = value;
    Settings::actionbars::keyBackground.set(value);
}

} // namespace CVAClient
