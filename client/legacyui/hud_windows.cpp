#include "client/legacyui/hud_windows.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/legacyui/fabrication.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_info.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_progress_batch.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_builders.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/window_buttons.h"
#include "client/world/starnet.h"

namespace {

using namespace HudBuild;
using CVClient::GuiWidgetContainer;
using CVClient::GuiWindowManager;

// The development points and the stat points in the skill table.
constexpr std::size_t developmentPointsSkill = 44;
constexpr std::size_t statPointsSkill = 43;

template <class Window>
Window* registered(Window* window, const char* registeredName)
{
    name(window, registeredName);
    return window;
}

void lockerWindow(GuiWindowManager* manager, GuiWidgetContainer* root)
{
    auto& w = *registered(new CVClient::GuiWindowLocker(manager, root), "locker_window");
    textButton(w, 50, 208, "Back", locker_button_clicked, 1, nullptr, "back");
    textButton(w, 225, 208, "Next", locker_button_clicked, 2, nullptr, "next");
    textButton(w, 130, 208, "Cancel", locker_button_clicked, 0, nullptr, "cancel");
    textButton(w, 10, 7, "Sort Page", locker_button_clicked, 3, "Sort this locker page only");
    textButton(w, 250, 7, "Sort All", locker_button_clicked, 4, "Sort all pages at once");
    text(w, 82, 10, "", white, "locker_title");
    slots(w, 19, 30, 8, 5, CVClient::SLOTS_LOCKER, 3, locker_slot_pressed, locker_slot_released, "locker_slot");
}

void shopWindow(GuiWindowManager* manager, GuiWidgetContainer* root)
{
    auto& w = *registered(new CVClient::GuiWindowShop(manager, root), "shop");
    auto* title = new CVClient::GuiWidgetText(132, 5, &w.title, white, &w);
    w.addChild(title);
    name(title, "shop_title");
    text(w, 50, 20, "Item", white, "item_label");
    text(w, 195, 20, "Value", white, "value_label");
    text(w, 300, 20, "Units", white, "units_label");
    iconButton(w, 280, 405, 48, CVClient::shop_scroll_clicked, 1);
    iconButton(w, 300, 405, 45, CVClient::shop_scroll_clicked, -1);
    text(w, 50, 384, "Wealth", white);
    w.addChild(new CVClient::GuiWidgetText(100, 384, &money_text, white, &w));
    w.addChild(new CVClient::GuiWidgetLabelVar(&w.totalLabel, 200, 384, 50, &w.totalText, &w.totalColor,
                                               &w.totalColor, 0, false));
}

void tradeWindow(GuiWindowManager* manager, GuiWidgetContainer* root)
{
    auto& w = *registered(new CVClient::GuiWindowTrade(manager, root), "trade");
    w.addChild(new CVClient::GuiWidgetText(50, 12, &w.partnerName, &w.partnerColor));
    w.addChild(new CVClient::GuiWidgetText(-70, 12, &w.ownName, &w.ownColor));
    w.addChild(new CVClient::GuiWidgetText(-67, 153, &w.ownCredits, &w.ownColor));
    w.addChild(new CVClient::GuiWidgetText(45, 153, &w.partnerCredits, &w.partnerColor));
    slots(w, 15, 30, 3, 3, CVClient::SLOTS_TRADE_PLAYER, 3, trade_offer_slot_pressed, trade_offer_slot_released,
          "trade_player_slot");
    slots(w, 135, 30, 3, 3, CVClient::SLOTS_TRADE_TRADE, 3, nullptr, trade_partner_slot_released,
          "trade_trade_slot");
    textButton(w, 34, 210, "Cancel", trade_button_clicked, 0, "Cancels the trade.");
    textButton(w, 34, 190, "Accept", trade_button_clicked, 1, "Accepts the trade.");
    iconButton(w, 98, 140, 5, trade_credits_clicked, 0);
    iconButton(w, 98, 162, 5, trade_credits_clicked, 1);
    iconButton(w, 15, 140, 12, trade_credits_clicked, 2);
    iconButton(w, 15, 162, 12, trade_credits_clicked, 3);
}

void portraitWindow(GuiWindowManager* manager, GuiWidgetContainer* root)
{
    auto& w = *centredWindow("portrait", 232, 232, manager, root);
    auto* picture = new CVClient::GuiWidgetImageWatch();
    picture->portraitMode = true;
    // The first portrait shows from the start, before any update has
    // followed the portrait number.
    if (graphic_portrait != nullptr)
        picture->setSheet(graphic_portrait->getSpriteSheet(0));
    // The portraits are larger than the window: drawn at 128 x 128.
    picture->setScale128();
    w.addChild(picture);
    textButton(w, 83, 212, "Accept", portrait_button_clicked, 0, "Use selected portrait.");
    textButton(w, 181, 100, " >> ", portrait_button_clicked, 1, "Select next portrait.");
    textButton(w, 11, 100, " << ", portrait_button_clicked, 2, "Select previous portrait.");
    text(w, 60, 5, "Portrait selection", sf::Color::White);
}

void paintWindow(GuiWindowManager* manager)
{
    auto& w = *registered(new CVClient::GuiWindowShopPaint(manager), "paint");
    text(w, 105, 5, "Paint shop", white);
    text(w, 35, 30, "Hull color", white);
    text(w, 180, 30, "Drive color  ", white);
    textButton(w, 75, 180, "Accept", paint_button_clicked, 1, "Accept selected colors.");
    textButton(w, 155, 180, "Cancel", paint_button_clicked, 0, "Cancel paint shopping.");
}

void mapWindow(GuiWindowManager* manager, GuiWidgetContainer* root)
{
    auto& w = *centredWindow("WindowMap", 730, 730, manager, root);
    if (graphic_tileset) {
        auto* map = new CVClient::GuiWindowMap(CVAClient::AssetImageTileset::getSpriteSheets());
        name(map, "Map");
        w.addChild(map);
    }
    w.draggable = false;
    textButton(w, 335, 710, "Close", map_close_clicked, 9, "Closes Map.");
}

} // namespace

void build_hud_windows()
{
    if (!widgetRegistry)
        return;
    GuiWindowManager* manager = widgetRegistry->windowManager;
    GuiWidgetContainer* root = widgetRegistry->root;

    name(new CVClient::GuiWindowPopup(), "PopupWindow");
    lockerWindow(manager, root);
    shopWindow(manager, root);
    name(new CVClient::GuiWindowQuest(manager, root), "quest");
    build_fabrication_screens(manager, root);
    tradeWindow(manager, root);
    name(new CVClient::GuiWindowInfo(manager), "gui_info");
    portraitWindow(manager, root);
    name(new CVClient::GuiWindowTrain(&skills[developmentPointsSkill], &skills[statPointsSkill], manager, root),
         "train");
    paintWindow(manager);
    name(new CVClient::GuiWindowSplit(), "split_pile");
    name(new CVClient::GuiWindowAggro(manager), "aggro_window");
    name(new CVClient::GuiWindowItemTooltip(manager), "item_tp");
    name(new CVClient::GuiWindowProgressBatch(root), "progress_batch_dialog");
    name(new CVClient::GuiWindowEditorItem(), "editor_item");
    CVClient::ItemEditor::instance()->window = find_widget<CVClient::GuiWindowEditorItem>("editor_item");
    mapWindow(manager, root);
}
