/*
 * Turns keys, mouse state and the chat line into commands, target requests and drawing. Shift with
 * a letter becomes a text for chatExecute, while target keys end in targetShip, which writes the
 * shared selection and then calls out_target. show_planets converts map positions to screen
 * positions and passes them to draw_planet, which also handles the click, so planets are selected
 * while they are being drawn. A further quick click on the selected planet leads to
 * show_planet_options, which fills the bottom panel's option lines. Selecting a ship ends the
 * planet and pile selections, and clicking a planet ends the ship request.
 */
#include "client/world/starnet_input.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/config/key_bindings.h"
#include "client/config/settings_schema.h"
#include "client/world/game_core.h"
#include "client/environment.h"
#include "client/world/game_entry.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_lists.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/net/msgsin_texts.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_requests.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

void traceInput(const char* name)
{
    if (WorldTrace::call)
        WorldTrace::call(name);
}

// --- Keys ------------------------------------------------------------------------------

struct LetterCommand {
    sf::Keyboard::Key key;
    const char* command;
};

// Searched from the front, first match wins. L and M are missing because shift_key_command handles
// them before it reaches this table, so entries for them would have no effect.
const LetterCommand letterCommands[] = {
    {sf::Keyboard::B, "/BREAK"},     {sf::Keyboard::C, "/CAST CLOAK"},  {sf::Keyboard::E, "/EXAMINE"},
    {sf::Keyboard::F, "/FOLLOW"},    {sf::Keyboard::G, "/GUARD"},       {sf::Keyboard::H, "/HEAL"},
    {sf::Keyboard::I, "/INVENTORY"}, {sf::Keyboard::J, "/STAY"},        {sf::Keyboard::K, "/KILL"},
    {sf::Keyboard::N, "/NEXT"},      {sf::Keyboard::O, "/REST"},        {sf::Keyboard::P, "/POWERALL"},
    {sf::Keyboard::Q, "/QUIT"},      {sf::Keyboard::R, "/CAST REPAIR"}, {sf::Keyboard::T, "/ATTACK"},
};

// A hook, when set, answers in place of the real launcher state.
bool launcherRunning()
{
    return InputHooks::launcherRunning ? InputHooks::launcherRunning() : CVAClient::Launcher::isRunning();
}

// Shift+L: an open locker closes and ends the locker exchange; otherwise the
// server is asked for the locker's current page.
void lockerKey()
{
    auto* locker = find_widget<CVClient::GuiWindow>("locker_window");
    if (locker != nullptr && locker->manager != nullptr && locker->manager->isOpen(locker->windowId)) {
        locker->manager->close(locker->windowId);
        item_exchange_mode = 0;
        return;
    }
    out_request_locker_page(locker_page);
}

// Shift+M: a key that just closed the galaxy map runs nothing more.
void mapKey()
{
    if (mapKeyConsumed != 0) {
        // Cleared as it is used, so one press is swallowed and the next Shift+M runs the command
        // again.
        mapKeyConsumed = 0;
        return;
    }
    chatExecute("/MAP");
}

// The key bound to the action, when it is bound to one; an unbound action
// matches no key.
bool boundTo(std::int32_t key, const std::string& action)
{
    const std::int32_t bound = CVAClient::Configurator::actionKeyByName(action, false);
    // The noKey test comes first so that a key code equal to noKey cannot match every unbound
    // action.
    return bound != CVAClient::Configurator::noKey && bound == key;
}

// The requested and the current target become the ship; the pile, planet
// and bottom-panel page selections end.
void targetShip(std::int32_t id)
{
    // The local selection changes at once, before out_target is called, so code that reads these
    // values does not wait for an answer.
    requested_target_id = id;
    target_id = id;
    hovered_pile = nullptr;
    selected_planet = nullptr;
    bottom_panel_page = 0;
    out_target(id, 0);
}

// --- Welcome ------------------------------------------------------------------------------

constexpr std::uint64_t welcomeDelayMs = 3001;

// Printed in this order when the helpTips setting is off; with it on, the greeting is printed
// instead.
const char* const warningLines[] = {
    "#12#WARNING:",
    "#12#1. Some players will actively seek your password. Never give anyone your password and Never use the same "
    "password in any other forum or product.",
    "#12#2. If someone suggests you download a seperate program to help you play better, it might enable them to "
    "steal your account information.",
    "#12#3. Trading or buying accounts is also a common method to steal your account information.",
    "#12#4. You, the player, are responsible for your own account security.",
};

// --- Planets -------------------------------------------------------------------------------

constexpr std::int32_t planetMargin = 128;
constexpr std::int32_t bracketLength = 10;
constexpr std::int32_t selectionDarkening = 60;

// A frame turned by angle degrees about its centre; (x, y) is the unturned
// frame's top-left corner.
void rotatedAboutCentre(SpriteSheet* sheet, std::int32_t x, std::int32_t y, std::int32_t frame, float angle,
                        const sf::Color& tint)
{
    if (sheet == nullptr)
        return;
    // Canvas::rotated is given the centre, so half a frame is added to the corner. With a frame
    // size of 128, a corner at 100, 40 gives the centre 164, 104.
    const std::int32_t half = sheet->frameSize / 2;
    Canvas::rotated(sheet, x + half, y + half, frame, angle, tint);
}

struct QuadrantFrame {
    std::int32_t qx;
    std::int32_t qy;
    std::int32_t frame;
};

// The large station's picture by the galaxy quadrant it stands in.
constexpr QuadrantFrame largeStationFrames[] = {{18, 1, 6}, {24, 11, 5}, {16, 26, 4}, {16, 15, 2}, {10, 5, 3}};

// Shifting by 8 divides the position by 256, the width of a quadrant. A station at x 4700, y 300
// is in quadrant 18, 1 and gets frame 6; a quadrant that is not in the table gets frame 1.
std::int32_t largeStationFrame(const Planet& planet)
{
    const std::int32_t qx = planet.x >> 8;
    const std::int32_t qy = planet.y >> 8;
    for (const QuadrantFrame& entry : largeStationFrames) {
        if (entry.qx == qx && entry.qy == qy)
            return entry.frame;
    }
    return 1;
}

// The kind picks the sheet and the frame. Kinds of 0 or below match no branch and draw nothing.
void drawPlanetImage(const Planet& planet, std::int32_t sx, std::int32_t sy,
                     const sf::Color& tint)
{
    const std::int32_t kind = planet.kind;
    if (kind == 1) {
        // The remainder spreads the colours over three frames: colour 7 gives 7 % 3 + 4 = 5.
        Canvas::tinted(graphic_planet, sx, sy, planet.colour % 3 + 4, tint);
    } else if (kind >= 3 && kind <= 8) {
        // Kinds 3 to 8 map to frames 6 to 11.
        Canvas::tinted(graphic_planet, sx, sy, kind + 3, tint);
    } else if (kind == 9) {
        Canvas::tinted(graphic_starbase, sx, sy, largeStationFrame(planet), tint);
    } else if (kind == 2) {
        // One angle per layer. The layers are painted in the order of frames 1, 2, 3, so each
        // later one lies over those before it.
        const float angles[] = {starbaseAngle, RequestCounters::rotationB, RequestCounters::rotationC};
        for (int layer = 0; layer < 3; ++layer)
            rotatedAboutCentre(graphic_sun, sx, sy, layer + 1, angles[layer], tint);
    } else if (kind >= 10) {
        Canvas::tinted(graphic_asteroid, sx, sy, kind - 9, tint);
    }
}

// A click on the planet's image: the ship target ends and the planet is
// selected, or on the selected planet a quick second click opens its options.
void clickPlanet(Planet* planet)
{
    // Uses up the click. draw_planet tests this value for every planet in the pass, so without the
    // reset, overlapping planets would all react; as it is, the first one in the list takes the
    // click.
    Hud::leftClick = 0;
    if (target_id != 0)
        out_target(0, 0);
    requested_target_id = 0;
    bottom_panel_page = 0;
    hovered_pile = nullptr;
    if (selected_planet == planet) {
        // Tested before the counter is raised below, so a click cannot count as its own second
        // click.
        if (PlayerInput::doubleClickCounter > 0)
            show_planet_options(planet);
    } else {
        selected_planet = planet;
    }
    // Opens the time window for a second click, shorter at higher speed settings: 0 adds 16, 1
    // adds 8, 2 adds 4 and 3 adds 2. The clamp also keeps the shift count valid.
    PlayerInput::doubleClickCounter += 16 >> std::clamp(GameScreen::systemSpeed, 0, 3);
    if (selected_planet != nullptr)
        out_target(selected_planet->id, 2);
}

// Draws two short lines inward from each corner of the square. The caller passes the same corner
// and size that it uses for the mouse test, so the brackets frame the clickable area.
void drawBrackets(std::int32_t sx, std::int32_t sy, std::int32_t size)
{
    const sf::Color colour = darkened(sf::Color(50, 220, 50), selectionDarkening);
    const std::int32_t right = sx + size;
    const std::int32_t bottom = sy + size;
    const std::int32_t n = bracketLength;
    Canvas::line(sx, sy, sx + n, sy, colour);
    Canvas::line(sx, sy, sx, sy + n, colour);
    Canvas::line(right, sy, right - n, sy, colour);
    Canvas::line(right, sy, right, sy + n, colour);
    Canvas::line(sx, bottom, sx + n, bottom, colour);
    Canvas::line(sx, bottom, sx, bottom - n, colour);
    Canvas::line(right, bottom, right - n, bottom, colour);
    Canvas::line(right, bottom, right, bottom - n, colour);
}

// --- Option menu -----------------------------------------------------------------------------

// Writes the option lines one after another from line 1.
class OptionWriter {
public:
    explicit OptionWriter(std::array<std::array<char, optionLineSize>, optionLineCount>& lines) : lines_(lines) {}
    // The text goes through "%s", so a percent sign in it is not read as a format.
    void add(const char* text) { addFormatted("%s", text); }
    void addSellTo(const std::string& name) { addFormatted("Sell to %s", name.c_str()); }

private:
    void addFormatted(const char* fmt, const char* argument)
    {
        // Options beyond the last line are dropped silently.
        if (next_ >= optionLineCount)
            return;
        // The line size includes the closing zero, which leaves 32 characters. After "Sell to " a
        // name keeps at most 24 of them.
        format_into(lines_[next_].data(), optionLineSize, fmt, argument);
        ++next_;
    }

    std::array<std::array<char, optionLineSize>, optionLineCount>& lines_;
    std::size_t next_ = 1;
};

// The order of the tests matters: kind 7 also lies in the range 4 to 9 and must be caught before
// it, or it would get the buy and sell lines. Kind 2 matches no branch and gets only the closing
// line.
void writePlanetOptions(const Planet& planet, OptionWriter& options)
{
    const std::int32_t kind = planet.kind;
    if (kind == 1) {
        options.add("Planetary Survey ");
        options.add("Gather Planetology ");
        // Trading is offered only where the population is at least 1.
        if (planet.life_population >= 1) {
            options.add("Buy Items");
            options.add("Sell Items");
        }
    } else if (kind == 3) {
        options.add("Storage Depot");
        options.add("Armory");
        options.add("Shipyard");
        options.add("Paint Shop");
        options.addSellTo(planet.display_name);
    } else if (kind == 7) {
        options.add("Paint Shop");
        options.addSellTo(planet.display_name);
    } else if (kind >= 4 && kind <= 9) {
        options.add("Buy Items");
        options.add("Sell Items");
    }
    // Kinds from 10 up have no other option, and this line replaces the cancel line for them.
    options.add(kind < 10 ? "Cancel " : "Mine Asteroid ");
}

// --- Chat input line ------------------------------------------------------------------------------

constexpr std::int32_t inputShownBytes = 60;
constexpr std::int32_t wizardState = 0x80;
constexpr std::int32_t inputCursorLitPhases = 14;
const sf::Color inputTextColour(100, 245, 100);

// The modes use three heights. With a view bottom of 600, modes 1 and 5 give 566, modes 2 and 4
// give 551, and the others give 536.
std::int32_t inputBaseline(std::int32_t mode, std::int32_t viewBottom)
{
    std::int32_t y = viewBottom - (mode == 1 || mode == 5 ? 45 : 75);
    if (mode == 2 || mode == 4)
        y += 15;
    return y + 11;
}

// The unsigned code is at most 255, so it stays inside the 291 entries of glyph_width; a signed
// char above 127 would index before the table.
std::int32_t glyphAdvance(unsigned char code) { return code < 32 ? 0 : glyph_width[code]; }

} // namespace

// --- Keys ----------------------------------------------------------------------------------

void shift_key_command(std::int32_t key)
{
    // The caller may pass any key; the Shift state is checked here.
    if (launcherRunning() || CVAClient::isStartupRouteRunning() || !PlayerInput::shiftHeld)
        return;
    if (key == sf::Keyboard::L) {
        lockerKey();
        return;
    }
    if (key == sf::Keyboard::M) {
        mapKey();
        return;
    }
    for (const LetterCommand& entry : letterCommands) {
        if (entry.key == key) {
            chatExecute(entry.command);
            return;
        }
    }
}

// Returns 1 when the key was bound to a target action and has been acted on, 0 when it is free for
// other uses.
std::int32_t target_key(std::int32_t key, bool shiftHeld)
{
    // SFML gives this code to keys it cannot identify; leaving here keeps them from matching a
    // binding.
    if (key == sf::Keyboard::Unknown)
        return 0;
    if (!shiftHeld && boundTo(key, "SelectMe")) {
        targetShip(ships[playerSlot].gid);
        return 1;
    }
    // Shift moves the range from members 1 to 10 up to 11 to 20. The bindings of the upper ten
    // hold the plain key, because Shift is known only from the flag.
    const std::int32_t first = shiftHeld ? 11 : 1;
    for (std::int32_t member = first; member < first + 10; ++member) {
        if (boundTo(key, "Select_group_member_" + std::to_string(member))) {
            select_group_member(member);
            return 1;
        }
    }
    return 0;
}

// n counts from 1, so member 3 is read from slot 2. Without a group, with n out of range or with
// an empty slot, the player's own ship is targeted instead.
void select_group_member(std::int32_t n)
{
    std::int32_t id = ships[playerSlot].gid;
    if (group_flag >= 1 && n >= 1 && n <= static_cast<std::int32_t>(groupSize)) {
        const std::int32_t member = group_member_id[static_cast<std::size_t>(n - 1)];
        if (member >= 1)
            id = member;
    }
    targetShip(id);
}

// --- Welcome ------------------------------------------------------------------------------

void show_welcome_texts()
{
    traceInput("show_welcome_texts");
    if (welcome_shown != 0 || game_entry_time == 0)
        return;
    const std::uint64_t now = tick_clock_ms();
    // The first test protects the unsigned subtraction: if the clock were behind the entry time,
    // the difference would wrap to a huge number and pass the delay. After an entry at 10000 the
    // texts appear from 13001 on.
    if (now < game_entry_time || now - game_entry_time < welcomeDelayMs)
        return;
    welcome_shown = 1;
    if (CVAClient::Settings::gameplay::helpTips.get()) {
        char welcome[64];
        format_into(welcome, sizeof welcome, "#12#Welcome to %s", "Corvessa");
        print_coded_text(welcome);
        print_coded_text("#12#To chat, press return, then use the /s or shout command.");
        print_coded_text("#12#Example: /s Hello Everyone!");
    } else {
        for (const char* line : warningLines)
            print_coded_text(line);
    }
    refill_action_list();
}

// --- Planets ----------------------------------------------------------------------------------

void show_planets()
{
    traceInput("show_planets");
    const Ship& player = ships[playerSlot];
    // The offset from map to screen pixels, computed once for all planets. With the player at
    // pixel 3200 and screen x 400 it is -2768, so a planet at x 101 lands at 3232 - 2768 = 464.
    // The 64-bit type keeps the multiplication by 32 from overflowing.
    const auto originX = static_cast<std::int64_t>(GameScreen::playerScreenX) - static_cast<std::int64_t>(player.px) + 32;
    const auto originY = static_cast<std::int64_t>(GameScreen::playerScreenY) - static_cast<std::int64_t>(player.py) + 32;
    const std::int64_t limitX = static_cast<std::int64_t>(GameScreen::screenWidth) + planetMargin;
    const std::int64_t limitY = static_cast<std::int64_t>(GameScreen::playerAreaHeight) + planetMargin;
    for (Planet* planet = planets; planet != nullptr; planet = planet->next) {
        if (planet->visible != 1 || planet->kind <= 0)
            continue;
        const std::int64_t sx = 32 * static_cast<std::int64_t>(planet->x) + originX;
        const std::int64_t sy = 32 * static_cast<std::int64_t>(planet->y) + originY;
        // Far off the view: draw_planet would draw nothing either.
        if (sx < -planetMargin || sy < -planetMargin || sx > limitX || sy > limitY)
            continue;
        draw_planet(planet, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
    }
}

void draw_planet(Planet* planet, std::int32_t sx, std::int32_t sy)
{
    if (planet == nullptr || sx < -planetMargin || sy < -planetMargin ||
        sx > GameScreen::screenWidth + planetMargin || sy > GameScreen::playerAreaHeight + planetMargin)
        return;
    const std::int32_t kind = planet->kind;
    const bool centred = kind == 9 || kind == 2;
    if (centred) {
        // Moved only after the bounds test, which therefore applies to the position the caller
        // passed. A kind 9 planet at 300, 200 covers the square from 236, 136 with a side of 256.
        sx -= 64;
        sy -= 64;
    }
    const std::int32_t size = kind == 9 ? 256 : 128;
    sf::Color tint = sf::Color::White;
    // Kind 2 and planets with colour 0 keep the white tint.
    if ((kind == 1 || kind > 2) && planet->colour > 0)
        tint = paletteColor(planet->colour);
    drawPlanetImage(*planet, sx, sy, tint);

    const std::int64_t mx = GameScreen::mouseX;
    const std::int64_t my = GameScreen::mouseY;
    if (mx >= sx && mx < static_cast<std::int64_t>(sx) + size && my >= sy && my < static_cast<std::int64_t>(sy) + size) {
        // Kinds 2 and 9 show their name under the mouse but leave the click unused.
        if (!centred && Hud::leftClick == 1)
            clickPlanet(planet);
        Canvas::textCentered(sx + (centred ? 120 : 58), sy - 10, sf::Color::White, false, planet->display_name);
    }
    // Comes after the click handling, so a planet selected by this click gets its brackets in the
    // same pass.
    if (selected_planet == planet)
        drawBrackets(sx, sy, size);
}

void show_planet_options(Planet* planet)
{
    if (planet == nullptr || dialogMode > 0)
        return;
    options_menu = 1;
    // toggle would close a panel that is already open, so it is called only on a hidden one.
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"); panel != nullptr && !panel->visible)
        panel->toggle();

    // Starts zeroed and is copied whole, so lines the new menu does not use wipe out those of the
    // previous menu.
    std::array<std::array<char, optionLineSize>, optionLineCount> lines{};
    OptionWriter writer(lines);
    writePlanetOptions(*planet, writer);
    for (std::size_t index = 0; index < optionLineCount; ++index) {
        // The buffers are null until start-up allocates them; the string copies are updated either
        // way.
        if (option_lines[index] != nullptr)
            std::memcpy(option_lines[index], lines[index].data(), optionLineSize);
        option_texts[index] = lines[index].data();
    }
}

// --- Mouse steering ----------------------------------------------------------------------------

void steer_on_mouse_button()
{
    traceInput("steer_on_mouse_button");
    const std::int32_t mx = GameScreen::mouseX;
    const std::int32_t my = GameScreen::mouseY;
    const bool inView = mx > 0 && mx < GameScreen::screenWidth && my > 0 && my < GameScreen::playerAreaHeight;
    const bool alive = (ships[playerSlot].state & shipStateDestroyed) == 0;
    const auto steer = [] {
        if (InputHooks::steerToMouse)
            InputHooks::steerToMouse();
        else
            steer_to_mouse();
    };
    if (mouse_hold_counter > 1 && PlayerInput::shipHover == 0) {
        if (inView && alive)
            steer();
        // Reset even when the mouse is outside the view or the ship is destroyed, so the hold does
        // not cause steering later. While a ship is hovered, neither branch runs and the counter
        // is kept.
        mouse_hold_counter = 0;
    } else if (Hud::mouseState.rightHeld != 0 && PlayerInput::shipHover == 0 && inView && alive) {
        steer();
        PlayerInput::pendingClick = 0;
    }
}

// --- Chat input line ------------------------------------------------------------------------------

void show_input()
{
    traceInput("show_input");
    set_current_function("show_input");
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    const std::int32_t mode = input.inputState;
    if (mode == 0)
        return;
    const std::int32_t baseline = inputBaseline(mode, GameScreen::playerAreaHeight);
    // The mode and baseline were taken before this call, so this pass keeps the layout of mode 4
    // or 5 whatever the clearing changes.
    if (mode == 4 || mode == 5)
        chatInputClear();

    std::int32_t x = 0; // the game view's left edge
    if ((ships[playerSlot].state & wizardState) != 0) {
        Canvas::text(x + 40, baseline, inputTextColour, false, "#");
        x += 38;
    } else {
        x += 29;
    }
    x += 12;

    // A paste that filled the line leaves the cursor after its 200th byte.
    const std::int32_t cursor = std::clamp(input.cursor, 0, CVAClient::chatLineSize);
    // Shows a window of 60 bytes that follows the cursor: cursor 10 shows bytes 0 to 59, cursor 75
    // shows bytes 15 to 74.
    const std::int32_t first = cursor < inputShownBytes ? 0 : cursor - inputShownBytes;
    const std::int32_t end = cursor < inputShownBytes ? inputShownBytes : cursor;
    std::int32_t cursorX = x;
    for (std::int32_t index = first; index < end; ++index) {
        if (index == cursor)
            cursorX = x;
        const auto code = static_cast<unsigned char>(input.line[static_cast<std::size_t>(index)]);
        // Codes below 32, including the zero bytes after a short text, are not drawn and do not
        // advance x.
        if (code >= 32)
            Canvas::text(x, baseline, inputTextColour, false, std::string(1, static_cast<char>(code)));
        x += glyphAdvance(code);
    }
    // From 60 on, the cursor equals the window's end, which the loop never reaches, so its place
    // is the x after the last glyph.
    if (cursor == end)
        cursorX = x;
    if (gameTick().phase <= inputCursorLitPhases)
        Canvas::text(cursorX, baseline, inputTextColour, false, "_");
}
