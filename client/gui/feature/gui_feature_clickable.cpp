#include "client/gui/feature/gui_feature_clickable.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

namespace CVAClient {

GuiFeatureClickable::~GuiFeatureClickable()
{
    onClick_ = nullptr;
    clickEvent_ = GuiEvent();
}

bool GuiFeatureClickable::consumeClick()
{
    const bool clicked = clicked_;
    clicked_ = false;
    return clicked;
}

void GuiFeatureClickable::updateMouse(const float&, GuiEvent& event)
{
    if (event.isHandled() || !canAct() || Processed::getMouse())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    GuiFeatureAccessible* accessible = owner_->getAccessible();
    const bool up = accessible->getMouseButton() == MouseButton::Up;
    const bool matches = clickButton_ == MouseButtonKey::None
                             ? accessible->getMouseButtonKey() != MouseButtonKey::None
                             : accessible->getMouseButtonKey() == clickButton_;
    if (accessible->getMouseButton() == MouseButton::Down) {
        const sf::Vector2i mouse = Gui::mousePosition();
        armed_ = Gui::widgetContains(owner_, mouse.x, mouse.y, true);
    } else if (accessible->getMouseButton() == MouseButton::None) {
        // A press that never matched leaves nothing armed behind it.
        armed_ = false;
    }
    registerClick(event, up, matches);
    if (clicked_) {
        Processed::setMouse(true, accessible);
        event.setHandled(true);
    }
}

void GuiFeatureClickable::updateKeyboard(const float&, GuiEvent& event)
{
    if (event.isHandled() || !canAct() || !owner_->isFocused() || Processed::getKeyboard())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    GuiFeatureAccessible* accessible = owner_->getAccessible();
    const bool up = accessible->getKeyboardButton() == KeyboardButton::Up;
    const bool matches =
        clickKey_ == -1 ? accessible->getKeyCode() != -1 : accessible->getKeyCode() == clickKey_;
    registerClick(event, up, matches);
    if (clicked_) {
        Processed::setKeyboard(true, accessible);
        event.setHandled(true);
    }
}

void GuiFeatureClickable::registerClick(GuiEvent& event, bool up, bool matches)
{
    if (owner_ == nullptr || clicked_ || event.isHandled())
        return;
    if (Current::modal != nullptr && Current::modal != owner_->getWindow())
        return;
    if (!up || !matches || !armed_)
        return;
    armed_ = false;
    const sf::Vector2i mouse = Gui::mousePosition();
    const bool mouseInActive = Gui::widgetContains(Current::active, mouse.x, mouse.y, true);
    switch (owner_->getMembership()) {
    case GuiMembership::Root:
        if (Current::active != nullptr && Gui::activeIntersects(owner_) && mouseInActive)
            return;
        break;
    case GuiMembership::Window: {
        GuiWidget* window = owner_->getWindow();
        if (!GuiWindow::isActiveOrModal(window) && Gui::activeIntersects(window) && mouseInActive)
            return;
        break;
    }
    default: break;
    }
    clickEvent_ = event;
    clicked_ = true;
}

void GuiFeatureClickable::execute(const float&)
{
    if (!canAct())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Execute);
    if (!clicked_)
        return;
    owner_->setFocus(true);
    if (onClick_) {
        const Callback copy = onClick_;
        copy(owner_, clickEvent_);
    }
    clicked_ = false;
}

} // namespace CVAClient
