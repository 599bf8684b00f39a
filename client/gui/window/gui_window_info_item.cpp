/*
 * Shows one item in a window of its own and lets the player open the item editor for it.
 * openItemInformationWindow drives the whole path: it closes the window of the arrival before,
 * creates one under a new name, builds it, hands it a view of the item and shows it. build has to
 * run before setItem, since it creates the panel that takes the view. The Editor button works
 * through a static callback, which finds its window through the button, turns the item's id into a
 * chat line and closes the window.
 */
#include "client/gui/window/gui_window_info_item.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_client_commands.h"
#include "client/config/settings_schema.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/world/item_view.h"
#include "trellum/format.h"
#include "trellum/random.h"

namespace CVAClient {
namespace {

constexpr std::int32_t itemButtonWidth = 75;
constexpr const char* windowNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

// The name of the window the last arrived item opened: looked up by name, as
// the player may have closed (and the interface destroyed) it since.
std::string& lastArrivalWindow()
{
    // Static storage, so the name outlives each call. It starts out empty, which the caller reads
    // as no earlier arrival.
    static std::string name;
    return name;
}

} // namespace

GuiWindowInfoItem::GuiWindowInfoItem(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoItem;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
}

GuiWindowInfoItem::~GuiWindowInfoItem() { clear(); }

void GuiWindowInfoItem::clear()
{
    // Only the pointers are reset; nothing is deleted here. Afterwards setItem frees what it is
    // given and getItem returns null, as on an unbuilt window.
    btnClose_ = nullptr;
    btnEditor_ = nullptr;
    panItem_ = nullptr;
}

void GuiWindowInfoItem::build()
{
    if (built_)
        return;
    destroyOnClose_ = true;
    setTitle("???");
    setCloseButtonVisible(true);
    resize(400, 286, true);

    panItem_ = create<GuiWidgetPanelItemInfo>("panItem");
    panItem_->setSize(400, panItem_->getHeight() + 50);

    btnClose_ = create<GuiWidgetButton>("btnClose");
    btnClose_->setSize(itemButtonWidth, GuiWindow::buttonHeight);
    // Centred between the paddings: if they were 2 on each side, x would be (400 - 4 - 75) / 2 =
    // 160. The panel already has its final height, so the button lands under it.
    btnClose_->setPosition((getWidth() - getPaddingLeft() - getPaddingRight() - itemButtonWidth) / 2,
                           panItem_->getY() + panItem_->getHeight() + 1);
    btnClose_->setText("Close");
    btnClose_->setOnButtonClick(&GuiWindow::onCloseButton);

    btnEditor_ = create<GuiWidgetButton>("btnEditor");
    btnEditor_->setSize(itemButtonWidth, GuiWindow::buttonHeight);
    btnEditor_->setPosition(btnClose_->getRight() + 3, btnClose_->getY());
    btnEditor_->setText("Editor");
    btnEditor_->setOnButtonClick(&GuiWindowInfoItem::onEditorButton);

    setBuilt(true);
    updatePosition();
}

void GuiWindowInfoItem::setItem(Item* item)
{
    if (item == nullptr)
        return;
    if (panItem_ == nullptr) {
        delete item;
        return;
    }
    setTitle(item->getName());
    panItem_->setItem(item);
}

Item* GuiWindowInfoItem::getItem() const
{
    return panItem_ != nullptr ? panItem_->getItem() : nullptr;
}

void GuiWindowInfoItem::onEditorButton(GuiWidgetButton* button, GuiEvent&)
{
    if (button == nullptr || button->getWindow() == nullptr
        || button->getWindow()->getType() != GuiType::WindowInfoItem)
        return;
    // The type check above is what makes this unchecked cast valid.
    auto* window = static_cast<GuiWindowInfoItem*>(button->getWindow());
    const Item* item = window->getItem();
    if (item == nullptr) {
        Gui::showDialog("No item assigned to this window!", "Error", DialogType::Error, DialogButtons::Default, window,
                        0.0f, true);
        return;
    }
    // The id of the live record while it exists, else the view's copy.
    runEditorCommand(Trellum::format("/editor item %ld", static_cast<long>(item->getId())));
    // Closed last, because closing gives the window up for destruction and the item is reached
    // through its panel.
    window->close();
}

void GuiWindowInfoItem::runEditorCommand(const std::string& line)
{
    auto* command = new ChatCommandEditor(new ChatInput(line));
    if (command->matchesName() && command->matchesPrefix())
        command->execute();
    ChatFactory::add(command);
}

GuiWindowInfoItem* openItemInformationWindow(ItemStructure* item)
{
    if (item == nullptr || Gui::instance() == nullptr)
        return nullptr;
    // One window for arrivals: the one before goes (its close hides it and,
    // with destroy-on-close, queues it for destruction).
    if (!lastArrivalWindow().empty())
        if (auto* before = dynamic_cast<GuiWindowInfoItem*>(Gui::findWidget(Gui::layer(1), lastArrivalWindow())))
            before->close();
    // The window before may still await destruction under its name, and the same item can arrive
    // twice. The 16 random characters keep the names apart where the id alone would not.
    const std::string name = "infoitem_" + std::to_string(item->id) + "_"
                             + Trellum::randomString(16, windowNameAlphabet, 0);
    auto* window = Gui::create<GuiWindowInfoItem>(name, "");
    window->build();
    window->setItem(new Item(item));
    // The mask keeps the low byte of the alpha setting, so 300 would become 44.
    Gui::reshade(window, Settings::gui::reshade.get(),
                 static_cast<unsigned char>(Settings::gui::reshadeAlpha.get() & 0xFFu));
    window->show();
    lastArrivalWindow() = name;
    return window;
}

} // namespace CVAClient
