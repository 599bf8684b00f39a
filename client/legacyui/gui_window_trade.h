#pragma once
// The trade between the player and another player: both offers of nine
// item slots, both credit amounts and both names, each side's texts green
// once it has accepted. The trade segment fills the offers and opens and
// closes the window; the window only mirrors the trade state and sends
// nothing itself.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

struct ItemStructure;

namespace CVClient {

class GuiWindowTrade : public GuiWindow {
public:
    // 250 x 240 at (370, 200), frame style 1, draggable; both credit texts
    // "0", all colours white, bound to the trade state of the game.
    GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent);

    // While visible: the own name from the player's ship, the colours and
    // credit texts of each side when its value changed since the last draw;
    // then the window.
    void draw(float elapsed, int parentX, int parentY) override;

    // Slot index 0 .. 8 of the own offer (own) or the partner's, in the
    // window's copy and in its slot collection; other indexes do nothing.
    void setQuantity(int index, int quantity, bool own);
    void setItem(int index, ItemStructure* item, bool own);

    static constexpr int slotCount = 9;
    std::string ownName;
    std::string partnerName;
    std::string ownCredits = "0";
    std::string partnerCredits = "0";
    const std::int32_t* ownCreditsSource = nullptr;
    const std::int32_t* partnerCreditsSource = nullptr;
    std::array<int, slotCount> partnerQuantities{};
    std::array<int, slotCount> ownQuantities{};
    std::array<ItemStructure*, slotCount> ownItems{};
    std::array<ItemStructure*, slotCount> partnerItems{};
    const std::int32_t* partnerIdSource = nullptr;
    const std::int32_t* ownAgreementSource = nullptr;
    const std::int32_t* partnerAgreementSource = nullptr;
    sf::Color ownColor = sf::Color(255, 255, 255);
    sf::Color partnerColor = sf::Color(255, 255, 255);
    // The values the previous draw saw.
    std::int32_t lastPartnerCredits = 0;
    std::int32_t lastOwnCredits = 0;
    std::int32_t lastPartnerAgreement = 0;
    std::int32_t lastOwnAgreement = 0;
};

} // namespace CVClient
