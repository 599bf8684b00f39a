#include "client/gui/feature/gui_feature_accessible.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

#include <utility>

namespace CVAClient {
namespace {

MouseButtonKey buttonKey(sf::Mouse::Button button)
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
    owner_ = nullptr;
}

void GuiFeatureAccessible::call(const Callback& callback, GuiEvent& event)
{
    if (!callback)
        return;
    const Callback copy = callback;
    copy(owner_, event);
}

void GuiFeatureAccessible::updateKeyboard(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getKeyboard())
        return;
    if (owner_->getMembership() == GuiMembership::Window) {
        if (!GuiWindow::isActiveOrModal(owner_->getWindow()))
            return;
    } else if (!owner_->isFocused() && !owner_->isHovered()) {
        return;
    }
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    const sf::Event& e = event.getEvent();
    switch (e.type) {
    case sf::Event::KeyPressed:
        keyboardButton_ = KeyboardButton::Down;
        keyCode_ = e.key.code;
        call(onKeyPressed_, event);
        break;
    case sf::Event::KeyReleased:
        keyboardButton_ = KeyboardButton::Up;
        keyCode_ = e.key.code;
        call(onKeyReleased_, event);
        break;
    default: keyboardButton_ = KeyboardButton::None; break;
    }
}

void GuiFeatureAccessible::updateText(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getText())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    if (!owner_->isFocused())
        return;
    const sf::Event& e = event.getEvent();
    if (e.type != sf::Event::TextEntered)
        return;
    // Printable ASCII only: control characters and anything beyond ASCII
    // give no character, and neither does DEL (127). The window system sends
    // DEL as the character of the Delete key: taken as typed, every press
    // of Delete put an invisible character into the box, and a name or a
    // password was stored with it.
    const std::uint32_t c = e.text.unicode;
    if (c >= 32 && c < 127) {
        textChar_ = static_cast<char>(c);
        // Every character of the frame is kept, not only the last: a text
        // box takes what was typed once per frame, and the letters typed
        // faster than the frames came lost all but one of them (a name
        // typed quickly was saved with letters missing). The frame's events
        // bound it; the limit only guards against a box that never takes.
        if (typedPass_ != Gui::executePasses()) {
            typedText_.clear();
            typedPass_ = Gui::executePasses();
        }
        if (typedText_.size() < typedTextLimit)
            typedText_ += textChar_;
        call(onTextEntered_, event);
    } else {
        textChar_ = 0;
    }
}

std::string GuiFeatureAccessible::takeTypedText()
{
    textChar_ = 0;
    // Only the letters typed since the last execute phase: the box takes
    // them in the next one. A box whose window closed in the frame the
    // letters were typed (its Close clicked after them) ran no more in that
    // frame, and the letters waited: they came into the box the next time
    // its window ran, long after the player typed them for a window that had
    // gone. Counted by execute phases, not by passes of the event loop: a
    // resting launcher routes events in passes that execute nothing, and
    // letters dropped at each such pass went missing from a name typed there.
    if (typedPass_ != Gui::executePasses())
        typedText_.clear();
    return std::exchange(typedText_, std::string());
}

void GuiFeatureAccessible::updateTouch(const float&, GuiEvent&)
{
    if (!canAct() || Processed::getTouch())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
}

bool GuiFeatureAccessible::isInside(int x, int y) const
{
    if (!Gui::widgetContains(owner_, x, y, true))
        return false;
    if (!owner_->hasCollectable() || !owner_->getCollectable()->isEnabled())
        return true;
    for (const GuiWidget* child : owner_->getCollectable()->getChildren()) {
        if (child != nullptr && child->isVisible() && Gui::widgetContains(child, x, y, true))
            return false;
    }
    return true;
}

void GuiFeatureAccessible::updateMouse(const float&, GuiEvent& event)
{
    if (!canAct() || Processed::getMouse())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    if (mouseButton_ != MouseButton::Down)
        mouseButton_ = MouseButton::None;

    const sf::Event& e = event.getEvent();
    int x = 0;
    int y = 0;
    switch (e.type) {
    case sf::Event::MouseWheelScrolled:
        x = e.mouseWheelScroll.x;
        y = e.mouseWheelScroll.y;
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        x = e.mouseButton.x;
        y = e.mouseButton.y;
        break;
    case sf::Event::MouseMoved:
        x = e.mouseMove.x;
        y = e.mouseMove.y;
        break;
    default: return;
    }
    const bool inside = isInside(x, y);
    mouseX_ = x;
    mouseY_ = y;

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
        mouseButtonKey_ = buttonKey(e.mouseButton.button);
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
            if (inside) {
                mouseMove_ = MouseMove::Over;
                call(onMouseOver_, event);
            } else {
                mouseMove_ = MouseMove::Leave;
                call(onMouseLeave_, event);
            }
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

    if (mouseButton_ == MouseButton::Down && owner_ != nullptr)
        activateWindow();
}

void GuiFeatureAccessible::activateWindow()
{
    GuiWidget* active = Current::active;
    if (active != nullptr && active->hasDraggable() && active->getDraggable()->isDragging())
        return;
    switch (owner_->getMembership()) {
    case GuiMembership::Root: Current::active = nullptr; break;
    case GuiMembership::Window: {
        GuiWidget* window = owner_->getWindow();
        if (window == nullptr || window == active)
            return;
        // Judged where the press was made (just recorded), not where the
        // pointer is when the frame reads it: it may have moved on into the
        // window in front since, and a press on the window behind, beside
        // the front one, was then refused and the click came to nothing.
        if (active != nullptr && Gui::activeIntersects(window) && Gui::widgetContains(active, mouseX_, mouseY_, true)) {
            mouseButton_ = MouseButton::None;
            return;
        }
        if (auto* asWindow = Gui::cast<GuiWindow>(window))
            asWindow->setActive(true);
        break;
    }
    default: break;
    }
}

void GuiFeatureAccessible::execute(const float&)
{
    if (!enabled_ || owner_ == nullptr || (!owner_->isFocused() && !owner_->isHovered()))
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
    // A held key repeats on every frame once the delay has passed.
    FrameRequests::request();
    if (keyHeld_)
        return;
    const float seconds = holdClock_.elapsedSeconds();
    if (seconds > Gui::keyboardDelay) {
        GuiProfiler::log("Keyboard hold down after %0.3fs", static_cast<double>(seconds));
        keyHeld_ = true;
    }
}

} // namespace CVAClient
