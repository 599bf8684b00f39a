/*
 * Implements the base widget: a tree node with position, size and flags, whose abilities are
 * feature objects created on first request. The constructor links the node to its parent and
 * derives its layer and window from the ancestors. The phases prepare, update, execute and draw
 * each serve the widget and hand the call on to its child collection. Focus and hover live both in
 * flags here and in the shared Current pointers, so their setters must handle the two together.
 */
#include "client/gui/widget/gui_widget.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_event.h"
#include "client/gui/feature/gui_feature_processable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"

#include <SFML/Window/Keyboard.hpp>

#include <string_view>

namespace CVAClient {
namespace {

// Creates the feature at the first request, so a getter built on it changes a widget that lacks
// the feature. Code that only wants to look tests the slot instead. The widget owns the result
// until its destructor deletes it.
template <typename Feature>
Feature* featureOf(Feature*& slot, GuiWidget* owner)
{
    if (slot == nullptr)
        slot = new Feature(owner);
    return slot;
}

// Empties the slot as well, so a test made later in the teardown finds null and not a dangling
// pointer. A slot that was never filled is fine, as deleting null does nothing.
template <typename Feature>
void deleteFeature(Feature*& slot)
{
    delete slot;
    slot = nullptr;
}

} // namespace

// The name decides the role: the five reserved names become parentless tops, even if a parent is
// passed, and any other widget hangs below the given parent or layer 0. The derived part does not
// exist yet while this runs, so virtual calls made on the widget from here reach GuiWidget's own
// versions.
GuiWidget::GuiWidget(const std::string& name, GuiWidget* parent) : id_(nextWidgetId_++), name_(name)
{
    using namespace std::string_view_literals;
    const std::string_view own = name_;
    if (own == "cursor"sv) {
        membership_ = GuiMembership::Base;
        return;
    }
    if (own == "pickers"sv) {
        membership_ = GuiMembership::Unknown;
        return;
    }
    if (own == "root"sv || own == "tooltips"sv || own == "windows"sv) {
        rootLayer_ = own == "root"sv;
        tooltipsLayer_ = own == "tooltips"sv;
        windowsLayer_ = own == "windows"sv;
        membership_ = GuiMembership::Base;
        return;
    }

    // If layer 0 does not exist either, the widget stays outside the tree: in no child list,
    // without layer root or window.
    parent_ = parent != nullptr ? parent : Gui::layer(0);
    if (parent_ == nullptr) {
        Gui::error("Widget construction failed! The widget called \"" + name_
                       + "\" has no parent widget! The program may produce a memory leak!",
                   false, __FILE__, __LINE__);
        return;
    }
    // A parent without a collection is not given one here. The child still takes its position and
    // flags through parent_, but it is not listed for the parent's phases.
    if (parent_->hasCollectable())
        parent_->getCollectable()->add(this);

    // The walk ends at the topmost ancestor, which for a properly rooted widget is one of the
    // reserved names. The result is kept because execute consults it on each call.
    layerRoot_ = parent_;
    while (layerRoot_->parent_ != nullptr)
        layerRoot_ = layerRoot_->parent_;

    // Four names are known here; a widget placed below "cursor" matches none of them and takes the
    // error branch.
    const std::string_view layerName = layerRoot_->name_;
    if (layerName == "pickers"sv) {
        membership_ = GuiMembership::Unknown;
    } else if (layerName == "root"sv) {
        membership_ = GuiMembership::Root;
    } else if (layerName == "tooltips"sv) {
        membership_ = GuiMembership::Tooltip;
    } else if (layerName == "windows"sv) {
        membership_ = GuiMembership::Window;
        // Climbs from the widget itself to the ancestor directly below the windows layer. In
        // windows > settings > panel > button, the button's window_ is settings, and settings gets
        // itself.
        for (GuiWidget* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_) {
            if (ancestor->parent_ != nullptr && ancestor->parent_->windowsLayer_) {
                window_ = ancestor;
                break;
            }
        }
    } else {
        Gui::error("Widget construction failed! Membership for the widget called \"" + name_
                       + "\" is unknown! The program may produce a memory leak!",
                   false, __FILE__, __LINE__);
    }
}

GuiWidget::~GuiWidget()
{
    // Every widget that dies leaves the interaction state, not only the one
    // the destroy queue names: a focused text box or a hovered button that
    // died with its window stayed Current::focus or Current::hover, and the
    // next key or move went through a freed widget and crashed the client.
    Gui::forgetWidget(this);
    deleteFeature(accessible_);
    deleteFeature(clickable_);
    deleteFeature(collectable_);
    deleteFeature(colorizable_);
    deleteFeature(draggable_);
    deleteFeature(event_);
    deleteFeature(processable_);
    deleteFeature(ranging_);
    deleteFeature(readable_);
    deleteFeature(storage_);
    deleteFeature(texturable_);
    deleteFeature(tooltip_);
    deleteFeature(watchable_);
    // Cleared after the features, which were given this widget as their owner and may still look
    // at its parent or name while they are deleted.
    parent_ = nullptr;
    layerRoot_ = nullptr;
    window_ = nullptr;
    name_.clear();
}

// --- Virtual operations -----------------------------------------------------------------------

bool GuiWidget::hasTooltip() const { return tooltip_ != nullptr; }

void GuiWidget::childRemoved(GuiWidget*) {}

// The children keep their own flags, yet isEnabled and isVisible turn false for them, since both
// ask the parents too.
void GuiWidget::hide()
{
    enabled_ = false;
    visible_ = false;
}

// Works from the present sizes and paddings, so it has to run again after they change: setSize,
// setPadding and setAlignment do not call it.
void GuiWidget::align()
{
    if (parent_ == nullptr)
        return;
    alignHorizontal();
    alignVertical();
}

void GuiWidget::alignHorizontal()
{
    if (parent_ == nullptr)
        return;
    // What the parent's inner width leaves over, negative if the widget is wider. A parent of 200
    // with padding 10 on both sides and a widget of 60 leave 120, so x becomes 0, 60 or 120 plus
    // the offset. The left padding is not added, because getX does that for absolute positions.
    const std::int32_t room = parent_->getWidth() - parent_->paddingRight_ - parent_->paddingLeft_ - getWidth();
    switch (alignmentHorizontal_) {
    case AlignmentHorizontal::Left: x_ = alignmentOffsetX_; break;
    case AlignmentHorizontal::Center: x_ = alignmentOffsetX_ + room / 2; break;
    case AlignmentHorizontal::Right: x_ = alignmentOffsetX_ + room; break;
    // Any other alignment leaves x_ alone, so a position set by hand survives.
    default: break;
    }
}

void GuiWidget::alignVertical()
{
    if (parent_ == nullptr)
        return;
    const std::int32_t room = parent_->getHeight() - parent_->paddingBottom_ - parent_->paddingTop_ - getHeight();
    switch (alignmentVertical_) {
    case AlignmentVertical::Top: y_ = alignmentOffsetY_; break;
    case AlignmentVertical::Middle: y_ = alignmentOffsetY_ + room / 2; break;
    // The offset is added here too, so a negative one lifts the widget off the bottom edge.
    case AlignmentVertical::Bottom: y_ = alignmentOffsetY_ + room; break;
    default: break;
    }
}

// Uses the parent's full size and ignores paddings and alignment offsets. Each half is truncated
// on its own: a parent of 101 and a widget of 50 give 50 - 25 = 25.
void GuiWidget::center()
{
    if (parent_ == nullptr)
        return;
    x_ = parent_->getWidth() / 2 - getWidth() / 2;
    y_ = parent_->getHeight() / 2 - getHeight() / 2;
}

// Does not restore what was there before hide: a widget that had been visible but disabled comes
// back enabled.
void GuiWidget::show()
{
    enabled_ = true;
    visible_ = true;
}

// Writes the fields directly, so an override of setWidth or setHeight is not reached from here.
void GuiWidget::setSize(const std::int32_t& width, const std::int32_t& height)
{
    width_ = width;
    height_ = height;
}

// Goes through the getters, so a derived widget that computes its size reports the computed one.
std::pair<std::int32_t, std::int32_t> GuiWidget::getSize() const { return {getWidth(), getHeight()}; }
void GuiWidget::setHeight(const std::int32_t& height) { height_ = height; }
std::int32_t GuiWidget::getHeight() const { return height_; }
void GuiWidget::setWidth(const std::int32_t& width) { width_ = width; }
std::int32_t GuiWidget::getWidth() const { return width_; }
GuiFeatureTooltip* GuiWidget::getTooltip() { return featureOf(tooltip_, this); }
std::string GuiWidget::getDebugText() const { return "{widget:" + name_ + "}"; }

// A widget whose own flags forbid the phase returns before its collection is called, so the
// subtree below it sits the phase out without each child asking its ancestors.
void GuiWidget::prepare(const float& elapsed)
{
    if (!ownFlagsAllowPhase())
        return;
    // A widget with another type_ adds nothing to the count when it runs this base version; the
    // other three phases test the same way.
    if (type_ == GuiType::Widget)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    if (collectable_ != nullptr)
        collectable_->prepare(elapsed);
    if (draggable_ != nullptr)
        draggable_->prepare(elapsed);
    if (tooltip_ != nullptr)
        tooltip_->prepare(elapsed);
    if (watchable_ != nullptr)
        watchable_->prepare(elapsed);
}

// The widget's own features see an event before its children do. Handling is checked on entry
// only: once one feature has handled the event, the remaining features here are still called,
// while a child running this method returns at once.
void GuiWidget::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !ownFlagsAllowPhase())
        return;
    if (type_ == GuiType::Widget)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    switch (event.getEvent().type) {
    case sf::Event::TextEntered:
        if (accessible_ != nullptr)
            accessible_->updateText(elapsed, event);
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        if (accessible_ != nullptr)
            accessible_->updateKeyboard(elapsed, event);
        if (clickable_ != nullptr)
            clickable_->updateKeyboard(elapsed, event);
        break;
    case sf::Event::MouseWheelScrolled:
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    case sf::Event::MouseMoved:
        if (accessible_ != nullptr)
            accessible_->updateMouse(elapsed, event);
        if (clickable_ != nullptr)
            clickable_->updateMouse(elapsed, event);
        if (draggable_ != nullptr)
            draggable_->update(elapsed, event);
        if (readable_ != nullptr)
            readable_->update(elapsed, event);
        break;
    case sf::Event::TouchBegan:
    case sf::Event::TouchMoved:
    case sf::Event::TouchEnded:
        if (accessible_ != nullptr)
            accessible_->updateTouch(elapsed, event);
        break;
    default: break;
    }
    // Outside the switch, so children and tooltip also receive kinds of event that no case names.
    if (collectable_ != nullptr)
        collectable_->update(elapsed, event);
    if (tooltip_ != nullptr)
        tooltip_->update(elapsed, event);
}

void GuiWidget::moveFocusOnTab()
{
    // Only the focused widget moves the focus, once per frame, and never a
    // window among the windows. Every widget of the active window records
    // the keys, so each one that saw Tab released would hand the focus to
    // its own next sibling, and the focus would land wherever the last of
    // them put it rather than beside the focused widget; a window would
    // hand it to another window, away from the one the player types in.
    if (accessible_ == nullptr || parent_ == nullptr || !parent_->hasCollectable() || !focused_
        || Processed::getKeyboard() || parent_->windowsLayer_)
        return;
    // Acts on the release, so holding Tab down does not race through the siblings.
    if (accessible_->getKeyboardButton() != KeyboardButton::Up || accessible_->getKeyCode() != sf::Keyboard::Tab)
        return;
    const int direction = GuiKeyboard::modifiers().shift ? -1 : 1;
    // If no sibling is found, the keyboard stays unprocessed and the key remains available to
    // others in this frame.
    if (GuiWidget* sibling = parent_->getCollectable()->nextSibling(this, direction)) {
        sibling->setFocus(true);
        // Needed because the sibling may execute later in the same frame with the same Tab release
        // recorded. It is focused by then and would pass the focus on again.
        Processed::setKeyboard(true, accessible_);
    }
}

void GuiWidget::execute(const float& elapsed)
{
    if (!ownFlagsAllowPhase())
        return;
    if (type_ == GuiType::Widget)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    // While some widget is active, the others below the root layer stop here together with their
    // children; other layers carry on. The root layer itself has no layerRoot_, so it passes and
    // the call can reach its children. The profiler has already counted a widget that stops here.
    if (layerRoot_ != nullptr && layerRoot_->rootLayer_ && Current::active != nullptr && Current::active != this)
        return;
    if (accessible_ != nullptr)
        accessible_->execute(elapsed);
    moveFocusOnTab();
    if (clickable_ != nullptr)
        clickable_->execute(elapsed);
    if (collectable_ != nullptr)
        collectable_->execute(elapsed);
    if (draggable_ != nullptr)
        draggable_->execute(elapsed);
    if (tooltip_ != nullptr)
        tooltip_->execute(elapsed);
}

// Looks at visible_ alone, so a disabled widget is still drawn. An invisible one hides its
// children too, as it returns before the collection draws them.
void GuiWidget::draw(const float& elapsed)
{
    if (!visible_)
        return;
    if (type_ == GuiType::Widget)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    // Shows the bounds for debugging as a half-transparent black box (alpha 127 of 255) in a
    // magenta frame. It is drawn before the children so that they lie on top.
    if (compositor_ == Compositor::Simple && debug_) {
        const std::int32_t x = getX(true);
        const std::int32_t y = getY(true);
        Gui::drawRect(x, y, getWidth(), getHeight(), sf::Color(0, 0, 0, 127));
        Gui::drawFrame(x, y, getWidth(), getHeight(), sf::Color::Magenta);
    }
    if (collectable_ != nullptr)
        collectable_->draw(elapsed);
}

// --- Features ---------------------------------------------------------------------------------

GuiFeatureAccessible* GuiWidget::getAccessible() { return featureOf(accessible_, this); }
GuiFeatureClickable* GuiWidget::getClickable() { return featureOf(clickable_, this); }
// After the first call the widget has a collection, so children constructed later with it as
// parent register themselves in it.
GuiFeatureCollectable* GuiWidget::getCollectable() { return featureOf(collectable_, this); }
GuiFeatureColorizable* GuiWidget::getColorizable() { return featureOf(colorizable_, this); }
GuiFeatureDraggable* GuiWidget::getDraggable() { return featureOf(draggable_, this); }
GuiFeatureEvent* GuiWidget::getEvent() { return featureOf(event_, this); }
GuiFeatureProcessable* GuiWidget::getProcessable() { return featureOf(processable_, this); }
GuiFeatureRanging* GuiWidget::getRanging() { return featureOf(ranging_, this); }
GuiFeatureReadable* GuiWidget::getReadable() { return featureOf(readable_, this); }
GuiFeatureStorage* GuiWidget::getStorage() { return featureOf(storage_, this); }
GuiFeatureTexturable* GuiWidget::getTexturable() { return featureOf(texturable_, this); }
GuiFeatureWatchable* GuiWidget::getWatchable() { return featureOf(watchable_, this); }

// --- Flags and tree ---------------------------------------------------------------------------

void GuiWidget::setEnabled(const bool& enabled, const bool& recursive)
{
    // Without recursive the children's flags stay as they were. With it they are overwritten, so
    // disabling and then enabling a tree leaves children enabled that were disabled before.
    enabled_ = enabled;
    if (!recursive || collectable_ == nullptr)
        return;
    // The index and the freshly read size keep the loop valid should the list change length during
    // a call; empty slots are skipped.
    const auto& children = collectable_->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] != nullptr)
            children[i]->setEnabled(enabled, true);
    }
}

void GuiWidget::setVisible(const bool& visible, const bool& recursive)
{
    visible_ = visible;
    if (!recursive || collectable_ == nullptr)
        return;
    const auto& children = collectable_->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] != nullptr)
            children[i]->setVisible(visible, true);
    }
}

// One disabled ancestor is enough for false. The member enabled_ is only the widget's own share,
// and isVisible below combines visible_ in the same way.
bool GuiWidget::isEnabled() const { return enabled_ && (parent_ == nullptr || parent_->isEnabled()); }

bool GuiWidget::isVisible() const { return visible_ && (parent_ == nullptr || parent_->isVisible()); }

void GuiWidget::setFocus(const bool& focused)
{
    if (windowsLayer_)
        return;
    if (focused) {
        // The old holder is released first, because its setFocus(false) empties Current::focus;
        // storing the new pointer earlier would lose it.
        if (Current::focus != nullptr && Current::focus != this)
            Current::focus->setFocus(false);
        Current::focus = this;
        focused_ = true;
        return;
    }
    // Cleared only if it names this widget, so a late call on one that has already lost the focus
    // does not take it from the present holder.
    if (Current::focus == this)
        Current::focus = nullptr;
    focused_ = false;
}

void GuiWidget::setHover(const bool& hovered)
{
    if (windowsLayer_)
        return;
    if (hovered) {
        if (Current::hover != nullptr && Current::hover != this)
            Current::hover->setHover(false);
        Current::hover = this;
        hovered_ = true;
        return;
    }
    // Unlike setFocus, this leaves Current::hover as it is, so the flag and not the pointer tells
    // whether the hover still holds.
    hovered_ = false;
}

// --- Geometry ---------------------------------------------------------------------------------

void GuiWidget::setPosition(const std::int32_t& x, const std::int32_t& y)
{
    x_ = x;
    y_ = y;
}

// x_ counts from the parent's padded corner, so the absolute value adds each ancestor's position
// and left padding. With x 5, a panel at 20 with padding 10 and a layer at 0 without padding, the
// result is 5 + 20 + 10 = 35.
std::int32_t GuiWidget::getX(const bool& absolute) const
{
    if (!absolute || parent_ == nullptr)
        return x_;
    return x_ + parent_->getX(true) + parent_->paddingLeft_;
}

std::int32_t GuiWidget::getY(const bool& absolute) const
{
    if (!absolute || parent_ == nullptr)
        return y_;
    return y_ + parent_->getY(true) + parent_->paddingTop_;
}

std::pair<std::int32_t, std::int32_t> GuiWidget::getPosition(const bool& absolute) const
{
    return {getX(absolute), getY(absolute)};
}

// The right edge is exclusive: x 20 and width 100 give 120, the first column past the widget.
std::int32_t GuiWidget::getRight(const bool& absolute) const { return getX(absolute) + getWidth(); }
std::int32_t GuiWidget::getBottom(const bool& absolute) const { return getY(absolute) + getHeight(); }
std::int32_t GuiWidget::getInnerLeft(const bool& absolute) const { return getX(absolute) + paddingLeft_; }
std::int32_t GuiWidget::getInnerTop(const bool& absolute) const { return getY(absolute) + paddingTop_; }

std::int32_t GuiWidget::getInnerRight(const bool& absolute) const
{
    return getX(absolute) + getWidth() - paddingRight_;
}

std::int32_t GuiWidget::getInnerBottom(const bool& absolute) const
{
    return getY(absolute) + getHeight() - paddingBottom_;
}

// Not clamped: a width of 15 with padding 10 on both sides gives -5.
std::int32_t GuiWidget::getInnerWidth() const { return getWidth() - paddingLeft_ - paddingRight_; }
std::int32_t GuiWidget::getInnerHeight() const { return getHeight() - paddingTop_ - paddingBottom_; }

void GuiWidget::setPadding(const std::int32_t& all) { setPadding(all, all, all, all); }

// The four-value form takes top, right, bottom, left, hence the swapped arguments: (8, 3) sets
// left and right to 8, top and bottom to 3.
void GuiWidget::setPadding(const std::int32_t& horizontal, const std::int32_t& vertical)
{
    setPadding(vertical, horizontal, vertical, horizontal);
}

void GuiWidget::setPadding(const std::int32_t& top, const std::int32_t& right, const std::int32_t& bottom,
                           const std::int32_t& left)
{
    paddingTop_ = top;
    paddingRight_ = right;
    paddingBottom_ = bottom;
    paddingLeft_ = left;
}

// The order here is bottom, left, right, top, which differs from setPadding's, so copy a padding
// by field and not by position.
GuiWidget::Padding GuiWidget::getPadding() const { return {paddingBottom_, paddingLeft_, paddingRight_, paddingTop_}; }

void GuiWidget::setAlignment(const AlignmentHorizontal& horizontal, const AlignmentVertical& vertical,
                             const std::int32_t& offsetX, const std::int32_t& offsetY)
{
    setAlignmentHorizontal(horizontal, offsetX);
    setAlignmentVertical(vertical, offsetY);
}

// Only stores the wish; the widget moves at the next align or alignHorizontal.
void GuiWidget::setAlignmentHorizontal(const AlignmentHorizontal& alignment, const std::int32_t& offset)
{
    alignmentHorizontal_ = alignment;
    alignmentOffsetX_ = offset;
}

void GuiWidget::setAlignmentVertical(const AlignmentVertical& alignment, const std::int32_t& offset)
{
    alignmentVertical_ = alignment;
    alignmentOffsetY_ = offset;
}

std::pair<AlignmentHorizontal, std::int32_t> GuiWidget::getAlignmentHorizontal() const
{
    return {alignmentHorizontal_, alignmentOffsetX_};
}

std::pair<AlignmentVertical, std::int32_t> GuiWidget::getAlignmentVertical() const
{
    return {alignmentVertical_, alignmentOffsetY_};
}

// --- Colour state -----------------------------------------------------------------------------

Input GuiWidget::getInputState(const bool& focus, const bool& hover, const bool& press) const
{
    // The checks run from strongest to weakest and the first that applies decides. Only the
    // widget's own flag counts here, so a disabled ancestor does not by itself give Disabled. The
    // parameters say which looks the caller wants; one not asked for falls back to another look,
    // often Normal.
    if (!enabled_)
        return Input::Disabled;
    if (accessible_ == nullptr)
        return Input::Normal;
    // window_ is null outside the windows layer, so an open modal window disables those widgets
    // too, while the widgets inside it pass.
    if (Current::modal != nullptr && Current::modal != window_)
        return Input::Disabled;

    const MouseMove move = accessible_->getMouseMove();
    const MouseButton button = accessible_->getMouseButton();
    // A widget outside the windows layer may lie beneath something. With the mouse over the active
    // widget or over an enabled, visible window, it stays Normal and does not light up through
    // what covers it.
    if (membership_ != GuiMembership::Window && (move != MouseMove::None || button != MouseButton::None)) {
        const sf::Vector2i mouse = Gui::mousePosition();
        if (Current::active != nullptr && Current::active != this
            && Gui::widgetContains(Current::active, mouse.x, mouse.y, true))
            return Input::Normal;
        // hasCollectable is tested first because getCollectable would create a collection during a
        // mere query.
        if (GuiWidget* windows = Gui::layer(1); windows != nullptr && windows->hasCollectable()) {
            for (const GuiWidget* window : windows->getCollectable()->getChildren()) {
                if (window != nullptr && window->isEnabled() && window->isVisible()
                    && Gui::widgetContains(window, mouse.x, mouse.y, true))
                    return Input::Normal;
            }
        }
    }
    // A window has no hover, focus or pressed look: it is Normal while active or modal and
    // Disabled otherwise.
    if (isWindowType(type_))
        return (Current::active == this || Current::modal == this) ? Input::Normal : Input::Disabled;
    if (!focus && !hover && !press)
        return Input::Normal;
    // Comes before the mouse switch, so a key held on the focused widget outweighs the mouse.
    // Enter looks pressed; any other key gives Hover, even if hover was not asked for.
    if (focused_ && press && accessible_->getKeyboardButton() == KeyboardButton::Down)
        return accessible_->getKeyCode() == sf::Keyboard::Enter ? Input::Pressed : Input::Hover;

    switch (move) {
    case MouseMove::None:
        if (!focus)
            return Input::Normal;
        // With all three looks asked for and the button not down, a mouse resting on a focused,
        // hovered widget gives Hover. The same widget without focus gives Normal.
        if (press) {
            if (button == MouseButton::Down)
                return Input::Pressed;
            if (!focused_)
                return Input::Normal;
            return (hover && hovered_) ? Input::Hover : Input::Focus;
        }
        return focused_ ? Input::Focus : Input::Normal;
    case MouseMove::Enter: return hover ? Input::Hover : Input::Normal;
    case MouseMove::Leave:
        if (!focus)
            return Input::Normal;
        return focused_ ? Input::Focus : Input::Normal;
    case MouseMove::Over:
        // Needs no focus, unlike the resting case above, where a held button counts only if focus
        // was asked for.
        if (press && button == MouseButton::Down)
            return Input::Pressed;
        return hover ? Input::Hover : Input::Normal;
    }
    // Each case above returns, so this is reached only for a move that none of them names.
    return Input::Normal;
}

} // namespace CVAClient
