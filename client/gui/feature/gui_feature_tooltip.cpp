#include "client/gui/feature/gui_feature_tooltip.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget.h"
#include "trellum/format.h"

#include <algorithm>
#include <cstdarg>

namespace CVAClient {

GuiFeatureTooltip::GuiFeatureTooltip(GuiWidget* owner)
    : GuiFeature(owner), backgroundColor_(Gui::theme.background), borderColor_(Gui::theme.foreground),
      textColor_(Gui::theme.foreground), text_(std::make_unique<GuiFeatureReadable>(owner))
{
    text_->setWrapWidth(200);
}

GuiFeatureTooltip::~GuiFeatureTooltip()
{
    if (Current::tooltip == this)
        Current::tooltip = nullptr;
    content_ = nullptr;
    text_.reset();
    owner_ = nullptr;
}

// --- Settings --------------------------------------------------------------------------------

void GuiFeatureTooltip::setText(const std::string& text)
{
    enabled_ = !text.empty();
    if (text.empty())
        return;
    pendingWrapWidth_ = getWrapWidth();
    pendingText_ = text;
    pending_ = true;
}

GuiFeatureReadable& GuiFeatureTooltip::laidOut() const
{
    if (pending_) {
        pending_ = false;
        text_->setText(pendingText_, pendingWrapWidth_);
        pendingText_.clear();
    }
    return *text_;
}

void GuiFeatureTooltip::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Trellum::formatArgs(format, args);
    va_end(args);
    if (text.size() > GuiFeatureReadable::formatLimit)
        text.resize(GuiFeatureReadable::formatLimit);
    setText(text);
}

std::string GuiFeatureTooltip::getText() const { return pending_ ? pendingText_ : text_->getText(); }

void GuiFeatureTooltip::setWrapWidth(const std::int32_t& value)
{
    // A pending text is laid out once, at the width it has in the end.
    if (pending_)
        pendingWrapWidth_ = value;
    else
        text_->setWrapWidth(value);
}

std::int32_t GuiFeatureTooltip::getWrapWidth() const { return pending_ ? pendingWrapWidth_ : text_->getWrapWidth(); }
void GuiFeatureTooltip::setLineHeight(const std::int32_t& value) { laidOut().setLineHeight(value); }
std::int32_t GuiFeatureTooltip::getLineHeight() const { return text_->getLineHeight(); }

void GuiFeatureTooltip::setContent(GuiWidget* widget)
{
    content_ = widget;
    enabled_ = widget != nullptr;
}

sf::Color GuiFeatureTooltip::withOpacity(const sf::Color& colour) const
{
    if (colour == sf::Color::Transparent)
        return colour;
    sf::Color result = colour;
    result.a = static_cast<sf::Uint8>(opacity_ * 255 / 100);
    return result;
}

void GuiFeatureTooltip::setBackgroundColor(const sf::Color& colour) { backgroundColor_ = withOpacity(colour); }
void GuiFeatureTooltip::setBorderColor(const sf::Color& colour) { borderColor_ = withOpacity(colour); }
void GuiFeatureTooltip::setTextColor(const sf::Color& colour) { textColor_ = withOpacity(colour); }

void GuiFeatureTooltip::setOpacity(const std::int32_t& value)
{
    opacity_ = std::clamp(value, 0, 100);
    backgroundColor_ = withOpacity(backgroundColor_);
    borderColor_ = withOpacity(borderColor_);
    textColor_ = withOpacity(textColor_);
}

// --- Phases ----------------------------------------------------------------------------------

bool GuiFeatureTooltip::hasSomething() const { return !laidOut().getLines().empty() || content_ != nullptr; }

bool GuiFeatureTooltip::isActive() const
{
    return enabled_ && owner_ != nullptr && owner_->isVisible() && hasSomething();
}

void GuiFeatureTooltip::leaveCurrent()
{
    if (Current::tooltip != this)
        return;
    Current::tooltip = nullptr;
    if (GuiWatcher::isShowing("GUI"))
        GuiWatcher::setValue<GuiWidget*>(nullptr, "Current::tooltip", "GUI");
}

// The owner keeps its hover for one move after the pointer left it, so that
// it hears of the leaving. The tooltip goes at once: the pointer's leaving
// move was often its last (a click away from the owner, in the dimmed view
// around a modal window or beside the window), and the tooltip stayed drawn
// beside the pointer far from its owner until the pointer moved again.
bool GuiFeatureTooltip::ownerUnderPointer() const
{
    if (owner_ == nullptr || !owner_->isHovered())
        return false;
    return !owner_->hasAccessible() || owner_->getAccessible()->getMouseMove() != MouseMove::Leave;
}

// A window runs its widgets' execute only while it is active or modal: a
// click beside a window that leaves it inactive left its widget's tooltip
// current, drawn beside the pointer, with no execute of its own to end it.
// A tooltip that is merely inactive (its owner hidden, the feature off, the
// text emptied) only leaves Current::tooltip and keeps its count, as its own
// execute does.
void GuiFeatureTooltip::leaveUnlessOwnerUnderPointer()
{
    if (!isActive()) {
        leaveCurrent();
        return;
    }
    if (ownerUnderPointer())
        return;
    hoverFrames_ = 0;
    shown_ = false;
    leaveCurrent();
}

void GuiFeatureTooltip::execute(const float& elapsed)
{
    if (isActive()) {
        GuiProfiler::countFeature(GuiProfiler::Phase::Execute);
        if (ownerUnderPointer()) {
            if (hoverFrames_ < delay_) {
                ++hoverFrames_;
                // The delay counts frames: the tooltip asks for them.
                FrameRequests::request();
                return;
            }
            shown_ = true;
            laidOut().layout();
            if (content_ != nullptr)
                content_->execute(elapsed);
            Current::tooltip = this;
            if (GuiWatcher::isShowing("GUI"))
                GuiWatcher::setValue<GuiWidget*>(owner_, "Current::tooltip", "GUI");
            return;
        }
        hoverFrames_ = 0;
        shown_ = false;
    }
    leaveCurrent();
}

void GuiFeatureTooltip::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !enabled_ || owner_ == nullptr || !owner_->isVisible() || !owner_->isHovered()
        || !hasSomething())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Update);
    if (content_ != nullptr)
        content_->update(elapsed, event);
}

void GuiFeatureTooltip::prepare(const float& elapsed)
{
    if (!isActive() || !owner_->isHovered())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Prepare);
    if (shown_ && content_ != nullptr)
        content_->prepare(elapsed);
}

void GuiFeatureTooltip::place(const std::int32_t& width, const std::int32_t& height, std::int32_t& x,
                              std::int32_t& y) const
{
    x += placeHorizontal_ == AlignmentHorizontal::Left ? -5 - width : offsetX_;
    y += placeVertical_ == AlignmentVertical::Top ? -5 - height : offsetY_;
    GuiWidget* layer = Gui::layer(3);
    const std::int32_t layerWidth = layer != nullptr ? layer->getWidth() : 0;
    const std::int32_t layerHeight = layer != nullptr ? layer->getHeight() : 0;
    if (x < 0)
        x = offsetX_ + width + x;
    if (x + width > layerWidth)
        x = x - offsetX_ - width - 5;
    if (y < 0)
        y = offsetY_ + height + y;
    if (y + height > layerHeight)
        y = y - offsetY_ - height - 5;
}

void GuiFeatureTooltip::drawCurrent(const float& elapsed)
{
    if (!enabled_ || owner_ == nullptr || !owner_->isVisible() || !ownerUnderPointer())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    if (!shown_)
        return;
    const sf::Vector2i mouse = Gui::mousePosition();
    std::int32_t x = mouse.x;
    std::int32_t y = mouse.y;
    if (content_ != nullptr) {
        place(content_->getWidth(), content_->getHeight(), x, y);
        content_->setPosition(x, y);
        content_->show();
        content_->draw(elapsed);
        return;
    }
    const std::size_t lines = laidOut().getLines().size();
    if (lines == 0 || owner_->getCompositor() != Compositor::Simple)
        return;
    const std::int32_t w = text_->getWidth() + 2 * padding_;
    const std::int32_t h = static_cast<std::int32_t>(lines - 1) * text_->getLineHeight() + 8 + 2 * padding_;
    place(w, h, x, y);
    Gui::drawLine(x - 1, y - 1, x + w + 1, y - 1, borderColor_);
    Gui::drawFrame(x, y, w, h, borderColor_);
    Gui::drawRect(x, y, w, h, backgroundColor_);
    text_->draw(x + padding_, y + padding_, textColor_);
}

} // namespace CVAClient
