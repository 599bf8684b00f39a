#include "client/gui/feature/gui_feature_draggable.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

#include <algorithm>

namespace CVAClient {

GuiFeatureDraggable::~GuiFeatureDraggable()
{
    onDragStart_ = nullptr;
    onDrop_ = nullptr;
    onDrag_ = nullptr;
    onMove_ = nullptr;
    onDragCancel_ = nullptr;
    pressEvent_ = GuiEvent();
    releaseEvent_ = GuiEvent();
    moveEvent_ = GuiEvent();
}

bool GuiFeatureDraggable::mayRun() const
{
    return canAct() && (Current::drag == nullptr || Current::drag == owner_);
}

void GuiFeatureDraggable::update(const float&, GuiEvent& event)
{
    if (!mayRun() || Processed::getMouse())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    const MouseButton button = owner_->getAccessible()->getMouseButton();
    switch (event.getEvent().type) {
    case sf::Event::MouseButtonPressed:
        if (!dragging_ && button == MouseButton::Down)
            pressEvent_ = event;
        break;
    case sf::Event::MouseButtonReleased:
        if (button == MouseButton::Up)
            releaseEvent_ = event;
        break;
    case sf::Event::MouseMoved:
        if (dragging_)
            moveEvent_ = event;
        break;
    default: break;
    }
}

void GuiFeatureDraggable::prepare(const float&)
{
    if (!mayRun())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Prepare);
    if (dragging_ && !Gui::isLeftButtonDown())
        drop();
}

void GuiFeatureDraggable::drop()
{
    if (isWindowType(owner_->getType())) {
        if (auto* window = Gui::cast<GuiWindow>(owner_); window != nullptr && window->isRememberPosition())
            window->savePosition();
    }
    if (onDrop_) {
        const Callback copy = onDrop_;
        copy(owner_, releaseEvent_);
    }
    pressEvent_ = GuiEvent();
    releaseEvent_ = GuiEvent();
    moveEvent_ = GuiEvent();
    dragging_ = false;
    stepTaken_ = false;
    if (Current::drag == owner_)
        Current::drag = nullptr;
}

void GuiFeatureDraggable::cancel()
{
    pressEvent_ = GuiEvent();
    releaseEvent_ = GuiEvent();
    moveEvent_ = GuiEvent();
    dragging_ = false;
    stepTaken_ = false;
    if (Current::drag == owner_)
        Current::drag = nullptr;
    if (onDragCancel_) {
        const CancelCallback copy = onDragCancel_;
        copy(owner_);
    }
}

void GuiFeatureDraggable::execute(const float&)
{
    if (!Gui::isLeftButtonDown())
        stepTaken_ = false;
    if (!mayRun())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Execute);
    const int absX = owner_->getX(true);
    const int absY = owner_->getY(true);
    GuiFeatureAccessible* accessible = owner_->getAccessible();

    // The button must still be held: a press whose release went to another
    // widget leaves the accessible feature at Down after the drop, and the
    // next frame started a drag with no button held: the window followed
    // the bare pointer until the player clicked again.
    if (!dragging_ && accessible->getMouseButton() == MouseButton::Down && Gui::isLeftButtonDown()) {
        const sf::Vector2i mouse = Gui::mousePosition();
        if (useHandle_
            && !Gui::rectContains(handle_.left, handle_.top, handle_.width, handle_.height, mouse.x - absX,
                                  mouse.y - absY, true))
            return;
        dragging_ = true;
        // The next step of a one-step drag keeps its grab point: the
        // accessible feature's pointer is the last event's, and the movement
        // since the last step would be lost with it.
        if (!stepTaken_) {
            grabX_ = absX - std::max(0, accessible->getMouseX());
            grabY_ = absY - std::max(0, accessible->getMouseY());
        }
        if (Current::drag == nullptr)
            Current::drag = owner_;
        if (onDragStart_) {
            const Callback copy = onDragStart_;
            copy(owner_, pressEvent_);
        }
    }
    if (!dragging_)
        return;

    const sf::Vector2i mouse = Gui::mousePosition();
    const int dx = grabX_ + mouse.x - absX;
    const int dy = grabY_ + mouse.y - absY;
    GuiWidget* parent = owner_->getParent();
    if (dx != 0 && !noMove_) {
        int x = owner_->getX() + dx;
        if (x < limitLeft_)
            x = limitLeft_;
        else if (parent != nullptr && x + owner_->getWidth() > parent->getWidth() - limitRight_)
            x = parent->getWidth() - limitRight_ - owner_->getWidth();
        owner_->setPosition(x, owner_->getY());
    }
    if (dy != 0 && !noMove_) {
        int y = owner_->getY() + dy;
        if (y < limitTop_)
            y = limitTop_;
        else if (parent != nullptr && y + owner_->getHeight() > parent->getHeight() - limitBottom_)
            y = parent->getHeight() - limitBottom_ - owner_->getHeight();
        owner_->setPosition(owner_->getX(), y);
    }
    if (dx == 0 && dy == 0)
        return;
    // An owner that stays put reports the movement since the last step:
    // the grab point follows the pointer.
    if (noMove_) {
        grabX_ -= dx;
        grabY_ -= dy;
    }
    if (onMove_) {
        const MoveCallback copy = onMove_;
        copy(owner_, moveEvent_, dx, dy);
    }
    if (onDrag_) {
        const Callback copy = onDrag_;
        copy(owner_, moveEvent_);
    }
    // A one-step drag hands Current::drag back after each step, so that it
    // never outlives the held button; the next Execute takes it again while
    // the button is still down.
    if (oneStep_) {
        dragging_ = false;
        stepTaken_ = true;
        if (Current::drag == owner_)
            Current::drag = nullptr;
    }
}

} // namespace CVAClient
