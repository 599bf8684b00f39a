#include "client/gui/widget/gui_widget_text_box.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_text_pattern.h"
#include "client/gui/window/gui_window.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <SFML/Window/Keyboard.hpp>

#include <cstdarg>
#include <utility>

namespace CVAClient {

GuiWidgetTextBox::GuiWidgetTextBox(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    setPadding(0, 3, 0, 3);
    getReadable()->setEnabled(true);
    getReadable()->setVisibleLines(1);
    type_ = GuiType::WidgetTextBox;
    setVisible(true, false);
    if (auto* window = dynamic_cast<GuiWindow*>(window_))
        window->setActivateOnShow(true);
}

bool GuiWidgetTextBox::matches(const std::string& text) const
{
    if (regexText_.empty() || regex_ == nullptr)
        return true;
    // The library's matcher recurses per character: long texts would
    // exhaust the stack.
    return text.size() <= patternLimit && regex_->matches(text);
}

void GuiWidgetTextBox::applyText(const std::string& text, const char* separators)
{
    if (!matches(text))
        return;
    std::string line = text;
    if (text.find_first_of(separators) != std::string::npos) {
        const std::vector<std::string> pieces = Trellum::split(text, separators);
        if (pieces.empty())
            return;
        line = pieces.front();
    }
    getReadable()->setText(line, 0);
    fitText();
}

void GuiWidgetTextBox::setText(const std::string& text) { applyText(text, "\n"); }

void GuiWidgetTextBox::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Trellum::formatArgs(format, args);
    va_end(args);
    setText(text);
}

std::string GuiWidgetTextBox::getText() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

void GuiWidgetTextBox::fitText()
{
    if (getHeight() < 14)
        setHeight(14);
    getReadable()->setWrapWidth(getInnerWidth());
}

void GuiWidgetTextBox::setRegex(const std::string& pattern, const std::uint32_t& maxLength)
{
    maxLength_ = maxLength;
    try {
        regex_ = std::make_shared<const GuiTextPattern>(pattern);
        regexText_ = pattern;
    } catch (const std::regex_error&) {
        regex_.reset();
        regexText_.clear();
    }
}

void GuiWidgetTextBox::setRegexPrecompiled(std::shared_ptr<const GuiTextPattern> pattern, const std::uint32_t& maxLength)
{
    regex_ = std::move(pattern);
    regexText_ = "__precompiled__";
    maxLength_ = maxLength;
}

void GuiWidgetTextBox::setRegexPrecompiled(const GuiTextPattern& pattern, const std::uint32_t& maxLength)
{
    setRegexPrecompiled(std::shared_ptr<const GuiTextPattern>(&pattern, [](const GuiTextPattern*) {}), maxLength);
}

void GuiWidgetTextBox::setSize(const std::int32_t& width, const std::int32_t& height)
{
    width_ = width;
    height_ = height;
    fitText();
}

void GuiWidgetTextBox::setHeight(const std::int32_t& height)
{
    height_ = height;
    fitText();
}

void GuiWidgetTextBox::setWidth(const std::int32_t& width)
{
    width_ = width;
    fitText();
}

std::string GuiWidgetTextBox::getDebugText() const
{
    const std::string text = getText();
    if (text.empty())
        return "{textbox:" + name_ + "}";
    if (readable_ != nullptr && readable_->isObfuscated())
        return "{textbox:" + name_ + ":obfuscated}";
    return "(" + text + ")";
}

bool GuiWidgetTextBox::clipboardKey(const int& key)
{
    if (key != sf::Keyboard::C && key != sf::Keyboard::V && key != sf::Keyboard::X)
        return false;
    if (accessible_->getKeyboardButton() == KeyboardButton::Down || !GuiKeyboard::modifiers().control)
        return false;
    const bool secret = readable_ != nullptr && readable_->isObfuscated();
    if (key == sf::Keyboard::V) {
        const std::string pasted = Gui::getClipboard();
        // An empty clipboard pastes nothing: as a text to set, it wiped what
        // the player had typed.
        if (pasted.empty())
            return true;
        // Only the first line, cut at CR as well as LF: cut at LF alone, a
        // line copied from a CR LF text kept its CR, an invisible byte that
        // then went with the name or password to the server. The length
        // limit is the typing limit: a paste may be longer.
        applyText(pasted, "\r\n");
        return true;
    }
    // A password never reaches the clipboard, which every program on the
    // desktop may read: Control+C leaves it alone, Control+X only empties
    // the field.
    if (!secret)
        Gui::setClipboard(getText());
    if (key == sf::Keyboard::X)
        setText("");
    return true;
}

void GuiWidgetTextBox::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTextBox)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    // Also once the focus has gone: the letters were typed while the box had
    // it, and a click on the next box in the same frame lost them all.
    takeTypedText();
    if (!focused_)
        return;
    const std::int32_t rate = Gui::cursorBlinkRate;
    if (rate > 0) {
        const double ms = static_cast<double>(blinkClock_.elapsedSeconds()) * 1000.0;
        if (ms > 2.0 * rate) {
            blinkClock_.restart();
            // The caret shows again in the next frame.
            FrameRequests::request();
        } else {
            cursorVisible_ = ms <= rate;
            // Its next change: the end of the shown half, or of the hidden one.
            const double next = (cursorVisible_ ? rate : 2.0 * rate) - ms;
            FrameRequests::requestIn((next + 1.0) / 1000.0);
        }
    }
    if (accessible_ == nullptr)
        return;
    const KeyboardButton state = accessible_->getKeyboardButton();
    if ((state == KeyboardButton::Up && !Processed::getKeyboard())
        || (state == KeyboardButton::Down && accessible_->isKeyHeld())) {
        const int key = accessible_->getKeyCode();
        const std::string text = getText();
        bool handled = clipboardKey(key);
        if (key == sf::Keyboard::BackSpace) {
            if (!text.empty())
                setText(text.substr(0, text.size() - 1));
            handled = true;
        } else if (key == sf::Keyboard::Delete) {
            if (!text.empty())
                setText("");
            handled = true;
        }
        if (handled && state == KeyboardButton::Up)
            Processed::setKeyboard(true, accessible_);
    }
}

void GuiWidgetTextBox::takeTypedText()
{
    if (accessible_ == nullptr)
        return;
    // Every character typed into the box since its last frame, in order; a
    // refused character is dropped, never typed later.
    std::string text = getText();
    bool changed = false;
    for (const char typed : accessible_->takeTypedText()) {
        std::string candidate = text + typed;
        if ((maxLength_ == 0 || candidate.size() <= maxLength_) && matches(candidate)) {
            text = std::move(candidate);
            changed = true;
        }
    }
    if (changed)
        setText(text);
}

void GuiWidgetTextBox::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetTextBox)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    const sf::Color colour = Gui::drawFramedBox(this);
    GuiFeatureReadable* readable = getReadable();
    const std::size_t lines = readable->getLines().size();
    if (lines > 0) {
        if (readable->scrollMax() < lines - 1)
            readable->scrollToEnd();
        else
            readable->setFirstVisibleLine(static_cast<std::uint32_t>(lines - 1));
    }
    const std::int32_t h = getHeight() - paddingTop_ - paddingBottom_;
    const std::int32_t left = getInnerLeft(true);
    const std::int32_t y1 = getInnerTop(true) + h / 4;
    if (lines > 0)
        readable->draw(left, y1, colour);
    if (!focused_ || (!cursorVisible_ && Gui::cursorBlinkRate > 0))
        return;
    const std::int32_t y2 = y1 + 10;
    if (lines == 0) {
        Gui::drawLine(left, y1, left, y2, colour);
    } else if (lines == 1) {
        const std::int32_t cursorX = left + readable->getLineWidth(0) + 1;
        Gui::drawLine(cursorX, y1, cursorX, y2, colour);
    } else {
        const std::int32_t right = getInnerRight(true);
        Gui::drawLine(right - 5, y1 + 4, right - 5, y2 - 4, colour);
        Gui::drawLine(right - 3, y1 + 2, right - 3, y2 - 2, colour);
        Gui::drawLine(right - 1, y1, right - 1, y2, colour);
    }
}

} // namespace CVAClient
