#include "client/gui/feature/gui_feature_clickable.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

namespace CVAClient {
namespace {

// Where a mouse event happened; the pointer's position now for any other
// event. A frame reads the events that came while the last one drew, so the
// pointer may have moved on since: a press judged by where the pointer is
// when it is read missed the widget it was made on, and on a busy machine a
// list row clicked just before Login lost its click while Login took its own.
sf::Vector2i eventPosition(const sf::Event& e)
{
    switch (e.type) {
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: return {e.mouseButton.x, e.mouseButton.y};
    case sf::Event::MouseMoved: return {e.mouseMove.x, e.mouseMove.y};
    case sf::Event::MouseWheelScrolled: return {e.mouseWheelScroll.x, e.mouseWheelScroll.y};
    default: return Gui::mousePosition();
    }
}

} // namespace

GuiFeatureClickable::GuiFeatureClickable(GuiWidget* owner) : GuiFeature(owner) {}

GuiFeatureClickable::~GuiFeatureClickable()
{
    onClick_ = nullptr;
    owner_ = nullptr;
    clickEvent_ = GuiEvent();
}

void GuiFeatureClickable::updateMouse(const float&, GuiEvent& event)
{
    if (event.isHandled() || !canAct() || Processed::getMouse())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    GuiFeatureAccessible* accessible = owner_->getAccessible();
    const MouseButton state = accessible->getMouseButton();
    const MouseButtonKey key = accessible->getMouseButtonKey();
    const bool up = state == MouseButton::Up;
    const bool matches = clickButton_ == MouseButtonKey::None ? key != MouseButtonKey::None : key == clickButton_;
    if (state == MouseButton::Down) {
        const sf::Vector2i mouse = eventPosition(event.getEvent());
        armed_ = Gui::widgetContains(owner_, mouse.x, mouse.y, true);
    } else if (state == MouseButton::None) {
        // No press is held over the owner: an arming left by an unmatched
        // press (a right press on a left-click widget) must not survive to
        // turn a later release into a click.
        armed_ = false;
    }
    registerClick(event, up, matches, armed_);
    if (clicked_) {
        armed_ = false;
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
    const KeyboardButton state = accessible->getKeyboardButton();
    const int code = accessible->getKeyCode();
    const bool up = state == KeyboardButton::Up;
    const bool matches = clickKey_ == -1 ? code != -1 : code == clickKey_;
    const bool keyArmed = keyArmed_;
    // Only a specific click key arms the keyboard path; an "any key" click
    // stays armed by the mouse alone.
    keyArmed_ = clickKey_ != -1 && state == KeyboardButton::Down && code == clickKey_;
    registerClick(event, up, matches, armed_ || (keyArmed && up && matches));
    if (clicked_) {
        keyArmed_ = false;
        Processed::setKeyboard(true, accessible);
        event.setHandled(true);
    }
}

void GuiFeatureClickable::registerClick(GuiEvent& event, const bool& up, const bool& matches, const bool& armed)
{
    if (owner_ == nullptr || clicked_ || event.isHandled())
        return;
    if (Current::modal != nullptr && Current::modal != owner_->getWindow())
        return;
    if (!up || !matches || !armed)
        return;
    armed_ = false;
    const sf::Vector2i mouse = eventPosition(event.getEvent());
    const auto activeTakes = [&](GuiWidget* widget) {
        return Current::active != nullptr && Gui::activeIntersects(widget)
               && Gui::widgetContains(Current::active, mouse.x, mouse.y, true);
    };
    switch (owner_->getMembership()) {
    case GuiMembership::Root:
        if (activeTakes(owner_))
            return;
        break;
    case GuiMembership::Window:
        if (!GuiWindow::isActiveOrModal(owner_->getWindow()) && activeTakes(owner_->getWindow()))
            return;
        break;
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

bool GuiFeatureClickable::consumeClick()
{
    const bool clicked = clicked_;
    clicked_ = false;
    return clicked;
}

} // namespace CVAClient
