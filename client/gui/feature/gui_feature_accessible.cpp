#include "client/gui/feature/gui_feature_accessible.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

namespace CVAClient {
namespace {

MouseButtonKey buttonKeyOf(sf::Mouse::Button button)
{
    switch (button) {
    case sf::Mouse::Left: return MouseButtonKey::Left;
    case sf::Mouse::Right: return MouseButtonKey::Right;
    case sf::Mouse::Middle: return MouseButtonKey::Middle;
    case sf::Mouse::XButton1: return MouseButtonKey::Extra1;
    case sf::Mouse::XButton2: return MouseButtonKey::Extra2;
    default: return MouseButtonKey::Unknown;
    }
}

} // namespace

GuiFeatureAccessible::~GuiFeatureAccessible()
{
    onKeyPressed_ = nullptr;
    onKeyReleased_ = nullptr;
    onMouseButtonPressed_ = nullptr;
    onMouseButtonReleased_ = nullptr;
    onMouseEnter_ = nullptr;
    onMouseLeave_ = nullptr;
    onMouseOver_ = nullptr;
    onMouseWheelDown_ = nullptr;
    onMouseWheelUp_ = nullptr;
    onTextEntered_ = nullptr;
}

void GuiFeatureAccessible::call(const Callback& callback, GuiEvent& event)
{
    if (!callback)
        return;
    const Callback copy = callback;
    copy(owner_, event);
}

bool GuiFeatureAccessible::takesKeys() const
{
    if (owner_->getMembership() == GuiMembership::Window)
        return GuiWindow::isActiveOrModal(owner_->getWindow());
    return owner_->isFocused() || owner_->isHovered();
}

void GuiFeatureAccessible::updateKeyboard(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getKeyboard() || !takesKeys())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    const sf::Event& e = event.getEvent();
    if (e.type == sf::Event::KeyPressed) {
        keyboardButton_ = KeyboardButton::Down;
        keyCode_ = e.key.code;
        call(onKeyPressed_, event);
    } else if (e.type == sf::Event::KeyReleased) {
        keyboardButton_ = KeyboardButton::Up;
        keyCode_ = e.key.code;
        call(onKeyReleased_, event);
    } else {
        keyboardButton_ = KeyboardButton::None;
    }
}

void GuiFeatureAccessible::updateText(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getText())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    const sf::Event& e = event.getEvent();
    if (!owner_->isFocused() || e.type != sf::Event::TextEntered)
        return;
    // Printable ASCII only: Delete (127) arrives as text too under X11.
    const sf::Uint32 c = e.text.unicode;
    if (c >= 32 && c < 127) {
        textChar_ = static_cast<char>(c);
        call(onTextEntered_, event);
    } else {
        textChar_ = 0;
    }
}

void GuiFeatureAccessible::updateTouch(const float&, GuiEvent&)
{
    if (!canAct() || Processed::getTouch())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
}

void GuiFeatureAccessible::updateMouse(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getMouse())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    if (mouseButton_ != MouseButton::Down)
        mouseButton_ = MouseButton::None;

    const sf::Event& e = event.getEvent();
    int px = 0;
    int py = 0;
    switch (e.type) {
    case sf::Event::MouseWheelScrolled:
        px = e.mouseWheelScroll.x;
        py = e.mouseWheelScroll.y;
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        px = e.mouseButton.x;
        py = e.mouseButton.y;
        break;
    case sf::Event::MouseMoved:
        px = e.mouseMove.x;
        py = e.mouseMove.y;
        break;
    default: break;
    }
    bool overChild = false;
    if (owner_->hasCollectable() && owner_->getCollectable()->isEnabled()) {
        for (const GuiWidget* child : owner_->getCollectable()->getChildren()) {
            if (child != nullptr && child->isVisible() && Gui::widgetContains(child, px, py, true)) {
                overChild = true;
                break;
            }
        }
    }
    const bool inside = Gui::widgetContains(owner_, px, py, true) && !overChild;
    mouseX_ = px;
    mouseY_ = py;

    switch (e.type) {
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        const bool pressed = e.type == sf::Event::MouseButtonPressed;
        if (!inside) {
            owner_->setFocus(false);
            if (mouseButton_ == MouseButton::Down) {
                mouseButton_ = MouseButton::None;
                mouseButtonKey_ = MouseButtonKey::None;
            }
            break;
        }
        if (!pressed)
            owner_->setFocus(true);
        mouseButton_ = pressed ? MouseButton::Down : MouseButton::Up;
        mouseButtonKey_ = buttonKeyOf(e.mouseButton.button);
        call(pressed ? onMouseButtonPressed_ : onMouseButtonReleased_, event);
        break;
    }
    case sf::Event::MouseMoved:
        switch (mouseMove_) {
        case MouseMove::None:
            if (inside) {
                owner_->setHover(true);
                mouseMove_ = MouseMove::Enter;
                call(onMouseEnter_, event);
            }
            break;
        case MouseMove::Enter:
        case MouseMove::Over:
            owner_->setHover(true);
            mouseMove_ = inside ? MouseMove::Over : MouseMove::Leave;
            call(inside ? onMouseOver_ : onMouseLeave_, event);
            break;
        case MouseMove::Leave:
            if (inside) {
                owner_->setHover(true);
                mouseMove_ = MouseMove::Enter;
                call(onMouseEnter_, event);
            } else {
                owner_->setHover(false);
                mouseMove_ = MouseMove::None;
            }
            break;
        }
        break;
    case sf::Event::MouseWheelScrolled:
        if (!inside || e.mouseWheelScroll.delta == 0.0f) {
            mouseWheel_ = MouseWheel::None;
        } else if (e.mouseWheelScroll.delta < 0.0f) {
            mouseWheel_ = MouseWheel::Down;
            call(onMouseWheelDown_, event);
        } else {
            mouseWheel_ = MouseWheel::Up;
            call(onMouseWheelUp_, event);
        }
        break;
    default: break;
    }

    if (mouseButton_ == MouseButton::Down)
        activateWindow();
}

void GuiFeatureAccessible::activateWindow()
{
    GuiWidget* active = Current::active;
    if (active != nullptr && active->hasDraggable() && active->getDraggable()->isDragging())
        return;
    if (owner_->getMembership() == GuiMembership::Root) {
        Current::active = nullptr;
        return;
    }
    if (owner_->getMembership() != GuiMembership::Window)
        return;
    auto* window = dynamic_cast<GuiWindow*>(owner_->getWindow());
    if (window == nullptr || window == active)
        return;
    const sf::Vector2i mouse = Gui::mousePosition();
    if (Gui::activeIntersects(window) && Gui::widgetContains(active, mouse.x, mouse.y, true)) {
        mouseButton_ = MouseButton::None;
        return;
    }
    window->setActive(true);
}

void GuiFeatureAccessible::execute(const float&)
{
    if (!enabled_ || owner_ == nullptr || !(owner_->isFocused() || owner_->isHovered()))
        return;
    if (keyboardButton_ != KeyboardButton::Down) {
        keyHeld_ = false;
        holdTiming_ = false;
        return;
    }
    if (!keyHeld_ && !holdTiming_) {
        holdClock_.restart();
        holdTiming_ = true;
    }
    if (keyHeld_)
        return;
    const float seconds = holdClock_.elapsedSeconds();
    if (seconds > Gui::keyboardDelay) {
        GuiProfiler::log("Keyboard hold down after %0.3fs", static_cast<double>(seconds));
        keyHeld_ = true;
    }
}

} // namespace CVAClient
