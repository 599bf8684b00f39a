#include "client/gui/widget/gui_widget_text_box.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Window/Keyboard.hpp>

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

void GuiWidgetTextBox::setText(const std::string& text)
{
    std::string line = text;
    if (text.find('\n') != std::string::npos) {
        line.clear();
        std::size_t start = 0;
        while (start <= text.size() && line.empty()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            line = text.substr(start, end - start);
            start = end + 1;
        }
        if (line.empty())
            return;
    }
    getReadable()->setText(line, 0);
    fitText();
}

std::string GuiWidgetTextBox::getText() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

void GuiWidgetTextBox::fitText()
{
    if (getHeight() < 14)
        setHeight(14);
    getReadable()->setWrapWidth(getInnerWidth());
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
    return text.empty() ? "{textbox:" + name_ + "}" : "(" + text + ")";
}

void GuiWidgetTextBox::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTextBox)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    if (!focused_ || accessible_ == nullptr)
        return;
    const KeyboardButton state = accessible_->getKeyboardButton();
    if ((state == KeyboardButton::Up && !Processed::getKeyboard())
        || (state == KeyboardButton::Down && accessible_->isKeyHeld())) {
        const std::string text = getText();
        bool handled = false;
        if (accessible_->getKeyCode() == sf::Keyboard::BackSpace && !text.empty()) {
            setText(text.substr(0, text.size() - 1));
            handled = true;
        } else if (accessible_->getKeyCode() == sf::Keyboard::Delete && !text.empty()) {
            setText("");
            handled = true;
        }
        if (handled && state == KeyboardButton::Up)
            Processed::setKeyboard(true, accessible_);
    }
    if (accessible_->getTextChar() != 0) {
        setText(getText() + accessible_->getTextChar());
        accessible_->setTextChar(0);
    }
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
    const sf::Color colour = getColorizable()->getCurrent(true, true, false);
    Gui::drawRect(getX(true), getY(true), getWidth(), getHeight(), getColorizable()->getBackground());
    Gui::drawFrame(getX(true), getY(true), getWidth(), getHeight(), colour);
    GuiFeatureReadable* readable = getReadable();
    const std::size_t lines = readable->getLines().size();
    if (lines == 0)
        return;
    readable->setFirstVisibleLine(static_cast<std::uint32_t>(lines - 1));
    readable->draw(getInnerLeft(true), getInnerTop(true) + getInnerHeight() / 4, colour);
}

} // namespace CVAClient
