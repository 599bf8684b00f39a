/*
 * Draws and handles the rows of the player's actions and the icons of active buffs. A row keeps
 * its action's name and looks the record up again in update and draw, so a record gone from the
 * list leaves the row undrawn and inert. The row's update turns the mouse into rowState, which
 * draw shows as a frame; a click also hands the row to the newer action bars, and the destructor
 * takes it back. A buff icon works from its ShipBuf and rewrites its tooltip while the cursor
 * holds the record, so the remaining time keeps up.
 */
#include "client/legacyui/gui_widget_action.h"

#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/net/clientmsgs.h"
#include "client/world/description_tables.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "trellum/text.h"

#include <utility>
#include <vector>

namespace CVClient {

namespace {

// The first action of the player's list with the name; null without one.
PlayerAction* findAction(const std::string& name)
{
    for (PlayerAction* record = playerActions; record; record = record->next)
        if (record->name == name)
            return record;
    return nullptr;
}

// The record a visible row shows; null when hidden or without one.
PlayerAction* shownAction(const GuiWidgetAction& row)
{
    return row.visible ? findAction(row.actionName) : nullptr;
}

// Hands the chosen row (null for none) to the newer interface's action bars,
// the first five up to the first missing one; none before that interface is
// loaded.
void chooseOnActionBars(GuiWidgetAction* row)
{
    const std::vector<CVAClient::GuiWindowActionBar*> bars = CVAClient::Gui::ActionBars;
    for (std::size_t index = 0; index < bars.size() && index < 5; ++index) {
        if (bars[index] == nullptr)
            break;
        bars[index]->setChosenActionRow(row);
    }
}

// Buff type values from this one on are auras.
constexpr int auraType = 2000;
// Only the large icon set lets the player drop a buff.
constexpr int droppableFrameSize = 32;

} // namespace

// --- Action row ----------------------------------------------------------------------------

GuiWidgetAction::GuiWidgetAction(std::string name, GuiWidgetContainer* parent)
    : GuiWidget(0, 0, parent), actionName(std::move(name))
{
    type = T_WIDGET_ACTION;
    w = 250;
    h = 12;
}

// A bar left holding a deleted row would read the flash and the action of
// freed memory; a bar that holds another row keeps it.
GuiWidgetAction::~GuiWidgetAction()
{
    const std::vector<CVAClient::GuiWindowActionBar*> bars = CVAClient::Gui::ActionBars;
    for (std::size_t index = 0; index < bars.size() && index < 5; ++index) {
        if (bars[index] == nullptr)
            break;
        if (bars[index]->getChosenActionRow() == this)
            bars[index]->setChosenActionRow(nullptr);
    }
}

// A null record clears the choice on the bars whichever row they held, unlike the destructor,
// which clears only its own.
void GuiWidgetAction::setAction(PlayerAction* record)
{
    action = record;
    chooseOnActionBars(record ? this : nullptr);
}

void GuiWidgetAction::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    PlayerAction* record = mouse ? shownAction(*this) : nullptr;
    if (!record)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    // The right edge is inclusive, but the bottom stops at h - 1: a row at y 100 with h 12 takes
    // 100 to 111, so one stacked at 112 does not share a pixel line with it.
    const bool inside = ax <= mouse->x && mouse->x <= ax + w && ay <= mouse->y && mouse->y <= ay + h - 1;
    if (!inside) {
        // The selected row keeps its yellow frame after the mouse leaves; once draw has run flash
        // down and cleared the name, the next update outside the row resets the state.
        if (selectedActionName != record->name)
            rowState = 0;
        return;
    }
    if (mouse->leftEvent == 1) {
        setAction(record);
        rowState = 2;
        selectedActionName = record->name;
        // Counted in draws, not time: draw takes one off per call, so a row that is not drawn
        // keeps its selection.
        flash = 120;
        if (onSelect)
            onSelect(actionName);
    } else if (rowState != 2) {
        rowState = 1;
    }
    // The first hover only fills in the text; the record is offered to the cursor from the next
    // update on. While the lookup yields an empty text, it is repeated on every hovered update.
    if (description.empty()) {
        description = getActionDescription(actionName);
        setTooltipText(description);
        setTooltipDelay(50);
    } else {
        hoverTooltip(mouse, parentX, parentY);
    }
    if (mouse->rightEvent == 1) {
        // Set before the callback, so onSelect can already see that a right click caused it.
        Hud::rightClick = 1;
        if (onSelect)
            onSelect(actionName);
    }
}

// Shows the level's last digit behind a letter for its band of ten: 7 gives "7", 10 gives "0", 13
// gives "C3", 20 gives "C0" and 30 gives "S0". Negative levels and those above 30 give an empty
// text, which draw leaves out.
std::string actionLevelText(int level)
{
    if (level == 0)
        return "--";
    if (level >= 1 && level <= 10)
        return std::to_string(level % 10);
    if (level >= 11 && level <= 20)
        return "C" + std::to_string((level - 10) % 10);
    if (level >= 21 && level <= 30)
        return "S" + std::to_string((level - 20) % 10);
    return {};
}

void GuiWidgetAction::draw(float, int parentX, int parentY)
{
    PlayerAction* record = shownAction(*this);
    if (!record)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;

    if (selectedActionName == record->name) {
        if (flash > 0)
            --flash;
        if (flash == 0)
            selectedActionName.clear();
    }
    switch (record->type) {
    case 1:
        Canvas::text(ax + 5, ay, colorWhite, false, "Psi");
        Canvas::text(ax + 255, ay, colorPink, false, intToString(record->cost));
        break;
    case 2:
        Canvas::text(ax + 5, ay, colorWhite, false, "Man");
        if (record->cost == 0)
            Canvas::text(ax + 255, ay, colorWhite, false, "---");
        else
            Canvas::text(ax + 255, ay, colorSoftBlue, false, intToString(record->cost));
        break;
    case 3:
        Canvas::text(ax + 5, ay, colorWhite, false, "Act");
        Canvas::text(ax + 255, ay, colorWhite, false, "---");
        break;
    default: break;
    }
    Canvas::text(ax + 45, ay, colorWhite, false, record->name);
    const std::string level = actionLevelText(record->level);
    if (!level.empty())
        Canvas::textCenteredIn(ax + 310, ay, 5, colorWhite, false, level);
    if (rowState == 1)
        Canvas::rect(ax, ay - 1, w, h - 1, colorPureGreen, false);
    else if (rowState == 2)
        Canvas::rect(ax, ay - 1, w, h - 1, colorPureYellow, false);
}

// --- Buff icon -----------------------------------------------------------------------------

std::string buffTooltipText(const ShipBuf& buff, const std::string& description, bool withEmptyDescription)
{
    std::string text = Trellum::capitalizeWords(Trellum::toLower(buff.name), " ") + " \n";
    if (withEmptyDescription || !description.empty())
        text += description + " " + " \n";
    if (buff.psi_id >= auraType)
        text += "[AURA]";
    else
        text += "[" + formatDuration(buff.time) + "]";
    return text;
}

GuiWidgetBuf::GuiWidgetBuf(SpriteSheet* sheet, int scale, ShipBuf* buff)
    : GuiWidget(0, 0, nullptr), buff(buff), scale(scale), sheet(sheet)
{
    type = T_WIDGET_BUF;
    // The scale is a percentage: a 32 pixel frame at 50 gives a side of 16. Without a sheet the
    // side is 0, and the hover test in update then never succeeds.
    const float side = static_cast<float>(scale) * static_cast<float>(sheet ? sheet->frameSize : 0) / 100.0f;
    w = static_cast<int>(side);
    h = static_cast<int>(side);
    tooltipMaxWidth = 280;
}

bool GuiWidgetBuf::cursorHoldsTooltip() const
{
    // Compares record pointers, not texts, since the cursor borrows the hovered widget's own
    // record.
    return tooltip && widgetRegistry && widgetRegistry->cursor && widgetRegistry->cursor->tooltip == tooltip;
}

void GuiWidgetBuf::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !buff || !mouse)
        return;
    // The parent position is taken as the icon's own corner. hoverTooltip does add x and y, so the
    // two areas agree only while both stay 0, as the constructor leaves them.
    if (!(parentX <= mouse->x && mouse->x < parentX + w && parentY <= mouse->y && mouse->y < parentY + h))
        return;
    // Acts on the release of the button, and only for a buff without a curse.
    if (mouse->leftEvent == 2 && buff->curse == 0 && sheet && sheet->frameSize == droppableFrameSize) {
        out_inputf("/DROPBUF %s", buff->name.c_str());
        // A time of 1 still passes draw's test for drawable buffs, but puts a buff that is not an
        // aura into the blinking range below 10.
        buff->time = 1;
    }
    if (description.empty()) {
        description = action_description(buff->name);
    } else if (cursorHoldsTooltip()) {
        // Rebuilt on each hovered update while the record is held, so the bracketed duration
        // follows buff->time.
        tooltipText = buffTooltipText(*buff, description, false);
        setActiveTooltipText(tooltipText);
    }
    // Runs on the first hover, before the record is lent; later updates go to hoverTooltip.
    if (tooltipText.empty()) {
        description = action_description(buff->name);
        tooltipText = buffTooltipText(*buff, description, false);
        setTooltipText(tooltipText);
        setTooltipDelay(10);
    } else {
        hoverTooltip(mouse, parentX, parentY);
    }
}

void GuiWidgetBuf::draw(float, int parentX, int parentY)
{
    if (!visible || !buff || !sheet || buff->psi_id == 0 || buff->time < 1)
        return;
    const int px = parentX;
    const int py = parentY;
    const bool aura = buff->psi_id >= auraType;
    // Auras and buffs with a time of 10 or more are drawn steadily; below 10 the picture shows
    // only in even blink phases, while the border stays.
    if (aura || buff->time >= 10 || blinkPhase % 2 == 0)
        Canvas::scaledTinted(sheet, px - 1, py - 2, scale, scale, buff->img_id, sf::Color(255, 255, 255, 125));

    const int side = static_cast<int>(static_cast<double>(sheet->frameSize) * scale / 100.0);
    const bool ownCast = buff->caster_gid == ships[playerSlot].gid;
    sf::Color border;
    // Without a curse an aura is brown whoever cast it, then green marks the player's own and blue
    // another's. With a curse only the caster counts: brown for the player, crimson for others.
    if (buff->curse == 0)
        border = aura ? colorBrown : ownCast ? colorGreen : colorBlue;
    else
        border = ownCast ? colorBrown : colorCrimson;
    Canvas::box(px - 1, py - 1, side - 1, side - 1, false, border);
    // Drawn over the same rectangle, so the border alternates between its own colour and pale
    // yellow.
    if ((buff->name == "PVP" || buff->name == "PvP") && blinkPhase % 2 == 0)
        Canvas::box(px - 1, py - 1, side - 1, side - 1, false, colorPaleYellow);

    if (!tooltipText.empty() && cursorHoldsTooltip()) {
        // Passing true matters only for an empty description: the text then keeps a blank line
        // between name and duration, which update leaves out.
        tooltipText = buffTooltipText(*buff, description, true);
        setActiveTooltipText(tooltipText);
    }
}

// --- Action bar ----------------------------------------------------------------------------

GuiWidgetActionBar::GuiWidgetActionBar(int x, int y, SpriteSheet* sheet, int frame, GuiWidget* parent)
    : GuiWidgetImage(x, y, 32, 32, sheet, frame, false, parent)
{
    // Assigned after the GuiWidgetImage constructor has run, so this id is the one that stands.
    type = T_WIDGET_ACTIONBAR;
}

} // namespace CVClient
