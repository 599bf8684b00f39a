#pragma once
// Drags a widget with the mouse: windows by their title strip, and any
// widget that switches the feature on. While a drag runs the owner is
// Current::drag and no other widget starts one. A drag starts in the
// Execute phase that sees the owner's accessible feature report the left
// button Down while the button is held (inside the handle when one is set), moves the owner inside
// its parent (within the four margins) so that the grab point stays under
// the pointer, and ends in the first Prepare phase that reads the button
// up from the mouse itself, so a release that went to another widget still
// drops. Start, every step and the drop are reported through callbacks.
// A drag whose owner is hidden or disabled before the button is up, or
// whose release no drop took, is cancelled by the root at the end of its
// Prepare phase: no drop, no saved position, only the cancel callback.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_event.h"

#include <SFML/Graphics/Rect.hpp>

#include <functional>

namespace CVAClient {

class GuiFeatureDraggable : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;
    using MoveCallback = std::function<void(GuiWidget*, GuiEvent&, const int&, const int&)>;
    using CancelCallback = std::function<void(GuiWidget*)>;

    explicit GuiFeatureDraggable(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureDraggable();

    // Records the press, release and move events of the drag.
    void update(const float& seconds, GuiEvent& event);
    // Drop detection: the left button read up while a drag runs.
    void prepare(const float& seconds);
    // Start and movement.
    void execute(const float& seconds);

    // With enable and a non-zero width and height the handle is used and
    // stored; otherwise it is switched off and zeroed.
    void setHandle(const bool& enable, const int& left, const int& top, const int& width, const int& height)
    {
        useHandle_ = enable && width != 0 && height != 0;
        handle_ = useHandle_ ? sf::IntRect(left, top, width, height) : sf::IntRect();
    }
    sf::IntRect getHandle() const { return handle_; }
    bool isUseHandle() const { return useHandle_; }
    // The margins the owner keeps from its parent's edges while moved.
    void setLimits(const int& top, const int& bottom, const int& left, const int& right)
    {
        limitTop_ = top;
        limitBottom_ = bottom;
        limitLeft_ = left;
        limitRight_ = right;
    }
    // The owner stays where it is; the callbacks still report the steps,
    // each as the pointer's movement since the step before.
    void setNoMove(const bool& value) { noMove_ = value; }
    bool isNoMove() const { return noMove_; }
    // The drag ends after every step and starts again while the button is
    // held.
    void setOneStep(const bool& value) { oneStep_ = value; }
    bool isOneStep() const { return oneStep_; }
    bool isDragging() const { return dragging_; }

    void setOnDragStart(Callback callback) { onDragStart_ = std::move(callback); }
    void setOnDrop(Callback callback) { onDrop_ = std::move(callback); }
    void setOnDrag(Callback callback) { onDrag_ = std::move(callback); }
    void setOnMove(MoveCallback callback) { onMove_ = std::move(callback); }
    Callback getOnDragStart() const { return onDragStart_; }
    Callback getOnDrop() const { return onDrop_; }
    Callback getOnDrag() const { return onDrag_; }
    MoveCallback getOnMove() const { return onMove_; }
    void setOnDragCancel(CancelCallback callback) { onDragCancel_ = std::move(callback); }
    CancelCallback getOnDragCancel() const { return onDragCancel_; }

    // Ends a drag without a drop: the stored events emptied, not dragging,
    // Current::drag released when it is the owner, then the cancel callback.
    void cancel();

private:
    // Enabled, with an owner enabled and visible through its ancestors, and
    // no other widget being dragged.
    bool mayRun() const;
    // Ends the drag: the drop callback, the stored events emptied, and
    // Current::drag released when it is the owner.
    void drop();

    bool noMove_ = false;
    bool useHandle_ = false;
    sf::IntRect handle_;
    int limitTop_ = 0;
    int limitBottom_ = 0;
    int limitLeft_ = 0;
    int limitRight_ = 0;
    GuiEvent pressEvent_;
    GuiEvent releaseEvent_;
    GuiEvent moveEvent_;
    int grabX_ = 0;
    int grabY_ = 0;
    Callback onDragStart_;
    Callback onDrop_;
    Callback onDrag_;
    MoveCallback onMove_;
    CancelCallback onDragCancel_;
    bool oneStep_ = false;
    bool dragging_ = false;
    // A one-step drag has taken a step and the button is still held: the
    // next step goes on from the same grab point.
    bool stepTaken_ = false;
};

} // namespace CVAClient
