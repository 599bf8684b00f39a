#pragma once
// The older game windows the HUD's window set builds and its buttons act on,
// as shells: each has its type id, its constructor's position, size, frame
// style, dragging, centring, manager and parent, and the fields the window
// set binds its widgets to. What each window shows and does by itself
// (drawing beyond the window frame, its own handlers) grows here as each
// window is built.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/starnet_items.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>


namespace CVClient {

class GuiWidgetButton;
class GuiWindowManager;
class GuiWindowShipBufs;

// The locker: one page of 40 slots.
class GuiWindowLocker : public GuiWindow {
public:
    static constexpr int slotCount = 40;
    // 318 x 230 at (0, 0), frame style 1, draggable, centred on opening; the
    // page source is locker_page.
    GuiWindowLocker(GuiWindowManager* manager, GuiWidgetContainer* parent);

    int* pageSource = nullptr;
    std::string title;
    int lastPage = -1;
    std::array<ItemStructure*, slotCount> items{};
    std::array<int, slotCount> quantities{};
};

// The shop's list of wares.
class GuiWindowShop : public GuiWindow {
public:
    // 350 x 425 at (350, 150), frame style 2, draggable.
    GuiWindowShop(GuiWindowManager* manager, GuiWidgetContainer* parent);
    // Stand-in: the shop's own show will fill its list of wares first; until
    // then it opens the window in its manager.
    void show() { open(); }

    std::string title;
    std::string totalLabel = "Total";
    std::string totalText;
    sf::Color totalColor = sf::Color(255, 255, 255);
};

// The shop list's scroll buttons (1 up, -1 down).
void shop_scroll_clicked(int value);

// The trade between two players.
class GuiWindowTrade : public GuiWindow {
public:
    // 250 x 240 at (370, 200), frame style 1, draggable; both credit texts
    // "0", all colours white.
    GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent);

    static constexpr int slotCount = 9;
    std::string partnerName;
    std::string ownName;
    // What each side puts on the table.
    std::array<ItemStructure*, slotCount> ownItems{};
    std::array<int, slotCount> ownQuantities{};
    std::array<ItemStructure*, slotCount> partnerItems{};
    std::array<int, slotCount> partnerQuantities{};
    std::string ownCredits = "0";
    std::string partnerCredits = "0";
    sf::Color ownColor = sf::Color(255, 255, 255);
    sf::Color partnerColor = sf::Color(255, 255, 255);
};

// Training: skill and stat points.
class GuiWindowTrain : public GuiWindow {
public:
    // 650 x 300, centred in the parent, frame style 2, draggable.
    GuiWindowTrain(int* developmentPoints, int* statPoints, GuiWindowManager* manager, GuiWidgetContainer* parent);

    int* developmentPoints = nullptr;
    int* statPoints = nullptr;
};

// The paint shop: hull and drive colour of the player's ship.
class GuiWindowShopPaint : public GuiWindow {
public:
    // 285 x 200 at (413, 227), frame style 3, draggable, no parent; both
    // colours 3.
    explicit GuiWindowShopPaint(GuiWindowManager* manager);

    // Also resets both colours to 0 (the ship's own, at the next draw).
    void setVisible(bool visible) override;

    int hullColor = 3;
    int driveColor = 3;
};

// A chance or rate line of a crafting panel: its value, its text
// ("Chance   :45%") and the colour of that text.
struct CraftingChance {
    int value = 0;
    std::string text;
    sf::Color color = sf::Color(255, 255, 255);
};

// A fabrication screen's item panel.
class GuiWindowFabricate : public GuiWidgetContainer {
public:
    static constexpr int classChanceCount = 4;
    GuiWindowFabricate(int x, int y, GuiWidgetContainer* parent);
    // Empties the panel; counts its calls.
    virtual void clear();

    int clears = 0;
    // The item the panel shows (0 none) and the item its text was built
    // for; a cleared built id makes the panel build its text again.
    int itemId = 0;
    int builtItemId = 0;
    CraftingChance chance;
    // The salvage panels' chance of each item class.
    std::array<CraftingChance, classChanceCount> classChances{};
};

// The enchant screen's item panel, at (150, 5) in its parent.
class GuiWindowEnchant : public GuiWidgetContainer {
public:
    explicit GuiWindowEnchant(GuiWidgetContainer* parent);
    // Empties the panel; counts its calls.
    virtual void clear();

    int clears = 0;
    int itemId = 0;  // the item to enchant (0 none)
    int stoneId = 0; // the enchantment stone (0 none)
};


// The developer's item editor window: 550 x 524, centred, frame style 3,
// draggable, in the registry's window manager.
class GuiWindowEditorItem : public GuiWindow {
public:
    GuiWindowEditorItem();

    // Stand-in: the editor's inputs are one item record until its fields
    // exist. A new item from the inputs (the caller owns it).
    std::unique_ptr<ItemStructure> buildItem() const;
    // Puts the item's values into the inputs.
    void loadItem(const ItemStructure& item);
    // Empties the inputs.
    void reset();

    ItemStructure inputs;
};

} // namespace CVClient
