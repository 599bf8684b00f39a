/*
 * Runs one bar of ten action buttons: it keeps the action id of each button, shows its icon,
 * tooltip and usability, and turns clicks and digit keys into chat commands. Server data only
 * changes the ids or raises a flag; execute then rebuilds the buttons, looks first and usability
 * second, because updateAction leaves a button disabled until updateSkill has judged it. Changes
 * by the player go through assignAction or assignAll, which also report them to the server while
 * in the game. Settings are written back only while built_ is set, so loading can use the same
 * setters.
 */
#include "client/gui/window/gui_window_action_bar.h"

#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/action_slots.h"
#include "client/config/dynamic_groups.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_event.h"
#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/format.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace CVAClient {
namespace {

// Partly transparent, so the icon of an unusable or blinking button still shows through. The blink
// background below is opaque, since it fills an empty button.
const sf::Color dimmed(63, 63, 63, 160);
const sf::Color blinkBackground(63, 63, 63, 255);
const sf::Color unknownBackground(116, 0, 0, 255);
const sf::Color green(0, 255, 0);
const sf::Color yellow(255, 255, 0);

constexpr const char* helpLines = "\n[MouseLeft] = Execute this action."
                                  "\n[MouseRight] = Ask computer about this action."
                                  "\n[Shift] + [MouseRight] = Remove action from this button."
                                  "\n Hold [Alt] = Show keys on all buttons.";

// The button a digit key stands for: 1..9 give 0..8, 0 gives 9; -1 else.
int buttonOfKey(const int& code)
{
    // The subtraction relies on the digit keys being consecutive in SFML's key enum: Num3 less
    // Num1 gives button 2.
    if (code >= sf::Keyboard::Num1 && code <= sf::Keyboard::Num9)
        return code - sf::Keyboard::Num1;
    if (code >= sf::Keyboard::Numpad1 && code <= sf::Keyboard::Numpad9)
        return code - sf::Keyboard::Numpad1;
    if (code == sf::Keyboard::Num0 || code == sf::Keyboard::Numpad0)
        return 9;
    return -1;
}

// Reads back the index that build stored in slot 0. The -1 for a widget without one is turned away
// by the range checks of the cast, ask and assign methods.
int storedIndex(GuiWidget* widget)
{
    if (widget == nullptr || !widget->hasStorage())
        return -1;
    auto* value = widget->getStorage()->get<int>(0);
    return value != nullptr ? value->value : -1;
}

// Line ends lie on half coordinates, the middle of a pixel, so that a line covers exactly one row
// or column. Dots are squares of one pixel and therefore use whole coordinates.
void paintLines(sf::RenderTarget& target, std::initializer_list<std::array<float, 4>> lines,
                const std::vector<std::array<float, 2>>& points)
{
    target.clear(sf::Color::Transparent);
    sf::VertexArray vertices(sf::Lines);
    for (const std::array<float, 4>& line : lines) {
        vertices.append(sf::Vertex(sf::Vector2f(line[0], line[1]), sf::Color::White));
        vertices.append(sf::Vertex(sf::Vector2f(line[2], line[3]), sf::Color::White));
    }
    target.draw(vertices);
    for (const std::array<float, 2>& point : points) {
        sf::RectangleShape dot(sf::Vector2f(1.0f, 1.0f));
        dot.setPosition(point[0], point[1]);
        dot.setFillColor(sf::Color::White);
        target.draw(dot);
    }
}

} // namespace

GuiWindowActionBar::GuiWindowActionBar(const std::string& name) : GuiWindowAction(name)
{
    // Replaces the type set by the base constructor. fromWidget, onConnectionLost and the key and
    // hover checks recognise a bar by this value before they cast or act.
    type_ = GuiType::WindowActionBar;
    // The player keeps flying while a bar is active.
    blocksGameInput_ = false;
}

GuiWindowActionBar::~GuiWindowActionBar()
{
    // Only forgets the pointers; nothing is deleted here, as the buttons were made through create.
    chosenActionRow_ = nullptr;
    settingsButton_ = nullptr;
    buttons_.fill(nullptr);
}

void GuiWindowActionBar::show()
{
    recordCall(this, "show");
    GuiWindowAction::show();
}

void GuiWindowActionBar::setBarIndex(const int& index)
{
    recordCall(this, "setBarIndex(" + std::to_string(index) + ")");
    // Checked here as well as in the base, so that a refused index does not lead to a layout pass.
    // The light pass is enough, because only the tooltips carry the bar's number.
    if (!isBarInRange(index))
        return;
    GuiWindowAction::setBarIndex(index);
    updateLayout(false);
}

// --- Build and configuration ------------------------------------------------------------------

void GuiWindowActionBar::build()
{
    if (built_)
        return;
    setTitle("");
    GuiFeatureEvent* events = getEvent();
    // A lost connection and a reconnect are handled alike: both empty the bar through reset, so no
    // assignment of the former session stays on it.
    events->setOnClientDisconnect(&GuiWindowActionBar::onConnectionLost);
    events->setOnClientReconnect(&GuiWindowActionBar::onConnectionLost);
    events->setEnabled(true);
    // A missing asset leaves the handle's sheet null, and draw then leaves the handle out.
    if (auto* asset = AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarDragAreaHorizontal"))
        handleHorizontal_ = asset->getSpriteSheet();
    if (auto* asset = AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarDragAreaVertical"))
        handleVertical_ = asset->getSpriteSheet();
    for (int index = 0; index < buttonCount; ++index) {
        auto* button = create<GuiWidgetButton>(Trellum::format("btnAction%d", index));
        button->setDrawBackgroundWithTexture(true);
        button->setTextureTint(true);
        button->setOnButtonClick(&GuiWindowActionBar::onActionButton);
        button->setOnButtonClickRight(&GuiWindowActionBar::onActionButtonRight);
        button->setSize(32, 32);
        // Each button's storage has three slots: 0 is its index, read by the callbacks, 1 whether
        // it is usable, and 2 the key label drawn over it.
        button->getStorage()->get<int>(0)->value = index;
        button->getTooltip()->setOffset(3, 1);
        button->getTooltip()->setWrapWidth(500);
        buttons_[static_cast<std::size_t>(index)] = button;
    }
    settingsButton_ = create<GuiWidgetButton>("btnSettings");
    settingsButton_->setTextureTint(true);
    settingsButton_->setOnButtonClick(&GuiWindowActionBar::onSettingsButton);
    settingsButton_->setSize(13, 13);
    if (auto* asset = AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarButtonSettings"))
        settingsButton_->getTexturable()->setRender(asset, true);
    settingsButton_->getTexturable()->setOffset(0, 1);
    settingsButton_->getTooltip()->setWrapWidth(500);
    setBuilt(true);
    updatePosition();
}

void GuiWindowActionBar::loadConfiguration()
{
    recordCall(this, "loadConfiguration");
    // With built_ off, the setters below only change the members: they neither write the values
    // just read back to the configuration nor lay the bar out once per setting.
    built_ = false;
    updatePosition();
    const int index = barIndex_;
    // Compact comes before legacy and the lock and orientation after it, because a legacy bar
    // refuses all three. A bar that becomes legacy here thus drops compact again and ignores the
    // other two.
    if (!legacy_)
        setCompact(Configurator::getActionBarCompact(index));
    // A mode already held by another bar is refused, and this bar then keeps the mode it had. The
    // labels follow on the next line because their prefix is taken from the mode.
    setKeyboardMode(keyboardModeFromName(Configurator::getActionBarKeyboardMode(index)));
    setKeysShown(false);
    setLegacy(Configurator::getActionBarLegacy(index));
    setLocked(Configurator::getActionBarLocked(index));
    setOrientation(Configurator::getActionBarOrientation(index) == "Vertical" ? Vertical : Horizontal);
    if (Configurator::getActionBarUsage(index)) {
        if (!isVisible())
            GuiWindowAction::show();
    } else {
        hide();
    }
    built_ = true;
    // From here on built_ is set again, which updateLayout needs: it returns at once for a bar
    // that is not built.
    updatePosition();
    updateLayout(true);
    updatePosition();
}

float GuiWindowActionBar::defaultX(const int& index) { return index == 0 ? 1.85546875f : 38.183594f; }

float GuiWindowActionBar::defaultY(const int& index)
{
    // Bars 0 and 1 stand side by side in the lowest row. Bars 2 to 4 share the x of bar 1 and
    // stack above it, since y grows downwards.
    switch (index) {
    case 0:
    case 1: return 94.791664f;
    case 2: return 89.453125f;
    case 3: return 84.114586f;
    default: return 78.90625f;
    }
}

void GuiWindowActionBar::updateLayout(const bool& full)
{
    // A full pass places and sizes everything again, the light one only renews the drag lock and
    // the tooltips. Both wait until the bar is built.
    if (!built_ || settingsButton_ == nullptr)
        return;
    if (full) {
        const int s = buttonSize();
        // A legacy bar does not remember its position, since placeLegacy sets it anew in each
        // execute.
        rememberPosition(!legacy_, defaultX(barIndex_), defaultY(barIndex_));
        // The centre is taken before the size changes and restored at the end, so a bar that is
        // turned or made compact stays around the same point instead of growing from its corner.
        const int centreX = getX(true) + getWidth() / 2;
        const int centreY = getY(true) + getHeight() / 2;
        for (int index = 0; index < buttonCount; ++index) {
            GuiWidgetButton* button = buttons_[static_cast<std::size_t>(index)];
            button->setSize(s, s);
            button->getTexturable()->setOffset(0, 1);
            button->getTexturable()->setFit(legacy_);
            // Two pixels of border, then a step of the button size plus 3: with a size of 32 the
            // buttons start at 2, 37, 72 and so on up to 317.
            if (orientation_ == Horizontal)
                button->setPosition(2 + index * (s + 3), 2);
            else
                button->setPosition(2, 2 + index * (s + 3));
        }
        // The first free pixel after the last button and its gap, 352 for a size of 32. The
        // settings button starts here, 21 pixels across the bar, which leaves room for the drag
        // handle beside it.
        int end = 2 + buttonCount * (s + 3);
        if (orientation_ == Horizontal)
            settingsButton_->setPosition(end, 21);
        else
            settingsButton_->setPosition(21, end);
        if (compact_ || legacy_) {
            settingsButton_->setVisible(false, false);
        } else {
            settingsButton_->setVisible(true, false);
            settingsButton_->setEnabled(true, false);
            // The settings button takes its 13 pixels and a gap of 3 only when it is shown. For a
            // size of 32 the bar is then 367 long, else 351.
            end += 13 + 3;
        }
        if (orientation_ == Horizontal) {
            setHeight(s + 4);
            center();
            alignTitleButtons();
            resizeWidth(end - 1, true);
            // The area is as large as the painted handle, 15 by 18 here and 18 by 15 for a
            // vertical bar. Press test, dragging and drawing all use this one rectangle, so they
            // have to change together.
            dragArea_ = sf::IntRect(settingsButton_->getX() - 1, 2, 15, 18);
        } else {
            setHeight(end - 1);
            center();
            alignTitleButtons();
            resizeWidth(s + 4, true);
            dragArea_ = sf::IntRect(1, settingsButton_->getY(), 18, 15);
        }
        GuiFeatureDraggable* draggable = getDraggable();
        draggable->setHandle(true, dragArea_.left, dragArea_.top, dragArea_.width, dragArea_.height);
        draggable->setEnabled(true);
        // Half of the new size is taken off the remembered centre. The wider or taller bar may now
        // reach over the edge, hence the correction that follows.
        setPosition(centreX - getWidth() / 2, centreY - getHeight() / 2);
        keepInsideScreen();
    }
    if (!legacy_) {
        // Comes after the full pass, which enables dragging without asking for the lock; in the
        // other order a locked bar could be moved after each layout.
        getDraggable()->setEnabled(!locked_);
        if (built_)
            Configurator::setActionBarLocked(barIndex_, locked_);
    }
    getTooltip()->setText(Trellum::format("Action bar #%d", barIndex_ + 1) + "\nKeyboard mode: "
                          + hotkeyText(keyboardMode_, "Key"));
    settingsButton_->getTooltip()->setText(Trellum::format("Action bar #%d settings.", barIndex_ + 1));
}

// --- Settings ---------------------------------------------------------------------------------

void GuiWindowActionBar::setCompact(const bool& value)
{
    // An unchanged value ends here, which spares a write to the configuration and a full layout.
    if (legacy_ || value == compact_)
        return;
    compact_ = value;
    if (built_) {
        Configurator::setActionBarCompact(barIndex_, value);
        updateLayout(true);
    }
}

void GuiWindowActionBar::setKeyboardMode(const int& mode)
{
    // Two bars must not share a mode, or one key press would be meant for both. The request is
    // dropped without a message; None can be set on any number of bars.
    if (isKeyboardModeTaken(barIndex_, mode))
        return;
    keyboardMode_ = mode;
    if (built_) {
        Configurator::setActionBarKeyboardMode(barIndex_, keyboardModeName(mode));
        updateLayout(false);
    }
}

void GuiWindowActionBar::setLegacy(const bool& value)
{
    if (value == legacy_)
        return;
    // Only bars 0 to 2 have a legacy place, the three columns in placeLegacy.
    if (value && !isLegacyCapable(barIndex_))
        return;
    legacy_ = value;
    if (value) {
        // Set directly instead of through the setters, so the stored compact and orientation
        // settings keep the player's choice while the bar is legacy.
        compact_ = false;
        orientation_ = Horizontal;
    }
    if (built_) {
        Configurator::setActionBarLegacy(barIndex_, value);
        updateLayout(true);
    }
}

void GuiWindowActionBar::setLocked(const bool& value)
{
    if (legacy_)
        return;
    // Neither size nor place depends on the lock, so the drag feature is switched directly and no
    // layout is run.
    locked_ = value;
    getDraggable()->setEnabled(!value);
    if (built_)
        Configurator::setActionBarLocked(barIndex_, value);
}

void GuiWindowActionBar::setOrientation(const int& value)
{
    if (legacy_)
        return;
    // Any value other than Vertical counts as Horizontal, so the member holds only these two.
    orientation_ = value == Vertical ? Vertical : Horizontal;
    if (built_) {
        Configurator::setActionBarOrientation(barIndex_, orientation_ == Vertical ? "Vertical" : "Horizontal");
        updateLayout(true);
    }
}

void GuiWindowActionBar::setUsage(const bool& value)
{
    if (value) {
        if (!isVisible())
            GuiWindowAction::show();
    } else {
        hide();
    }
    if (built_)
        Configurator::setActionBarUsage(barIndex_, value);
}

// --- Refresh ----------------------------------------------------------------------------------

void GuiWindowActionBar::setUsable(const int& index, const bool& usable)
{
    GuiWidgetButton* button = getButton(index);
    if (!built_ || button == nullptr)
        return;
    // The flag is kept apart from the enabled state so that castAction and the hotkeys can ask for
    // it through isUsable. All three lines have to agree, or a dimmed button could still cast.
    button->getStorage()->get<bool>(1)->value = usable;
    button->setEnabled(usable, false);
    button->getTexturable()->setOverlay(usable ? sf::Color::Transparent : dimmed);
}

bool GuiWindowActionBar::isUsable(const int& index)
{
    GuiWidgetButton* button = getButton(index);
    if (button == nullptr)
        return false;
    auto* value = button->getStorage()->get<bool>(1);
    return value != nullptr && value->value;
}

void GuiWindowActionBar::updateSkill(const int& index)
{
    if (!isButtonInRange(index))
        return;
    // Starts from unusable, so an empty button, an id missing from the action list and any early
    // return leave the button disabled.
    setUsable(index, false);
    const int id = actionIds_[static_cast<std::size_t>(index)];
    const PlayerAction* action = id >= 1 ? findActionById(id) : nullptr;
    if (action == nullptr)
        return;
    // A skill number outside the table counts as value 0, which makes the action unusable instead
    // of reading past the end.
    const int value = action->skill >= 0 && static_cast<std::size_t>(action->skill) < skills.size()
                          ? skills[static_cast<std::size_t>(action->skill)]
                          : 0;
    // Ten points of skill make one level, rounded down: 47 allows level 4 but not 5. Level 1 needs
    // only a value other than 0, so 5 is enough although 5 / 10 gives 0.
    setUsable(index, value != 0 && (value / 10 >= action->level || action->level == 1));
}

void GuiWindowActionBar::updateAction(const int& index)
{
    GuiWidgetButton* button = getButton(index);
    if (button == nullptr)
        return;
    // First puts the button back to an empty, disabled look, so nothing of the former action or of
    // a blink remains. Callers run updateSkill afterwards, because nothing here makes the button
    // usable again.
    setUsable(index, false);
    GuiFeatureColorizable* colours = button->getColorizable();
    colours->setBackgroundUseTheme(true);
    GuiFeatureTexturable* texture = button->getTexturable();
    texture->setEnabled(false);
    const int id = actionIds_[static_cast<std::size_t>(index)];
    const std::string hotkey = buttonHotkeyText(keyboardMode_, buttonNumber(index));
    if (id >= 1) {
        if (const PlayerAction* action = findActionById(id)) {
            if (AssetImage* strip = actionImage()) {
                // A negative image number becomes 0 before the cast; as an unsigned value, -1
                // would turn into a huge sprite index.
                texture->setImageStrip(strip, static_cast<std::uint32_t>(std::max(action->image_id, 0)), false);
                texture->setOffset(0, 1);
                texture->setFit(legacy_);
            }
            // Takes away the dimming that setUsable applied at the start; updateSkill puts it back
            // if the skill is too low.
            texture->setOverlay(sf::Color::Transparent);
            button->getTooltip()->setText(actionTooltip(keyboardMode_, index, action) + "\n" + helpLines);
            return;
        }
        // The id is kept although the action list does not know it. The red background marks it,
        // and a later refresh shows the action once the list contains it.
        colours->setBackgroundUseTheme(false);
        colours->setBackground(unknownBackground);
        button->getTooltip()->setText(Trellum::format("Hotkey: %s\n\nUnknown action with ID '%d'!", hotkey.c_str(), id));
        return;
    }
    button->getTooltip()->setText(Trellum::format("Hotkey: %s\n\n(empty)", hotkey.c_str()));
}

void GuiWindowActionBar::updateSkillAll()
{
    const Log::Profiler profiler("GuiWindowActionBar[%d]::updateSkillAll()", barIndex_);
    for (int index = 0; index < buttonCount; ++index)
        updateSkill(index);
}

void GuiWindowActionBar::updateActionAll()
{
    {
        // The inner block ends the profiler before the migration, so that its chat output and
        // network messages are not counted as refresh time.
        const Log::Profiler profiler("GuiWindowActionBar[%d]::updateActionAll()", barIndex_);
        for (int index = 0; index < buttonCount; ++index)
            updateAction(index);
    }
    migrateLocalConfiguration();
}

// --- Assignments ------------------------------------------------------------------------------

void GuiWindowActionBar::assignAction(const int& index, int id)
{
    if (!isButtonInRange(index))
        return;
    // Negative ids mean the same as 0, an empty button.
    id = std::max(id, 0);
    int& held = actionIds_[static_cast<std::size_t>(index)];
    // Assigning what is already there ends here, without a chat line or a message to the server.
    if (held == id)
        return;
    if (id >= 1) {
        const PlayerAction* action = findActionById(id);
        const std::string name = action != nullptr ? actionDisplayName(action->name) : "???";
        chatPrint(Trellum::format("Assigned action '%s' on button #%d in bar #%d!", name.c_str(), index + 1,
                                  barIndex_ + 1),
                  green);
    } else {
        chatPrint(Trellum::format("Cleared action on button #%d in bar #%d!", index + 1, barIndex_ + 1), green);
    }
    // The id has to be stored before the two updates, which read it from actionIds_ and not from
    // the parameter.
    held = id;
    updateAction(index);
    updateSkill(index);
    // Outside the game the change stays local. An update from the server goes through the two
    // FromServer setters instead, so it is not sent back.
    if (isInGame())
        out_actionbar_one(barIndex_, index, id);
}

void GuiWindowActionBar::assignAll(int id)
{
    id = std::max(id, 0);
    // Ends only if each button already holds the id; one that differs is enough to write and send
    // the whole bar.
    if (std::all_of(actionIds_.begin(), actionIds_.end(), [id](int held) { return held == id; }))
        return;
    if (id >= 1) {
        const PlayerAction* action = findActionById(id);
        const std::string name = action != nullptr ? actionDisplayName(action->name) : "(empty)";
        chatPrint(Trellum::format("Assigned action '%s' on all buttons in bar #%d!", name.c_str(), barIndex_ + 1),
                  green);
    } else {
        chatPrint(Trellum::format("Cleared all action buttons in bar #%d!", barIndex_ + 1), green);
    }
    actionIds_.fill(id);
    updateActionAll();
    updateSkillAll();
    // Sends the ids as they stand after the updates, in button order and in one message, instead
    // of ten single ones.
    if (isInGame())
        out_actionbar_all(barIndex_, std::vector<std::int32_t>(actionIds_.begin(), actionIds_.end()));
}

void GuiWindowActionBar::reset()
{
    const Log::Profiler profiler("GuiWindowActionBar[%d]::reset()", barIndex_);
    actionIds_.fill(0);
    // Lets the local slots be looked at again in the next session. The loop calls the single
    // updates and not updateActionAll, which would start that migration from within the reset.
    migrated_ = false;
    for (int index = 0; index < buttonCount; ++index) {
        updateAction(index);
        updateSkill(index);
    }
}

void GuiWindowActionBar::setActionsFromServer(const std::vector<int>& ids)
{
    // A list of any other length is ignored as a whole. Within a fitting list, a negative id
    // leaves its button as it was.
    if (ids.size() != actionIds_.size())
        return;
    for (std::size_t index = 0; index < ids.size(); ++index)
        if (ids[index] >= 0)
            actionIds_[index] = ids[index];
}

void GuiWindowActionBar::setActionFromServer(const int& index, const int& id)
{
    // Stores the id only, without chat line or redraw; the button shows it after the next action
    // refresh.
    if (isButtonInRange(index) && id >= 0)
        actionIds_[static_cast<std::size_t>(index)] = id;
}

void GuiWindowActionBar::migrateLocalConfiguration()
{
    // The assignments reach the server only while the client is in the
    // game; a refresh while it is out of it, or while a disconnect or a
    // reconnect is under way (the bars' reset on the lost connection runs
    // one), leaves the slots for the next run in the game. Run then, the
    // migration assigned locally and sent nothing, yet told the player
    // "Migrated ..." and marked itself done: the server's empty bar
    // replaced the assignments at the login, and the player's local actions
    // stayed off the bar until the next lost connection.
    if (migrated_ || !isInGame() || disconnectRequested || reconnectRequested)
        return;
    // Local slots are used only for a bar that is completely empty, so assignments received from
    // the server are not overwritten.
    if (isLegacyCapable(barIndex_)
        && std::all_of(actionIds_.begin(), actionIds_.end(), [](int id) { return id == 0; }))
        migrateSlots();
    // Marked only once the slots were sent.
    migrated_ = true;
}

void GuiWindowActionBar::migrateSlots()
{
    const std::string character = Gui::Launcher != nullptr ? Gui::Launcher->characterName() : std::string();
    // Ten slots belong to each bar: bar 2 reads slots 20 to 29, and slot 23 fills its button 3.
    const auto first = static_cast<std::uint32_t>(barIndex_ * 10);
    std::array<std::string, 10> names;
    bool any = false;
    for (std::uint32_t slot = first; slot < first + 10; ++slot) {
        if (const ConfigurationPropertyString* setting = Configurator::characterActionProperty(character, slot)) {
            names[slot - first] = setting->get();
            any = any || !names[slot - first].empty();
        }
    }
    // Without any stored name the player gets no message at all.
    if (!any)
        return;
    chatPrint(Trellum::format("Migrating local action bar configuration into action bar #%d...", barIndex_ + 1),
              yellow);
    for (int button = 0; button < buttonCount; ++button) {
        const std::string& name = names[static_cast<std::size_t>(button)];
        if (name.empty())
            continue;
        // Names missing from the action list are passed over. The others go through assignAction,
        // which prints a line and sends the assignment for each.
        if (const PlayerAction* action = findActionByName(name))
            assignAction(button, action->id);
    }
    for (std::uint32_t slot = first; slot < first + 10 && slot < actionSlotNames.size(); ++slot)
        actionSlotNames[slot].clear();
    chatPrint(Trellum::format("Migrated local action bar configuration into action bar #%d!", barIndex_ + 1),
              yellow);
}

// --- Actions ----------------------------------------------------------------------------------

void GuiWindowActionBar::castAction(const int& index)
{
    if (!isButtonInRange(index) || !isUsable(index))
        return;
    const PlayerAction* action = findActionById(actionIds_[static_cast<std::size_t>(index)]);
    // Type 3 is run as a chat command of its own name, the other types through "/cast"; a type
    // outside 1 to 5 does nothing. The name is passed as an argument, so a percent sign in it is
    // not read as a format.
    if (action == nullptr || action->type < 1 || action->type > 5)
        return;
    if (action->type == 3)
        chatExecuteFormat("/%s", action->name.c_str());
    else
        chatExecuteFormat("/cast %s", action->name.c_str());
}

void GuiWindowActionBar::askAction(const int& index)
{
    if (!isButtonInRange(index))
        return;
    // Usability is not asked, so the player can also get information about an action that is still
    // disabled.
    const int id = actionIds_[static_cast<std::size_t>(index)];
    if (const PlayerAction* action = id >= 1 ? findActionById(id) : nullptr)
        chatExecuteFormat("/ask %s", action->name.c_str());
}

bool GuiWindowActionBar::assignCarried(const int& index)
{
    // Puts an action picked up in another window onto this button. True means that the click is
    // used up; on false onActionButton goes on to cast what the button holds.
    CVClient::GuiWidgetAction* row = chosenActionRow_;
    if (row == nullptr)
        return false;
    if (row->flash < 1) {
        // The pick-up ran out: released, which clears every bar's pointer.
        row->setAction(nullptr);
        return false;
    }
    // Read before the row is released, since setAction(nullptr) takes the action away from it. The
    // release also comes before the assignment, so the same pick-up cannot be placed twice.
    const PlayerAction* action = row->getAction();
    row->flash = 0;
    row->setAction(nullptr);
    if (action == nullptr)
        return false;
    assignAction(index, action->id);
    return true;
}

bool GuiWindowActionBar::answersPressAt(int x, int y) const
{
    if (!isShown() || !Gui::widgetContains(this, x, y, true))
        return false;
    for (int index = 0; index < buttonCount; ++index) {
        const GuiWidgetButton* button = buttons_[static_cast<std::size_t>(index)];
        // An empty button lets the press through, unless an action is being carried that could be
        // dropped on it.
        if (button != nullptr && button->isVisible() && Gui::widgetContains(button, x, y, true))
            return actionIds_[static_cast<std::size_t>(index)] != 0 || chosenActionRow_ != nullptr;
    }
    if (settingsButton_ != nullptr && settingsButton_->isVisible() && Gui::widgetContains(settingsButton_, x, y, true))
        return true;
    // dragArea_ is relative to the window and is moved to screen coordinates here. A locked bar
    // does not answer on its handle, and neither do the gaps between the buttons.
    const sf::IntRect handle(getX(true) + dragArea_.left, getY(true) + dragArea_.top, dragArea_.width,
                             dragArea_.height);
    return !locked_ && handle.contains(x, y);
}

// --- Looks ------------------------------------------------------------------------------------

std::string GuiWindowActionBar::getKeyLabel(const int& index)
{
    GuiWidgetButton* button = getButton(index);
    if (button == nullptr)
        return "";
    auto* label = button->getStorage()->get<std::string>(2);
    return label != nullptr ? label->value : "";
}

void GuiWindowActionBar::setKeysShown(const bool& value)
{
    keysShown_ = value;
    const std::string prefix = keyboardModePrefix(keyboardMode_);
    // Labels appear while asked for or while the setting shows them permanently, but not for a bar
    // without keyboard input. The last button of a CtrlAlt bar gets "CA0".
    const bool labelled = (value || actionKeyDisplay) && keyboardMode_ >= Normal && keyboardMode_ <= CtrlAltShift;
    for (int index = 0; index < buttonCount; ++index)
        if (GuiWidgetButton* button = getButton(index))
            if (auto* label = button->getStorage()->get<std::string>(2))
                label->value = labelled ? prefix + std::to_string(buttonNumber(index)) : "";
}

void GuiWindowActionBar::setKeysForced(const bool& value)
{
    // While forced, handleHotkey no longer switches the labels with Alt, so they stay until this
    // is called with false.
    keysForced_ = value;
    setKeysShown(value);
    // The blink is stopped before the refresh, which then gives the button its regular look back.
    blinkButton_ = -1;
    updateActionAll();
    updateSkillAll();
}

void GuiWindowActionBar::setHighlight(const bool& value)
{
    highlighted_ = value;
    auto follow = [value](GuiWidget* widget) {
        if (widget == nullptr)
            return;
        GuiFeatureColorizable* colours = widget->getColorizable();
        // Taken off the theme, the widgets keep the hue that draw gives them in each frame; back
        // on it, they return to the theme's colours.
        colours->setForegroundUseTheme(!value);
        colours->setDisabledUseTheme(!value);
    };
    follow(this);
    for (GuiWidgetButton* button : buttons_)
        follow(button);
    follow(settingsButton_);
}

void GuiWindowActionBar::setBlink(const int& index)
{
    // The former button may be in the dark half of its blink, so its look is rebuilt before the
    // index moves on. An index outside 0..9 just stops the blinking.
    if (isButtonInRange(blinkButton_)) {
        updateAction(blinkButton_);
        updateSkill(blinkButton_);
    }
    blinkButton_ = isButtonInRange(index) ? index : -1;
    if (isButtonInRange(blinkButton_)) {
        updateAction(blinkButton_);
        updateSkill(blinkButton_);
    }
}

void GuiWindowActionBar::placeLegacy()
{
    static constexpr int columns[] = {17, 352, 687};
    if (!isLegacyCapable(barIndex_))
        return;
    const sf::Vector2i size = Gui::getSize();
    // The columns are meant for an area 1024 wide in the middle of the screen: at a width of 1920
    // it starts at 448, so bar 1 stands at x 800.
    setPosition((size.x - 1024) / 2 + columns[barIndex_], size.y + GameScreen::panelOffset - 199);
}

// --- Frame phases -----------------------------------------------------------------------------

void GuiWindowActionBar::execute(const float& elapsed)
{
    // Comes before the isRunning check, which stays false while a flag is raised; behind it, the
    // bar would never run again. It also means that hidden or unconnected bars are refreshed. If
    // both flags are raised, the skills flag waits for the next frame.
    if (actionsChanged_) {
        actionsChanged_ = false;
        updateActionAll();
        // Without the skills the buttons would stay disabled until the
        // server happens to send skills again.
        updateSkillAll();
    } else if (skillsChanged_) {
        skillsChanged_ = false;
        updateSkillAll();
    }
    if (!isRunning() || !isEnabled() || !isVisible())
        return;
    GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (legacy_)
        placeLegacy();
    GuiWindowAction::execute(elapsed);
    blinkStep();
    hoverActivation();
}

void GuiWindowActionBar::blinkStep()
{
    // The phase changes at most once every quarter of a second, however high the frame rate is.
    if (!isButtonInRange(blinkButton_) || blinkClock_.elapsedSeconds() < 0.25f)
        return;
    blinkClock_.restart();
    const bool before = blinkPhase_;
    blinkPhase_ = !blinkPhase_;
    GuiWidgetButton* button = getButton(blinkButton_);
    if (button == nullptr)
        return;
    // A filled button blinks by dimming its icon. An empty one has no icon to dim, so its
    // background changes between the theme's colour and a dark grey.
    if (actionIds_[static_cast<std::size_t>(blinkButton_)] >= 1) {
        button->getTexturable()->setOverlay(before ? sf::Color::Transparent : dimmed);
    } else if (before) {
        button->getColorizable()->setBackgroundUseTheme(true);
    } else {
        button->getColorizable()->setBackgroundUseTheme(false);
        button->getColorizable()->setBackground(blinkBackground);
    }
}

void GuiWindowActionBar::hoverActivation()
{
    if (Current::drag != nullptr)
        return;
    // Hovering may take the active state from another bar or from nothing, but not from another
    // kind of window the player is working in.
    if (Current::active != nullptr && Current::active->getType() != GuiType::WindowActionBar)
        return;
    // A held button may belong to a press that began elsewhere, so the active window does not
    // change until it is released.
    if (Gui::isLeftButtonDown() || Gui::isRightButtonDown())
        return;
    // Judged where the pointer was at the last event handled, not where it
    // is now: on a busy machine the pointer may already lie on the bar while
    // the keys typed before it moved there wait for the next frame. Judged
    // by the pointer's place now, the bar took them: a Return that was to
    // open the chat line opened nothing, the line typed after it was lost,
    // and its digits cast the bar's actions.
    const sf::Vector2i mouse = Gui::handledPointer();
    setActive(Gui::widgetContains(this, mouse.x, mouse.y, true));
}

void GuiWindowActionBar::update(const float& elapsed, GuiEvent& event)
{
    if (!isRunning() || event.isHandled() || !isEnabled() || !isVisible())
        return;
    GuiProfiler::count(GuiProfiler::Phase::Update);
    // The hotkey goes first. A key it used does not reach the base class, so it cannot act a
    // second time in a widget.
    handleHotkey(event);
    if (!event.isHandled())
        GuiWindowAction::update(elapsed, event);
}

void GuiWindowActionBar::handleHotkey(GuiEvent& event)
{
    const sf::Event& raw = event.getEvent();
    if (raw.type != sf::Event::KeyPressed && raw.type != sf::Event::KeyReleased)
        return;
    // A slot drawn pressed by its key looks itself again at that key's
    // release, whoever owns the key by then (a key capture opened while the
    // key was down takes the release): else it stays pressed until its key
    // is pressed again.
    const int index = buttonOfKey(raw.key.code);
    if (raw.type == sf::Event::KeyReleased && index >= 0 && keyDown_[static_cast<std::size_t>(index)])
        showKeyUp(index);
    const Gui::KeyOwner owner = Gui::keyOwner(raw.key.code);
    if (owner == Gui::KeyOwner::Typing || !isModeInRange(keyboardMode_))
        return;
    if (!keysForced_) {
        // Alt is read from the keyboard state, so any key event brings the labels up to date, not
        // only one of the Alt key itself.
        const bool alt = GuiKeyboard::modifiers().alt;
        if (!keysShown_ && alt)
            setKeysShown(true);
        else if (keysShown_ && !alt)
            setKeysShown(false);
    }
    // The bar's keys are the game's keys, and a bar the player clicked
    // keeps them: not while the chat line, the split amount, a modal window
    // or another window holds the keys. Taken there, a digit typed into a
    // text box or given to the options' key capture also cast the bar's
    // action behind it. Alt's labels above only show the keys, and show
    // them whoever holds the digits.
    const GuiWidget* holder = Gui::keyHolder();
    // It is enough that some bar holds the keys, not necessarily this one: with bar 1 active, a
    // Ctrl digit still reaches the bar whose mode is Ctrl.
    const bool barHolds = owner == Gui::KeyOwner::Window && holder != nullptr
                          && holder->getType() == GuiType::WindowActionBar;
    if (owner != Gui::KeyOwner::Game && owner != Gui::KeyOwner::Controls && !barHolds)
        return;
    // The modifiers are those of the event itself and must match exactly. If Ctrl is let go before
    // the digit, the release no longer matches a Ctrl bar and nothing is cast.
    if (!keyboardModeMatches(keyboardMode_, raw.key.control, raw.key.alt, raw.key.shift))
        return;
    GuiWidgetButton* button = getButton(index);
    if (button == nullptr || !isUsable(index))
        return;
    // The press only changes the look and the release acts, like a mouse click. It uses the
    // click's own callback, so a carried action can be placed with a key as well.
    if (raw.type == sf::Event::KeyPressed) {
        showKeyDown(index);
    } else {
        showKeyUp(index);
        GuiEvent click;
        onActionButton(button, click);
    }
    event.setHandled(true);
}

void GuiWindowActionBar::showKeyDown(int index)
{
    GuiWidgetButton* button = getButton(index);
    // A highlighted bar is painted in its hue in each draw, which would cover the pressed colour,
    // so the key is not marked as down either.
    if (button == nullptr || highlighted_)
        return;
    keyDown_[static_cast<std::size_t>(index)] = true;
    GuiFeatureColorizable* colours = button->getColorizable();
    colours->setForegroundUseTheme(false);
    colours->setDisabledUseTheme(false);
    colours->setForeground(Gui::theme.pressed);
    colours->setDisabled(Gui::theme.pressed);
}

void GuiWindowActionBar::showKeyUp(int index)
{
    GuiWidgetButton* button = getButton(index);
    if (button == nullptr)
        return;
    // Cleared even on a highlighted bar, in case the highlight began while the key was held; only
    // the colours are then left to the hue.
    keyDown_[static_cast<std::size_t>(index)] = false;
    if (highlighted_)
        return;
    GuiFeatureColorizable* colours = button->getColorizable();
    colours->setForegroundUseTheme(true);
    colours->setDisabledUseTheme(true);
    colours->setForeground(getColorizable()->getForeground());
    colours->setDisabled(getColorizable()->getDisabled());
}

void GuiWindowActionBar::draw(const float& elapsed)
{
    if (!isRunning() || !isVisible())
        return;
    GuiProfiler::count(GuiProfiler::Phase::Draw);
    // The hue has to be set before the base class draws, otherwise the widgets would show the
    // colour of the frame before.
    if (highlighted_) {
        auto paint = [this](GuiWidget* widget) {
            if (widget == nullptr)
                return;
            widget->getColorizable()->setForeground(hueColor_);
            widget->getColorizable()->setDisabled(hueColor_);
        };
        paint(this);
        for (GuiWidgetButton* button : buttons_)
            paint(button);
        paint(settingsButton_);
    }
    GuiWindowAction::draw(elapsed);
    // The handle and the labels below are painted here only with the simple compositor. They
    // follow the base drawing, so that they lie on top of the buttons.
    if (compositor_ != Compositor::Simple)
        return;
    if (!compact_ && !legacy_) {
        SpriteSheet* handle = orientation_ == Horizontal ? handleHorizontal_ : handleVertical_;
        if (handle != nullptr) {
            // A locked bar shows its handle in the disabled colour, as a sign that it cannot be
            // dragged.
            const sf::Color colour = locked_ ? getColorizable()->getDisabled()
                                             : getColorizable()->getCurrent(true, true, false);
            handle->drawTinted(static_cast<float>(getX(true) + dragArea_.left),
                               static_cast<float>(getY(true) + dragArea_.top), 1, colour);
        }
    }
    if (keysShown_ || actionKeyDisplay)
        drawLabels();
}

void GuiWindowActionBar::drawLabels()
{
    const int s = buttonSize();
    // The chosen key colour applies only if key colours are switched on and the bar is not
    // highlighted; in both other cases the labels take the turning hue.
    const sf::Color colour = actionKeyColors && !highlighted_ ? actionKeyColor : hueColor_;
    for (int index = 0; index < buttonCount; ++index) {
        GuiWidgetButton* button = getButton(index);
        const std::string label = getKeyLabel(index);
        if (button == nullptr || label.empty())
            continue;
        const int x = button->getX(true);
        // The label sits in the last ten pixels of the button: at y 100 with a height of 32 the
        // text starts at 122.
        const int y = button->getY(true) + button->getHeight() - 10;
        if (actionKeyBackground)
            Gui::drawRect(x, y, s, 11, sf::Color(0, 0, 0, 160));
        Gui::drawText(label, x, y, colour);
    }
}

// --- Callbacks --------------------------------------------------------------------------------

GuiWindowActionBar* GuiWindowActionBar::fromWidget(GuiWidget* widget)
{
    GuiWidget* window = widget != nullptr ? widget->getWindow() : nullptr;
    // The type is checked before the static cast, which would not notice a wrong window by itself.
    // Callbacks do nothing on the null returned here.
    if (window == nullptr || window->getType() != GuiType::WindowActionBar)
        return nullptr;
    return static_cast<GuiWindowActionBar*>(window);
}

void GuiWindowActionBar::onActionButton(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionBar* window = fromWidget(button);
    if (window == nullptr)
        return;
    // The clicked button gives up the focus, so that it does not keep the keyboard after the
    // click.
    button->setFocus(false);
    const int index = storedIndex(button);
    if (!window->assignCarried(index))
        window->castAction(index);
}

void GuiWindowActionBar::onActionButtonRight(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionBar* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    const int index = storedIndex(button);
    // Shift clears the button through assignAction, so the player gets the chat line and the
    // server the change. Clearing an empty button does nothing.
    if (GuiKeyboard::modifiers().shift)
        window->assignAction(index, 0);
    else
        window->askAction(index);
}

void GuiWindowActionBar::onSettingsButton(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionBar* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    if (GuiWindowActionSettings* settings = settingsWindow())
        settings->openSettings(window->barIndex_);
}

void GuiWindowActionBar::onConnectionLost(GuiWidget* widget)
{
    // Empties the ids locally and sends nothing, so the assignments kept by the server are not
    // cleared by a lost connection.
    if (widget != nullptr && widget->getType() == GuiType::WindowActionBar)
        static_cast<GuiWindowActionBar*>(widget)->reset();
}

// --- Painters ---------------------------------------------------------------------------------

void GuiWindowActionBar::paintDragAreaHorizontal(sf::RenderTarget& target)
{
    // Six columns of eight dots inside a frame of 15 by 18 pixels. Rows 8 and 9 touch, which keeps
    // the pattern symmetric between the top and the bottom edge.
    std::vector<std::array<float, 2>> dots;
    for (float x = 2; x <= 12; x += 2)
        for (float y : {2.0f, 4.0f, 6.0f, 8.0f, 9.0f, 11.0f, 13.0f, 15.0f})
            dots.push_back({x, y});
    paintLines(target,
               {{0.5f, 0.5f, 15.5f, 0.5f},
                {0.5f, 1.5f, 0.5f, 17.5f},
                {14.5f, 1.5f, 14.5f, 17.5f},
                {0.5f, 17.5f, 15.5f, 17.5f}},
               dots);
}

void GuiWindowActionBar::paintDragAreaVertical(sf::RenderTarget& target)
{
    // The same pattern with x and y exchanged, framed at 18 by 15. A change to one painter needs
    // the same change in the other, and in the drag area's size.
    std::vector<std::array<float, 2>> dots;
    for (float y = 2; y <= 12; y += 2)
        for (float x : {2.0f, 4.0f, 6.0f, 8.0f, 9.0f, 11.0f, 13.0f, 15.0f})
            dots.push_back({x, y});
    paintLines(target,
               {{0.5f, 0.5f, 18.5f, 0.5f},
                {0.5f, 1.5f, 0.5f, 14.5f},
                {17.5f, 1.5f, 17.5f, 14.5f},
                {0.5f, 14.5f, 18.5f, 14.5f}},
               dots);
}

void GuiWindowActionBar::paintButtonSettings(sf::RenderTarget& target)
{
    // Lines make up the long strokes of the icon and dots its single pixels, all within the 13 by
    // 13 of the settings button.
    paintLines(target,
               {{7.5f, 4.5f, 12.5f, 4.5f},
                {6.5f, 5.5f, 11.5f, 5.5f},
                {5.5f, 6.5f, 8.5f, 6.5f},
                {2.5f, 7.5f, 7.5f, 7.5f},
                {1.5f, 8.5f, 6.5f, 8.5f}},
               {{8, 1}, {9, 1}, {7, 2}, {8, 2}, {7, 3}, {8, 3}, {11, 3}, {1, 9}, {4, 9}, {5, 9}, {4, 10}, {5, 10},
                {3, 11}, {4, 11}});
}

void GuiWindowActionBar::installPainters()
{
    const auto painter = [](void (*paint)(sf::RenderTarget&)) {
        // Wraps a plain paint function for the loader. Without a render texture nothing is
        // painted, and display() is needed after drawing, because SFML updates the texture's
        // contents only then.
        return [paint](AssetImageRender* image) {
            if (sf::RenderTexture* texture = image != nullptr ? image->getRenderTexture() : nullptr) {
                paint(*texture);
                texture->display();
            }
        };
    };
    // The names must be the same as those build looks up, or the bar gets an image without a
    // painter.
    AssetLoader::setPainter("render_GuiWindowActionBarButtonSettings", painter(&paintButtonSettings));
    AssetLoader::setPainter("render_GuiWindowActionBarDragAreaHorizontal", painter(&paintDragAreaHorizontal));
    AssetLoader::setPainter("render_GuiWindowActionBarDragAreaVertical", painter(&paintDragAreaVertical));
}

} // namespace CVAClient
