#include "client/gui/widget/gui_widget_item_slot.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/chat/chat_command.h"
#include "client/chat/chat_input_line.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/world/item_requests.h"
#include "client/world/item_view.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"
#include "trellum/text.h"

#include <cstdio>

namespace CVAClient {
namespace {

const sf::Color opaqueWhite(255, 255, 255, 255);
const sf::Color translucentGrey(127, 127, 127, 127);

GuiWidgetCursor* cursorWidget() { return dynamic_cast<GuiWidgetCursor*>(Gui::layer(4)); }

// A local copy, so that a callback may replace itself.
template <typename Callback, typename... Args>
bool ask(const Callback& callback, Args... args)
{
    if (!callback)
        return true;
    const Callback copy = callback;
    return copy(args...);
}

template <typename Callback, typename... Args>
void tell(const Callback& callback, Args... args)
{
    if (!callback)
        return;
    const Callback copy = callback;
    copy(args...);
}

} // namespace

std::string GuiWidgetItemSlot::operationTextForTesting(const Operation& operation)
{
    switch (operation) {
    case Operation::None: return "None";
    case Operation::Move: return "Move";
    case Operation::Swap: return "Swap";
    }
    return "Unknown";
}

GuiWidgetItemSlot::GuiWidgetItemSlot(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    GuiFeatureClickable* clickable = getClickable();
    clickable->setEnabled(true);
    clickable->setOnClick(&GuiWidgetItemSlot::onClick);
    GuiFeatureDraggable* draggable = getDraggable();
    draggable->setEnabled(true);
    draggable->setNoMove(true);
    draggable->setOnDragStart(&GuiWidgetItemSlot::onDragStart);
    draggable->setOnDrop(&GuiWidgetItemSlot::onDrop);
    draggable->setOnDragCancel(&GuiWidgetItemSlot::onDragCancel);
    setEnabled(true, false);
    setSize(32, 32);
    GuiFeatureTexturable* texturable = getTexturable();
    texturable->setImageStrip(AssetProvider::get<AssetImageStrip>("graphic_object"), 0, false);
    texturable->setEnabled(false);
    getTooltip()->setEnabled(true);
    getTooltip()->setWrapWidth(300);
    type_ = GuiType::WidgetItemSlot;
    setVisible(true, false);
}

GuiWidgetItemSlot::~GuiWidgetItemSlot()
{
    releaseCursor();
    delete item_;
    item_ = nullptr;
    onClicked_ = nullptr;
    onClicking_ = nullptr;
    onMoved_ = nullptr;
    onMoving_ = nullptr;
    onReceived_ = nullptr;
    onReceiving_ = nullptr;
    onSending_ = nullptr;
    onSent_ = nullptr;
    onSwapped_ = nullptr;
    onSwapping_ = nullptr;
    allowedKinds_.clear();
}

void GuiWidgetItemSlot::releaseCursor()
{
    GuiWidgetCursor* cursor = cursorWidget();
    if (cursor != nullptr && cursor->getDragSlot() == this)
        cursor->setDragSlot(nullptr);
}

// --- Content -----------------------------------------------------------------------------------

void GuiWidgetItemSlot::setItem(Item* item)
{
    if (locked_)
        return;
    if (item != item_) {
        delete item_;
        item_ = item;
    }
    dirty_ = true;
}

std::int32_t GuiWidgetItemSlot::setItem(Item* item, const std::int32_t& quantity)
{
    if (locked_)
        return quantity_;
    setItem(item);
    quantity_ = item != nullptr ? quantity : 0;
    dirty_ = true;
    return quantity_;
}

void GuiWidgetItemSlot::detachItem(const bool& deleteItem)
{
    if (deleteItem)
        delete item_;
    item_ = nullptr;
}

void GuiWidgetItemSlot::setQuantity(const std::int32_t& quantity)
{
    if (locked_)
        return;
    quantity_ = quantity;
    dirty_ = true;
}

void GuiWidgetItemSlot::setEmptyFrame(const std::int32_t& frame)
{
    emptyFrame_ = frame;
    dirty_ = true;
}

// --- Presentation ------------------------------------------------------------------------------

void GuiWidgetItemSlot::refresh()
{
    dirty_ = false;
    updateFrame();
    updateItemImage();
    updateQuantityText();
    updateTooltip();
}

void GuiWidgetItemSlot::updateFrame()
{
    GuiFeatureTexturable* texturable = getTexturable();
    // A frame the strip does not have shows nothing; a negative one too:
    // the strip refuses a frame it lacks and keeps the one it had, so the
    // empty slot showed the icon of the item it held before.
    if (emptyFrame_ < 0 || static_cast<std::int64_t>(emptyFrame_) + 1 > texturable->getFrameCount())
        emptyFrame_ = 0;
    texturable->setEnabled(emptyFrame_ != 0);
    texturable->setFrame(static_cast<std::uint32_t>(emptyFrame_));
    texturable->setColor(emptyFrame_ != 0 ? translucentGrey : opaqueWhite);
}

void GuiWidgetItemSlot::showItemImage()
{
    GuiFeatureTexturable* texturable = getTexturable();
    const std::int32_t frame = item_->getImageNum();
    // An icon number beyond the strip (the server's data) draws no icon: the
    // strip would refuse the frame and keep its last one, showing this item
    // with another item's icon.
    if (texturable->getStrip() == nullptr || frame < 0
        || static_cast<std::uint32_t>(frame) >= texturable->getFrameCount()) {
        texturable->setEnabled(false);
        return;
    }
    texturable->setEnabled(true);
    texturable->setFrame(static_cast<std::uint32_t>(frame));
    texturable->setColor(paletteColor(item_->getImageColor()));
}

void GuiWidgetItemSlot::showEmptyLook()
{
    GuiFeatureTexturable* texturable = getTexturable();
    if (emptyFrame_ == 0) {
        texturable->setEnabled(false);
        return;
    }
    texturable->setEnabled(true);
    texturable->setFrame(static_cast<std::uint32_t>(emptyFrame_));
    texturable->setColor(translucentGrey);
}

void GuiWidgetItemSlot::updateItemImage()
{
    if (item_ == nullptr)
        return;
    showItemImage();
    waitingForDetail_ = item_->getDetail() != 0;
}

void GuiWidgetItemSlot::updateQuantityText()
{
    quantityText_ = std::to_string(quantity_);
    quantityTextX_ = 32 - 2 * static_cast<std::int32_t>(quantityText_.size());
}

void GuiWidgetItemSlot::updateTooltip()
{
    const std::string text = Trellum::trim(item_ != nullptr ? item_->toText(quantity_) : "(empty)");
    GuiFeatureTooltip* tooltip = getTooltip();
    tooltip->setEnabled(false);
    if (!text.empty()) {
        tooltip->setEnabled(true);
        tooltip->setText(text);
    }
}

void GuiWidgetItemSlot::setDragging(const bool& flag)
{
    dragging_ = flag;
    if (flag || item_ == nullptr)
        showEmptyLook();
    else
        showItemImage();
}

void GuiWidgetItemSlot::drawQuantity(const int& x, const int& y, const sf::Color& colour) const
{
    if (quantity_ < 2)
        return;
    Canvas::smallTextCentered(x + quantityTextX_, y + 2, colour, quantityText_);
}

// --- Phases ------------------------------------------------------------------------------------

void GuiWidgetItemSlot::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetItemSlot)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
}

void GuiWidgetItemSlot::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetItemSlot)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (waitingForDetail_ && item_ != nullptr && item_->getDetail() == 0) {
        waitingForDetail_ = false;
        dirty_ = true;
    }
    if (dirty_) {
        refresh();
        return;
    }
    GuiWidget::execute(elapsed);
}

void GuiWidgetItemSlot::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetItemSlot)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        const int x = getX(true);
        const int y = getY(true);
        GuiFeatureColorizable* colours = getColorizable();
        const sf::Color colour = colours->getCurrent(true, true, true);
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, getWidth(), getHeight(), background);
        if (texturable_ != nullptr)
            texturable_->draw(x, y);
        if (!dragging_)
            drawQuantity(x, y, colour);
        Gui::drawFrame(x, y, getWidth(), getHeight(), colour);
    }
    GuiWidget::draw(elapsed);
}

// --- Click and drag ----------------------------------------------------------------------------

void GuiWidgetItemSlot::onClick(GuiWidget* widget, GuiEvent&)
{
    auto* slot = dynamic_cast<GuiWidgetItemSlot*>(widget);
    if (slot == nullptr || slot->item_ == nullptr)
        return;
    slot->lastOperation_ = Operation::None;
    if (!slot->doClicking(slot, slot->item_))
        return;
    // The owner may have emptied the slot while it was asked: the item held
    // before the question was then freed, and the details request or the
    // chat link read freed memory.
    Item* item = slot->item_;
    if (item == nullptr)
        return;
    const KeyboardModifiers keys = GuiKeyboard::modifiers();
    if (keys.alt) {
        requestItem(item->getId());
    } else if (keys.shift) {
        if (!ChatCommand::isConnected() || !isChatLineOpen() || isSplitPromptOpen())
            return;
        char link[32];
        std::snprintf(link, sizeof link, "[&i%d]", static_cast<int>(item->getId()));
        for (const char* c = link; *c != '\0'; ++c)
            handle_input_char(static_cast<unsigned char>(*c));
    }
    slot->doClicked(slot, item);
}

void GuiWidgetItemSlot::onDragStart(GuiWidget* widget, GuiEvent&)
{
    auto* slot = dynamic_cast<GuiWidgetItemSlot*>(widget);
    if (!Gui::isLeftButtonDown() || slot == nullptr || slot->locked_ || slot->item_ == nullptr)
        return;
    slot->setDragging(true);
    if (GuiWidgetCursor* cursor = cursorWidget())
        cursor->setDragSlot(slot);
}

void GuiWidgetItemSlot::onDrop(GuiWidget* widget, GuiEvent&)
{
    auto* slot = dynamic_cast<GuiWidgetItemSlot*>(widget);
    if (slot == nullptr)
        return;
    // The drag look ends in every case, also for a slot locked or emptied
    // while its item was under the pointer: left for those, the slot kept
    // its empty look and the cursor went on carrying the item's icon after
    // the button was released, until another drag replaced it.
    if (slot->dragging_)
        slot->setDragging(false);
    slot->releaseCursor();
    if (slot->locked_ || slot->item_ == nullptr)
        return;
    auto* target = dynamic_cast<GuiWidgetItemSlot*>(Current::hover);
    if (target == nullptr)
        return;
    if (slot->swappable_ && target->swappable_)
        slot->swap(target, false);
    else
        slot->move(target, false);
}

void GuiWidgetItemSlot::onDragCancel(GuiWidget* widget)
{
    auto* slot = dynamic_cast<GuiWidgetItemSlot*>(widget);
    if (slot == nullptr)
        return;
    if (slot->dragging_)
        slot->setDragging(false);
    slot->releaseCursor();
}

// --- Exchange ----------------------------------------------------------------------------------

bool GuiWidgetItemSlot::isCompatible(const GuiWidgetItemSlot* source, const GuiWidgetItemSlot* target)
{
    if (source == nullptr || target == nullptr || source->locked_ || target->locked_)
        return false;
    if (!source->allowedKinds_.empty()) {
        bool allowed = false;
        for (const std::int32_t kind : source->allowedKinds_)
            allowed = allowed || kind == target->kind_;
        if (!allowed)
            return false;
    }
    return source->targetKind_ == target->kind_;
}

bool GuiWidgetItemSlot::swap(GuiWidgetItemSlot* other, const bool& force)
{
    GuiWidgetItemSlot* a = this;
    GuiWidgetItemSlot* b = other;
    if (b == nullptr || a->getId() == b->getId() || (!force && !isCompatible(a, b)))
        return false;
    // A locked slot would drop the item it is given: refused even forced.
    if (a->locked_ || b->locked_)
        return false;
    a->lastOperation_ = Operation::Swap;
    b->lastOperation_ = Operation::Swap;
    Item* qa = a->item_;
    Item* qb = b->item_;
    const std::int32_t na = a->quantity_;
    const std::int32_t nb = b->quantity_;
    if (!a->doSwapping(a, b, qa) || !b->doSwapping(b, a, qb) || !a->doSending(a, b, qa)
        || !a->doReceiving(a, b, qb) || !b->doSending(b, a, qb) || !b->doReceiving(b, a, qa))
        return false;
    b->detachItem(false);
    b->setItem(qa);
    b->setQuantity(na);
    b->dirty_ = true;
    a->detachItem(false);
    a->setItem(qb);
    a->setQuantity(nb);
    a->dirty_ = true;
    a->doSwapped(a, b, qa);
    b->doSwapped(b, a, qb);
    a->doSent(a, b, qa);
    a->doReceived(a, b, qb);
    b->doSent(b, a, qb);
    b->doReceived(b, a, qa);
    return true;
}

bool GuiWidgetItemSlot::move(GuiWidgetItemSlot* other, const bool& force)
{
    GuiWidgetItemSlot* a = this;
    GuiWidgetItemSlot* b = other;
    if (b == nullptr || a->getId() == b->getId() || (!force && !isCompatible(a, b)) || a->item_ == nullptr)
        return false;
    if (a->locked_ || b->locked_)
        return false;
    a->lastOperation_ = Operation::Move;
    b->lastOperation_ = Operation::Move;
    Item* qa = a->item_;
    const std::int32_t na = a->quantity_;
    // The target is told of the item it receives.
    if (!a->doMoving(a, b, qa) || !a->doSending(a, b, qa) || !b->doReceiving(b, a, qa))
        return false;
    if (b->item_ != nullptr)
        return false;
    b->setItem(qa);
    b->setQuantity(na);
    b->dirty_ = true;
    a->detachItem(false);
    a->setQuantity(0);
    a->dirty_ = true;
    a->doMoved(a, b, qa);
    a->doSent(a, b, qa);
    b->doReceived(b, a, qa);
    return true;
}

// --- Invokers ----------------------------------------------------------------------------------

void GuiWidgetItemSlot::doClicked(GuiWidgetItemSlot* slot, Item* item) { tell(onClicked_, slot, item); }
bool GuiWidgetItemSlot::doClicking(GuiWidgetItemSlot* slot, Item* item) { return ask(onClicking_, slot, item); }
void GuiWidgetItemSlot::doMoved(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    tell(onMoved_, slot, other, item);
}
bool GuiWidgetItemSlot::doMoving(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    return ask(onMoving_, slot, other, item);
}
void GuiWidgetItemSlot::doReceived(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    tell(onReceived_, slot, other, item);
}
bool GuiWidgetItemSlot::doReceiving(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    return ask(onReceiving_, slot, other, item);
}
bool GuiWidgetItemSlot::doSending(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    return ask(onSending_, slot, other, item);
}
void GuiWidgetItemSlot::doSent(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    tell(onSent_, slot, other, item);
}
void GuiWidgetItemSlot::doSwapped(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    tell(onSwapped_, slot, other, item);
}
bool GuiWidgetItemSlot::doSwapping(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item)
{
    return ask(onSwapping_, slot, other, item);
}

} // namespace CVAClient
