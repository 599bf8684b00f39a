#pragma once
// A 32 x 32 square that shows one item: its icon from the object strip in
// the item's palette colour, the stack quantity in the corner and a tooltip
// with the item's text. The slot owns the item it shows. A click asks the
// owner first; with Alt it requests the item's details from the server, with
// Shift it types a link to the item into the open chat line. The item can be
// dragged onto another slot, which moves it there or, between two swappable
// slots, exchanges the two items; ten callbacks let the owning window veto
// or observe each step.
//
// Changes mark the slot dirty; the next Execute rebuilds icon, quantity text
// and tooltip and does nothing else that frame. Main thread only.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class Item;

class GuiWidgetItemSlot : public GuiWidget {
public:
    enum class Operation : std::int32_t { None = 0, Move = 1, Swap = 2 };
    // "None", "Move", "Swap", else "Unknown".
    static std::string operationTextForTesting(const Operation& operation);

    using ClickVeto = std::function<bool(GuiWidgetItemSlot*, Item*)>;
    using ClickNotice = std::function<void(GuiWidgetItemSlot*, Item*)>;
    using Veto = std::function<bool(GuiWidgetItemSlot*, GuiWidgetItemSlot*, Item*)>;
    using Notice = std::function<void(GuiWidgetItemSlot*, GuiWidgetItemSlot*, Item*)>;

    explicit GuiWidgetItemSlot(const std::string& name, GuiWidget* parent = nullptr);
    // Deletes the held item; a cursor carrying the slot lets go of it.
    ~GuiWidgetItemSlot() override;

    std::string getDebugText() const override { return "{itemSlot:" + name_ + "}"; }
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

    // --- Content. The setters are ignored while the slot is locked.
    // Deletes the held item and keeps this one (null empties the slot); the
    // pointer the slot already holds is kept as it is.
    void setItem(Item* item);
    // The item, and its quantity (0 without an item); the quantity stored.
    std::int32_t setItem(Item* item, const std::int32_t& quantity);
    // Forgets the held item, deleting it only when asked; ignores the lock
    // and does not mark the slot dirty.
    void detachItem(const bool& deleteItem);
    Item* getItem() const { return item_; }
    void setQuantity(const std::int32_t& quantity);
    std::int32_t getQuantity() const { return quantity_; }
    // The strip frame shown while empty; 0 shows nothing.
    void setEmptyFrame(const std::int32_t& frame);
    std::int32_t getEmptyFrame() const { return emptyFrame_; }
    // The names the test pages use.
    void setFrame(const std::int32_t& frame) { setEmptyFrame(frame); }
    void setAcceptList(const std::vector<std::int32_t>& kinds) { allowedKinds_ = kinds; }

    void setLocked(const bool& value) { locked_ = value; }
    bool isLocked() const { return locked_; }
    void setKind(const std::int32_t& value) { kind_ = value; }
    std::int32_t getKind() const { return kind_; }
    void setSwappable(const bool& value) { swappable_ = value; }
    bool isSwappable() const { return swappable_; }
    void setTargetKind(const std::int32_t& value) { targetKind_ = value; }
    std::int32_t getTargetKind() const { return targetKind_; }
    // Empty: any kind of target.
    std::vector<std::int32_t>& getAllowedKinds() { return allowedKinds_; }
    std::vector<std::int32_t> getAllowedKindsCopy() const { return allowedKinds_; }

    bool isDragging() const { return dragging_; }
    Operation getLastOperation() const { return lastOperation_; }
    bool isWaitingForDetail() const { return waitingForDetail_; }
    bool isDirty() const { return dirty_; }
    std::string getQuantityText() const { return quantityText_; }
    std::int32_t getQuantityTextX() const { return quantityTextX_; }

    // Rebuilds the empty frame, the item's icon, the quantity text and the
    // tooltip now.
    void refresh();
    // While set, or without an item, the slot shows its empty look.
    void setDragging(const bool& flag);
    // The quantity (from 2 up) in the small font, ending at the right edge
    // of a slot whose corner is (x, y).
    void drawQuantity(const int& x, const int& y, const sf::Color& colour) const;

    // --- Exchange
    // Neither null nor locked, the target's kind among the source's allowed
    // kinds (when it has any) and equal to the source's target kind.
    static bool isCompatible(const GuiWidgetItemSlot* source, const GuiWidgetItemSlot* target);
    // Both refuse a locked slot, even when forced.
    bool swap(GuiWidgetItemSlot* other, const bool& force);
    bool move(GuiWidgetItemSlot* other, const bool& force);

    // --- Callbacks: an empty veto answers true, an empty notice does nothing.
    void setOnClicked(ClickNotice callback) { onClicked_ = std::move(callback); }
    void setOnClicking(ClickVeto callback) { onClicking_ = std::move(callback); }
    void setOnMoved(Notice callback) { onMoved_ = std::move(callback); }
    void setOnMoving(Veto callback) { onMoving_ = std::move(callback); }
    void setOnReceived(Notice callback) { onReceived_ = std::move(callback); }
    void setOnReceiving(Veto callback) { onReceiving_ = std::move(callback); }
    void setOnSending(Veto callback) { onSending_ = std::move(callback); }
    void setOnSent(Notice callback) { onSent_ = std::move(callback); }
    void setOnSwapped(Notice callback) { onSwapped_ = std::move(callback); }
    void setOnSwapping(Veto callback) { onSwapping_ = std::move(callback); }
    ClickNotice getOnClicked() const { return onClicked_; }
    ClickVeto getOnClicking() const { return onClicking_; }
    Notice getOnMoved() const { return onMoved_; }
    Veto getOnMoving() const { return onMoving_; }
    Notice getOnReceived() const { return onReceived_; }
    Veto getOnReceiving() const { return onReceiving_; }
    Veto getOnSending() const { return onSending_; }
    Notice getOnSent() const { return onSent_; }
    Notice getOnSwapped() const { return onSwapped_; }
    Veto getOnSwapping() const { return onSwapping_; }

    void doClicked(GuiWidgetItemSlot* slot, Item* item);
    bool doClicking(GuiWidgetItemSlot* slot, Item* item);
    void doMoved(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    bool doMoving(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    void doReceived(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    bool doReceiving(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    bool doSending(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    void doSent(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    void doSwapped(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);
    bool doSwapping(GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other, Item* item);

private:
    void updateFrame();
    void updateItemImage();
    void updateQuantityText();
    void updateTooltip();
    // The empty frame in translucent grey, or no picture.
    void showEmptyLook();
    // The item's frame in its palette colour; no picture for a frame the
    // strip does not have.
    void showItemImage();

    static void onClick(GuiWidget* widget, GuiEvent& event);
    static void onDragStart(GuiWidget* widget, GuiEvent& event);
    static void onDrop(GuiWidget* widget, GuiEvent& event);
    static void onDragCancel(GuiWidget* widget);
    // The cursor lets go of this slot when it carries it.
    void releaseCursor();

    bool dragging_ = false;
    std::int32_t emptyFrame_ = 0;
    Item* item_ = nullptr;
    ClickNotice onClicked_;
    ClickVeto onClicking_;
    Notice onMoved_;
    Veto onMoving_;
    Notice onReceived_;
    Veto onReceiving_;
    Veto onSending_;
    Notice onSent_;
    Notice onSwapped_;
    Veto onSwapping_;
    Operation lastOperation_ = Operation::None;
    bool waitingForDetail_ = false;
    std::int32_t quantity_ = 0;
    std::int32_t quantityTextX_ = 30;
    std::string quantityText_ = "0";
    bool locked_ = false;
    bool dirty_ = false;
    std::int32_t kind_ = 98;
    bool swappable_ = false;
    std::int32_t targetKind_ = 98;
    std::vector<std::int32_t> allowedKinds_;
};

} // namespace CVAClient
