/*
 * Runs a trading window whose rows are rebuilt at each draw from the selected planet's goods or
 * the player's cargo. show resets the state for the mode already set in selling; draw then maps
 * item indexes to visible rows, sets the limits and sums the total; the button callbacks, which
 * get just an int, find the window by name and change amounts or send messages. Amounts and limits
 * go by goods or cargo index, not by row, so they survive scrolling. The item under the mouse is
 * shared through hoveredItem, which draw writes and the row click reads.
 */
#include "client/legacyui/gui_window_shop.h"

#include "client/asset/graphic_slots.h"
#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/world/item_requests.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/pile_drawing.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <algorithm>
#include <limits>

namespace CVClient {

namespace {

constexpr int typeDrive = 5;
constexpr int typeHull = 14;
// The most pieces of one good per purchase. draw copies it into limits for the goods it lists;
// until then the limit is the 0 from show and "+" changes nothing.
constexpr int buyingLimit = 10000;
// Names are padded with spaces to this many pixels so that the prices behind them start in one
// column.
constexpr int rowTextWidth = 144;
constexpr int hoverWidth = 300;
// Equal to the row pitch of 40 used in draw, so the hover areas of neighbouring rows touch without
// overlapping.
constexpr int hoverHeight = 40;
const sf::Color specialColour(128, 128, 250);
const sf::Color overBudget(255, 20, 45);

GuiWindowShop* shopWindow() { return find_widget<GuiWindowShop>("shop"); }

} // namespace

int shopStep(const CVAClient::KeyboardModifiers& keys)
{
    // Each later test replaces the step instead of adding to it: Shift with Control gives 100, not
    // 110.
    int step = 1;
    if (keys.shift)
        step = 10;
    if (keys.control)
        step = 100;
    if (keys.alt)
        step = 1000;
    return step;
}

int shopScrolledFirst(int first, int delta, int listed, bool selling)
{
    // Added in 64 bits so that a large first or delta cannot overflow before the limits apply.
    long long next = static_cast<long long>(first) + delta;
    // Selling with 12 listed allows at most 5, so 5 + 1 stays 5. Buying with 3 listed gives -5
    // here, which the next step lifts to 0; that is why the lower bound must come after this one.
    next = std::min<long long>(next, static_cast<long long>(listed) - (selling ? 7 : 8));
    next = std::max<long long>(next, 0);
    // With eight rows shown, a first index of 7 already reaches index 14, the last cargo slot.
    next = std::min<long long>(next, 7);
    return static_cast<int>(next);
}

bool shopBuysOnce(const ItemStructure* item)
{
    // A null item counts as an ordinary one, which shop_amount_clicked relies on: it passes null
    // when selling, so cargo is never held to one piece.
    return item != nullptr && (item->type == typeHull || item->type == typeDrive);
}

GuiWindowShop::GuiWindowShop(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 350, 150, 350, 425, 2, true, manager, parent), planetSource(&selected_planet)
{
    type = T_WINDOW_SHOP;
    // Buy and Sell stand on the same spot; draw makes exactly one of them visible, according to
    // selling.
    buyButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 110, 405, "Buy",
                                    shop_button_clicked, 1);
    addChild(buyButton);
    sellButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 110, 405, "Sell",
                                     shop_button_clicked, 2);
    addChild(sellButton);
    cancelButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 180, 405, "Cancel",
                                       shop_button_clicked, 0);
    addChild(cancelButton);
    for (int i = 0; i < rowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int rowY = 40 + 40 * i;
        // The value carries both index and direction: index 0 gives 1 for "+" and -1 for "-". The
        // offset of one is needed because 0 has no sign.
        plusButtons[k] = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, 260, rowY, 5,
                                             shop_amount_clicked, i + 1);
        addChild(plusButtons[k]);
        minusButtons[k] = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, 290, rowY, 12,
                                              shop_amount_clicked, -(i + 1));
        addChild(minusButtons[k]);
        // The row button and the amount label are given addresses of this window's own array
        // elements, so these arrays must keep their place for as long as the widgets use them.
        rowButtons[k] = new GuiWidgetButton(GuiWidgetButton::ShopRow{}, rowY, &rowTexts[k], colorGreen);
        rowButtons[k]->onClick = shop_row_clicked;
        rowButtons[k]->value = i;
        addChild(rowButtons[k]);
        amountLabels[k] = new GuiWidgetLabelVar(GuiWidgetLabelVar::RightColumn{}, 0, rowY + 5, &amounts[k], colorGreen, 0);
        addChild(amountLabels[k]);
    }
}

void GuiWindowShop::show()
{
    firstShown = 0;
    visibleRows = 8;
    for (std::size_t k = 0; k < rowCount; ++k) {
        rowNames[k].clear();
        rowTexts[k].clear();
        rowItemIndex[k] = 0;
        rowPrice[k] = 0;
        amounts[k] = 0;
        // With a limit of 0 a "+" press leaves the amount at 0 until draw has set the real limit.
        limits[k] = 0;
        plusButtons[k]->visible = false;
        minusButtons[k]->visible = false;
        rowButtons[k]->visible = false;
        amountLabels[k]->visible = false;
    }
    buyButton->visible = false;
    sellButton->visible = false;
    open();
    const Planet* planet = planetSource != nullptr ? *planetSource : nullptr;
    // Reads selling, so the caller has to choose the mode before calling show.
    title = std::string(selling ? "Selling to " : "Buying from ") + (planet != nullptr ? planet->name : "");
    if (auto* text = find_widget<GuiWidgetText>("shop_title"))
        text->x = w / 2 - text_width(title) / 2;
}

ItemStructure* GuiWindowShop::entry(int index) const
{
    // The mode decides which list an index refers to, so the same index names different items when
    // buying and selling. Both lists are bounds checked, and callers must expect null for an empty
    // slot.
    if (selling)
        return index >= 0 && index < cargoCount ? cargo_slots[static_cast<std::size_t>(index)] : nullptr;
    const Planet* planet = planetSource != nullptr ? *planetSource : nullptr;
    if (planet == nullptr || index < 0 || index >= goodsCount)
        return nullptr;
    return planet->sale_items[static_cast<std::size_t>(index)];
}

std::int32_t GuiWindowShop::shownPrice(const ItemStructure* item) const
{
    const Planet* planet = planetSource != nullptr ? *planetSource : nullptr;
    if (item == nullptr)
        return 0;
    // Compares addresses, not ids: the fourfold price applies to the very object the planet points
    // to, so a price of 100 shows as 400.
    if (planet != nullptr && planet->commerce_item == item) {
        // Four times a price above 536870911 overflows an int (undefined, a
        // negative price): held at the int range.
        const long long fourfold = 4LL * item->cost;
        return static_cast<std::int32_t>(std::clamp<long long>(fourfold, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
    }
    return item->cost;
}

void GuiWindowShop::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    if (planetSource == nullptr || *planetSource == nullptr) {
        close();
        // Cleared along with the window so that a row click cannot act on an item from an earlier
        // draw.
        hoveredItem = nullptr;
        dialogMode = 0;
        return;
    }
    GuiWindow::draw(elapsed, parentX, parentY);
    totalText.clear();
    listedCount = 0;
    // The total is summed in 64 bits: amounts up to 10000 times prices up to
    // 2147483647 overflow an int (undefined; a wrapped, negative total came
    // out white and let a purchase look affordable). The text shows at most
    // the largest int.
    total = 0;
    // Hides the widgets of all cargo indexes in either mode, as the eight goods indexes lie within
    // the fifteen. The row loop below turns on again just those it lists, so entries scrolled out
    // of view vanish.
    for (int k = 0; k < cargoCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        plusButtons[i]->visible = false;
        minusButtons[i]->visible = false;
        amountLabels[i]->visible = false;
        rowTexts[i].clear();
        if (!selling && k < goodsCount) {
            if (const ItemStructure* item = entry(k)) {
                ++listedCount;
                // Summed over all goods and not just the visible rows, so an amount scrolled out
                // of view still counts.
                total += static_cast<std::int64_t>(amounts[i]) * item->cost;
            }
        } else if (selling && entry(k) != nullptr) {
            ++listedCount;
        }
    }
    hoveredItem = nullptr;
    const int mx = GameScreen::mouseX;
    const int my = GameScreen::mouseY;
    const int sx = parentX + x;
    const int sy = parentY + y;
    const int entries = selling ? cargoCount : goodsCount;
    buyButton->visible = !selling;
    sellButton->visible = selling;
    int n = 0;
    // idx walks the goods or cargo and n counts the rows filled. Skipped entries take no row, so
    // the two drift apart: with slots 0 and 2 filled and slot 1 empty, slot 2 lands in row 1.
    for (int idx = std::max(firstShown, 0); idx < entries && n < visibleRows && n < rowCount; ++idx) {
        ItemStructure* item = entry(idx);
        if (item == nullptr || (selling && item->cost == 0))
            continue;
        const auto row = static_cast<std::size_t>(n);
        const auto at = static_cast<std::size_t>(idx);
        rowItemIndex[row] = idx;
        rowPrice[row] = shownPrice(item);
        rowNames[row] = item->detail != 0 ? "*LOADING DETAILS*" : item->name;
        const int iconX = sx + 10;
        const int iconY = sy + 30 + 40 * n;
        draw_item_icon(item, iconX, iconY);
        // The upper edges are excluded, so a mouse on the border between two rows belongs to the
        // lower one alone.
        if (mx >= iconX && mx < iconX + hoverWidth && my >= iconY && my < iconY + hoverHeight)
            hoveredItem = item;
        // The step buttons and the amount label belong to the item index and are moved to the row
        // it occupies now. Slot 2 in row 1 puts plusButtons[2] at y 80, and a click still changes
        // amounts[2].
        plusButtons[at]->visible = true;
        plusButtons[at]->y = 40 * (n + 1);
        minusButtons[at]->visible = true;
        minusButtons[at]->y = 40 * (n + 1);
        amountLabels[at]->visible = true;
        amountLabels[at]->y = 40 * n + 43;
        std::string text = rowNames[row];
        // A name already wider than the column gets no padding and its price follows directly.
        while (text_width(text) < rowTextWidth)
            text += ' ';
        rowTexts[row] = text + formatMoney(rowPrice[row]);
        rowButtons[row]->visible = true;
        if (selling)
            rowButtons[row]->textColor = (*planetSource)->commerce_item == item ? specialColour : colorGreen;
        else
            limits[at] = buyingLimit;
        ++n;
    }
    // Runs over the whole cargo, apart from the row loop, so that slots out of view keep their
    // part in the total.
    if (selling)
        for (int k = 0; k < cargoCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const ItemStructure* item = cargo_slots[i];
            if (amounts[i] != 0 && item != nullptr)
                total += static_cast<std::int64_t>(amounts[i]) * shownPrice(item);
            if (cargo_quantity[i] != 0)
                limits[i] = cargo_quantity[i];
        }
    totalColor = sf::Color(255, 255, 255);
    totalText = formatMoney(static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                                       std::numeric_limits<std::int32_t>::max())));
    // Compares the 64-bit total and not the clamped figure in the text. Selling costs nothing, so
    // its total stays white.
    if (!selling && total > money)
        totalColor = overBudget;
}

void GuiWindowShop::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    if (mouse == nullptr || mouse->wheel == 0)
        return;
    const int sx = parentX + x;
    const int sy = parentY + y;
    // Turning the wheel towards negative values moves the list down by one entry.
    if (mouse->x >= sx && mouse->x <= sx + w && mouse->y >= sy && mouse->y <= sy + h)
        shop_scroll_clicked(mouse->wheel < 0 ? 1 : -1);
}

void shop_button_clicked(int value)
{
    GuiWindowShop* shop = shopWindow();
    if (shop == nullptr)
        return;
    switch (value) {
    case 0:
        shop->close();
        break;
    case 1: {
        const Planet* planet = shop->planetSource != nullptr ? *shop->planetSource : nullptr;
        for (int k = 0; k < GuiWindowShop::goodsCount; ++k) {
            auto& amount = shop->amounts[static_cast<std::size_t>(k)];
            if (amount == 0)
                continue;
            const ItemStructure* item = planet != nullptr ? planet->sale_items[static_cast<std::size_t>(k)] : nullptr;
            if (item != nullptr)
                out_buy_planet(planet->id, item->id, amount);
            // Zeroed even if the good has gone and nothing was sent, so a second press of Buy does
            // not repeat the order.
            amount = 0;
        }
        break;
    }
    case 2:
        for (int k = 0; k < GuiWindowShop::cargoCount; ++k) {
            auto& amount = shop->amounts[static_cast<std::size_t>(k)];
            if (amount == 0)
                continue;
            // Cargo is named by its slot index, whereas a purchase names planet and item ids.
            out_sell_cargo(k, amount);
            amount = 0;
        }
        break;
    default:
        // An unknown value leaves dialogMode alone; the three known ones all reset it below.
        return;
    }
    dialogMode = 0;
}

void shop_amount_clicked(int value)
{
    GuiWindowShop* shop = shopWindow();
    if (shop == nullptr || value == 0)
        return;
    // Undoes the encoding of the constructor: 3 and -3 both give index 2.
    const int k = (value < 0 ? -value : value) - 1;
    if (k < 0 || k >= GuiWindowShop::rowCount)
        return;
    const auto i = static_cast<std::size_t>(k);
    int step = shopStep(CVAClient::GuiKeyboard::modifiers());
    const ItemStructure* item = shop->selling ? nullptr : shop->entry(k);
    const bool once = shopBuysOnce(item);
    auto& amount = shop->amounts[i];
    if (value > 0) {
        if (once) {
            // Clears every good of the same type, the clicked one included, before adding a single
            // piece. Choosing a second hull thus replaces the first, and pressing "+" again stays
            // at 1 whatever keys are held.
            for (int g = 0; g < GuiWindowShop::goodsCount; ++g) {
                const ItemStructure* other = shop->entry(g);
                if (other != nullptr && other->type == item->type)
                    shop->amounts[static_cast<std::size_t>(g)] = 0;
            }
            step = 1;
        }
        // Added in 64 bits, then held to the limit: 9950 with a step of 100 becomes 10000.
        amount = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(amount) + step, shop->limits[i]));
    } else {
        if (once)
            amount = 0;
        amount = static_cast<std::int32_t>(std::max<long long>(static_cast<long long>(amount) - step, 0));
    }
}

void shop_scroll_clicked(int value)
{
    GuiWindowShop* shop = shopWindow();
    if (shop == nullptr)
        return;
    shop->visibleRows = 8;
    // Uses the count from the latest draw; the moved list appears at the next one.
    shop->firstShown = shopScrolledFirst(shop->firstShown, value, shop->listedCount, shop->selling);
}

void shop_row_clicked(int)
{
    const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
    // The row number is ignored because hoveredItem already names the item. Alt and Shift are
    // tested separately, so holding both does both.
    if (keys.alt && hoveredItem != nullptr)
        requestItem(hoveredItem->id);
    // An open split prompt takes its own digit keys, so nothing is typed into the chat meanwhile.
    // Item 123 is entered as "[123]", one character at a time.
    if (keys.shift && hoveredItem != nullptr && chat_typing > 0 && !isSplitPromptOpen())
        for (const char c : "[" + std::to_string(hoveredItem->id) + "]")
            handle_input_char(static_cast<unsigned char>(c));
}

} // namespace CVClient
