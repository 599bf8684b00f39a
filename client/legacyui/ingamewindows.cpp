#include "client/legacyui/ingamewindows.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_info.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/shared_controls.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "trellum/text.h"
#include "trellum/time.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

using Canvas::Tile;

// --- Frames ------------------------------------------------------------------------------

constexpr int tileSize = 32;

// The message dialog's frame: tile rows T .. B and columns L .. R of
// "graphic_frame_big", the inner rows and columns from the second tile on,
// each range with its end.
std::vector<Tile> messageFrameTiles(int left, int top, int right, int bottom)
{
    std::vector<Tile> tiles;
    const sf::Color white = sf::Color::White;
    for (int row = top + tileSize; row <= bottom; row += tileSize)
        for (int column = left + tileSize; column <= right; column += tileSize)
            tiles.push_back({column, row, 12, white});
    for (int row = top + tileSize; row <= bottom; row += tileSize) {
        tiles.push_back({left, row, 10, white});
        tiles.push_back({right, row, 11, white});
    }
    for (int column = left + tileSize; column <= right; column += tileSize) {
        tiles.push_back({column, top, 8, white});
        tiles.push_back({column, bottom, 9, white});
    }
    tiles.push_back({left, top, 4, white});
    tiles.push_back({right, top, 5, white});
    tiles.push_back({left, bottom, 6, white});
    tiles.push_back({right, bottom, 7, white});
    return tiles;
}

void drawWindowStyle(int style, int left, int top, int width, int height)
{
    std::vector<Tile> tiles;
    for (const CVClient::FrameTile& tile : CVClient::windowFrameTiles(style, left, top, width, height))
        tiles.push_back({tile.x, tile.y, tile.frame, sf::Color::White});
    Canvas::tiles(graphic_frame_big, tiles);
}

// --- Galaxy map --------------------------------------------------------------------------

// The map's own darkening: c - d when that lies strictly between 0 and 255,
// else 0.
std::uint8_t darkenChannel(std::uint8_t channel, int amount)
{
    const int value = channel - amount;
    return static_cast<std::uint8_t>(value > 0 && value < 255 ? value : 0);
}

sf::Color mapShade(int paletteIndex, int amount)
{
    const sf::Color base = textPalette[paletteIndex];
    return sf::Color(darkenChannel(base.r, amount), darkenChannel(base.g, amount), darkenChannel(base.b, amount), 100);
}

// The fill of a sector by its value; none for other values.
std::optional<sf::Color> sectorColour(int value)
{
    switch (value) {
    case 1: return mapShade(22, 16);
    case 3: return mapShade(22, 28);
    case 2: return mapShade(5, 14);
    case 4: return mapShade(20, 14);
    default: return std::nullopt;
    }
}

int mapX(int left, int worldX) { return left + 6 + static_cast<int>(static_cast<float>(worldX) / 25.5f); }
int mapY(int top, int worldY) { return top + 18 + worldY / 51; }

bool quitQuestion(const std::string& text) { return text.find("QUIT") != std::string::npos; }

// Cut to what a 33-byte cell holds.
std::string cellText(const std::string& text) { return text.substr(0, infoCellSize - 1); }

// --- Psions ------------------------------------------------------------------------------

PsionDescription* findOrCreatePsion(const std::string& key)
{
    std::unique_ptr<PsionDescription>& record = psionDescriptions[key];
    if (!record) {
        record.reset(new (std::nothrow) PsionDescription);
        if (!record) {
            psionDescriptions.erase(key);
            CVAClient::fatalError("Failed to create new psion description!", "ingamewindows", false);
            return nullptr;
        }
        record->name = key;
        record->randomValue = game_draw15() % 20 + 7;
    }
    return record.get();
}

// --- Icons -------------------------------------------------------------------------------

constexpr int iconSheetCount = 9;

SpriteSheet* iconSheet(int number)
{
    // The nine icon sheets stay empty; the two pointers (10, 11) are never set.
    static SpriteSheet sheets[iconSheetCount];
    return number >= 1 && number <= iconSheetCount ? &sheets[number - 1] : nullptr;
}

void drawIcon(int x, int y, int icon, int size)
{
    const IconFrame where = iconFrameFor(icon);
    if (where.sheet != 0)
        Canvas::sized(iconSheet(where.sheet), x, y, size, size, where.frame);
}

bool iconButton(int which, int x, int y)
{
    const int mouseX = GameScreen::mouseX;
    const int mouseY = GameScreen::mouseY;
    const int base = 42 + 3 * which;
    const bool inside = x <= mouseX && mouseX < x + 15 && y <= mouseY && mouseY < y + 15;
    int frame = base;
    bool pressed = false;
    std::int32_t& pending = iconButtonPending[static_cast<std::size_t>(which)];
    if (pending > 0) {
        pending = 0;
        frame = base + 1;
        pressed = true;
    } else if (inside) {
        frame = Hud::leftHeld != 0 ? base + 2 : base + 1;
        pressed = Hud::leftClick != 0;
    }
    Canvas::frame(graphic_frame_small, x, y, frame);
    return pressed;
}

std::int64_t percentOf64(std::int32_t a, std::int32_t b)
{
    return a > 99999 ? static_cast<std::int64_t>(b) * (a / 100) : static_cast<std::int64_t>(a) * b / 100;
}

std::int32_t toInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// --- Dialogs -----------------------------------------------------------------------------

int dialogCenterX() { return GameScreen::screenWidth / 2; }
int dialogCenterY() { return GameScreen::playerAreaHeight / 2; }

void drawMessageDialog()
{
    if (dialogMode != 1)
        return;
    HudPointer::restoreParked();
    const std::string text(messageDialogText, strnlen(messageDialogText, messageDialogTextSize));
    const int n = static_cast<int>(text.size());
    const int half = (std::max(n, 20) / 2) * 9;
    const int cx = dialogCenterX();
    const int cy = dialogCenterY();
    const int left = cx - half;
    const int right = cx + half + 32;
    const int top = cy + 12;
    const int bottom = cy + 52;
    Canvas::tiles(graphic_frame_big, messageFrameTiles(left, top, right, bottom));
    Canvas::textCentered(cx + 32, top + 20, colorBlack, false, text);

    const bool quit = quitQuestion(text);
    bool ok = false;
    bool cancel = false;
    if (quit) {
        ok = text_button(cx - 26, bottom + 4, "OK", true) != 0;
        cancel = text_button(cx + 22, bottom + 4, "CANCEL", true) != 0;
    } else {
        ok = text_button(cx + 2, bottom + 4, "OK", true) != 0;
    }
    if (ok) {
        dialogMode = 0;
        if (quit && closeGame)
            closeGame("User quit game.");
    }
    if (cancel)
        dialogMode = 0;
    HudPointer::clearLive();
}

void drawGalaxyMap()
{
    if (dialogMode != 24)
        return;
    if (notice_flag == 0)
        HudPointer::restoreParked();
    const int cx = dialogCenterX();
    const int cy = dialogCenterY();
    const int left = cx - 134;
    const int top = cy - 64;
    const int right = cx + 166;
    const int bottom = cy + 104;
    const int mx = GameScreen::mouseX;
    const int my = GameScreen::mouseY;

    drawWindowStyle(3, left, top, right - left + 32, bottom - top + 32);
    Canvas::textCentered((left + right) / 2 + 16, top + 6, colorWhite, false, "Galaxy Map");
    if (text_button((left + right) / 2 - 14, bottom + 12, " OK ", true) != 0)
        dialogMode = 0;

    for (int k = 0; k <= 32; ++k) {
        const sf::Color colour = mapShade(10, k % 4 == 0 ? 6 : 16);
        Canvas::line(left + 6, top + 18 + 5 * k, right + 25, top + 18 + 5 * k, colour);
        Canvas::line(left + 6 + 10 * k, top + 18, left + 6 + 10 * k, bottom + 9, colour);
    }

    std::string pointedSector;
    int pointedX = 0;
    int pointedY = 0;
    for (int r = 0; r < static_cast<int>(quadrantCount); ++r) {
        for (int c = 0; c < static_cast<int>(quadrantCount); ++c) {
            const int x0 = left + 6 + 10 * c;
            const int y0 = top + 18 + 5 * r;
            if (x0 <= mx && mx <= x0 + 9 && y0 <= my && my <= y0 + 4) {
                pointedSector = std::to_string(c) + "," + std::to_string(r);
                pointedX = left + 10 + 10 * c;
                pointedY = top + 19 + 5 * r - 21;
            }
            if (const auto colour = sectorColour(quadrant_category[c][r]))
                Canvas::rect(x0, y0, 10, 5, *colour, true);
        }
    }
    if (!pointedSector.empty())
        Canvas::textCentered(pointedX, pointedY, colorWhite, false, pointedSector);

    for (const Planet* planet = planets; planet; planet = planet->next) {
        if (planet->id <= 0)
            continue;
        const int x = mapX(left, planet->x);
        const int y = mapY(top, planet->y);
        switch (planet->kind) {
        case 9: Canvas::tinted(graphic_text, x - 4, y - 4, 126, colorWhite); break;
        case 1: Canvas::tinted(graphic_text, x, y, 106, paletteColor(planet->colour)); break;
        case 2: Canvas::tinted(graphic_text, x - 3, y - 3, 105, colorGold); break;
        default: Canvas::tinted(graphic_text, x - 2, y - 2, 109, colorWhite); break;
        }
    }
    for (const Planet* planet = planets; planet; planet = planet->next) {
        if (planet->id <= 0 || planet->kind != 2)
            continue;
        const int x = mapX(left, planet->x);
        const int y = mapY(top, planet->y);
        if (std::abs(x - mx) <= 4 && std::abs(y - my) <= 4)
            Canvas::textCentered(x - 1, y - top < 38 ? y + 6 : y - 12, colorWhite, false, planet->name);
    }

    if (blinkPhase % 2 == 0) {
        const Ship& player = ships[playerSlot];
        Canvas::point(mapX(left, player.x), mapY(top, player.y), colorWhite);
        if (navigation_x > 0 && navigation_y > 0)
            Canvas::point(mapX(left, navigation_x), mapY(top, navigation_y), colorGreen);
    }

    const bool insideBox = left <= mx && mx < right + 32 && top <= my && my < bottom + 32;
    const bool insideView = 0 < mx && mx < GameScreen::screenWidth && 0 < my && my < GameScreen::playerAreaHeight;
    if (Hud::leftClick != 0 && !insideBox && insideView)
        dialogMode = 0;
    HudPointer::clearLive();
}

void drawAreaMap()
{
    if (Hud::trace)
        Hud::trace("drawAreaMap");
    // Nothing in this client requests the overlay; the request is cleared.
    area_map_overlay = 0;
}

// --- Information list ----------------------------------------------------------------------

void setupInfoList(std::int32_t kind, const char* text)
{
    const std::string fields = text ? text : "";
    if (kind == 100) {
        infoList = InfoList{};
        dialogMode = 19;
        if (const auto title = get_field(fields, 1, '|')) {
            infoList.title = cellText(*title);
            for (int column = 0; column < infoColumns; ++column) {
                const auto heading = get_field(fields, column + 2, '|');
                std::string& cell = infoList.cells[static_cast<std::size_t>(column)];
                cell = heading ? cellText(*heading) : std::string();
                infoList.headingLengths[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(cell.size());
            }
        }
    } else if (kind == 200 && dialogMode == 19) {
        ++infoList.rowCount;
        const int row = infoList.rowCount;
        if (row >= 1 && row < infoRows) {
            for (int column = 0; column < infoColumns; ++column) {
                const auto entry = get_field(fields, column + 1, '|');
                infoList.cells[static_cast<std::size_t>(row * infoColumns + column)] =
                    entry ? cellText(*entry) : std::string();
            }
            std::string unused;
            describePsion(infoList.cells[static_cast<std::size_t>(row * infoColumns)], unused);
        }
    }

    auto* window = find_widget<CVClient::GuiWindowInfo>("gui_info");
    if (!window)
        return;
    window->setTitle(infoList.title);
    window->open();
    for (int row = 0; row < infoRows; ++row)
        for (int column = 0; column < infoColumns; ++column)
            window->setText(row, column, infoList.cells[static_cast<std::size_t>(row * infoColumns + column)]);
    for (int column = 0; column < infoColumns; ++column) {
        window->setHeadingLength(column, infoList.headingLengths[static_cast<std::size_t>(column)]);
        int widest = 0;
        for (int row = 0; row < infoRows; ++row)
            widest = std::max(widest,
                              text_width(infoList.cells[static_cast<std::size_t>(row * infoColumns + column)]));
        window->setColumnWidth(column, widest);
    }
}

// --- Module reset --------------------------------------------------------------------------

void reset_ingame_windows_for_testing()
{
    std::memset(messageDialogText, 0, sizeof messageDialogText);
    closeGame = close_game;
    infoList = InfoList();
    captainsLog.clear();
    captainsLogClock = {};
    psionDescriptions.clear();
    iconButtonPending = {};
}

// --- Captain's Log -------------------------------------------------------------------------

void add_captain_log(const char* text)
{
    if (!text)
        return;
    const std::string entry = Trellum::trim(text);
    if (entry.empty())
        return;
    const std::int64_t ticks = captainsLogClock ? captainsLogClock() : Trellum::TimeType<>().getTicks();
    captainsLog = Trellum::TimeType<>(ticks).format(0) + " " + entry + "\n" + captainsLog;
    if (auto* window = find_widget<CVClient::GuiWindowTextLong>("captain"))
        window->setText(captainsLog);
}

// --- Psions --------------------------------------------------------------------------------

PsionDescription& psion_description(const std::string& name)
{
    if (PsionDescription* record = findOrCreatePsion(toUpperCase(name)))
        return *record;
    static PsionDescription none;
    none = PsionDescription{};
    return none;
}

void describePsion(const std::string& name, std::string& out)
{
    const PsionDescription* record = findOrCreatePsion(toUpperCase(name));
    if (record && !record->description.empty())
        out = name + ": " + record->description;
}

std::string getPsionDescription(const std::string& name)
{
    const PsionDescription* record = findOrCreatePsion(toUpperCase(name));
    return record ? record->description : std::string();
}

// --- HUD helpers ---------------------------------------------------------------------------

void refreshImageWatch(CVClient::GuiWidgetContainer* container)
{
    if (!container)
        return;
    for (CVClient::GuiWidget* child : container->children())
        if (child && child->getType() == CVClient::T_WIDGET_IMAGEWATCH) {
            if (auto* watch = dynamic_cast<CVClient::GuiWidgetImageWatch*>(child))
                watch->refresh();
            return;
        }
}

// --- Helpers no module calls ----------------------------------------------------------------

IconFrame iconFrameFor(int icon)
{
    if (icon < 0 || icon > 255)
        return {3, 2};
    if (icon >= 16 && icon <= 31)
        return {10, icon - 15};
    if (icon >= 32 && icon <= 47)
        return {11, icon - 31};
    if (icon >= 48 && icon <= 63)
        return {1, icon - 47};
    if (icon >= 64 && icon <= 75)
        return {2, icon - 63};
    if (icon >= 80 && icon <= 95)
        return {3, icon - 79};
    if (icon == 96 || icon == 97)
        return {4, icon == 96 ? 2 : 8};
    if (icon >= 112 && icon <= 127)
        return {5, icon - 111};
    if (icon >= 128 && icon <= 143)
        return {6, icon - 127};
    if (icon == 145 || icon == 147)
        return {7, icon == 145 ? 3 : 9};
    if (icon == 146 || icon == 148)
        return {8, icon == 146 ? 3 : 9};
    if (icon >= 161 && icon <= 224)
        return {9, icon - 160};
    return {};
}

void drawIcon35(int x, int y, int icon) { drawIcon(x, y, icon, 35); }
void drawIcon32(int x, int y, int icon) { drawIcon(x, y, icon, 32); }
void drawIcon10(int x, int y, int icon) { drawIcon(x, y, icon, 10); }
void drawIcon6(int x, int y, int icon) { drawIcon(x, y, icon, 6); }
void drawIcon4(int x, int y, int icon) { drawIcon(x, y, icon, 4); }

bool iconButtonA(int x, int y) { return iconButton(0, x, y); }
bool iconButtonB(int x, int y) { return iconButton(1, x, y); }
bool iconButtonC(int x, int y) { return iconButton(2, x, y); }

int formatAmountToBuffer(char* buffer, int amount, int size)
{
    if (!buffer || size <= 0)
        return 1;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const std::string text =
        amount < 1000 ? std::to_string(amount) : std::to_string(amount / 1000) + "k" + std::to_string(amount % 1000);
    if (text.size() + 1 > static_cast<std::size_t>(size))
        return 1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

std::int32_t percentOf(std::int32_t a, std::int32_t b) { return toInt32(percentOf64(a, b)); }
std::int32_t percentOfPlusOne(std::int32_t a, std::int32_t b) { return toInt32(percentOf64(a, b) + 1); }
