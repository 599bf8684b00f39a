/*
 * Keeps a window in step with the trade state it is bound to. Credits and agreement are polled:
 * draw compares each source with the value it saw last and rebuilds the text or colour on a
 * difference. Offers are pushed instead: setItem and setQuantity store them in the window's arrays
 * and pass them on to the slot collection of that side.
 */
#include "client/legacyui/gui_window_trade.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"

namespace CVClient {

namespace {

const sf::Color acceptedGreen(50, 220, 50);
const sf::Color plainWhite(255, 255, 255);

// An agreement of exactly 1 is green; other values are white.
sf::Color agreementColour(std::int32_t agreement) { return agreement == 1 ? acceptedGreen : plainWhite; }

GuiWidgetItemSlotCollection* sideSlots(bool own)
{
    return find_widget<GuiWidgetItemSlotCollection>(own ? "trade_player_slot" : "trade_trade_slot");
}

bool validIndex(int index) { return index >= 0 && index < GuiWindowTrade::slotCount; }

} // namespace

// The remembered values start at 0, which matches the initial "0" texts and white colours, so a
// source still at 0 needs no work in the first draw.
GuiWindowTrade::GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 370, 200, 250, 240, 1, true, manager, parent),
      ownCreditsSource(&trade_own.money),
      partnerCreditsSource(&trade_partner.money),
      partnerIdSource(&trade_partner_ship),
      ownAgreementSource(&trade_own.agree),
      partnerAgreementSource(&trade_partner.agree)
{
    type = T_WINDOW_TRADE;
}

void GuiWindowTrade::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    ownName = ships[playerSlot].name;
    if (*partnerAgreementSource != lastPartnerAgreement) {
        lastPartnerAgreement = *partnerAgreementSource;
        partnerColor = agreementColour(lastPartnerAgreement);
    }
    if (*ownAgreementSource != lastOwnAgreement) {
        lastOwnAgreement = *ownAgreementSource;
        ownColor = agreementColour(lastOwnAgreement);
    }
    if (*partnerCreditsSource != lastPartnerCredits) {
        lastPartnerCredits = *partnerCreditsSource;
        partnerCredits = formatMoney(lastPartnerCredits);
    }
    if (*ownCreditsSource != lastOwnCredits) {
        lastOwnCredits = *ownCreditsSource;
        ownCredits = formatMoney(lastOwnCredits);
    }
    // Drawn last, so that what the base draws from these members is from this frame.
    GuiWindow::draw(elapsed, parentX, parentY);
}

void GuiWindowTrade::setQuantity(int index, int quantity, bool own)
{
    if (!validIndex(index))
        return;
    (own ? ownQuantities : partnerQuantities)[static_cast<std::size_t>(index)] = quantity;
    // The collection counts its slots from 1: index 0 goes to slot 1 and index 8 to slot 9. If the
    // collection is not found, the window's own copy is still updated.
    if (GuiWidgetItemSlotCollection* slots = sideSlots(own))
        slots->setQuantity(index + 1, quantity);
}

void GuiWindowTrade::setItem(int index, ItemStructure* item, bool own)
{
    if (!validIndex(index))
        return;
    (own ? ownItems : partnerItems)[static_cast<std::size_t>(index)] = item;
    if (GuiWidgetItemSlotCollection* slots = sideSlots(own))
        slots->setItem(index + 1, item);
}

} // namespace CVClient
