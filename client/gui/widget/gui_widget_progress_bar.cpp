/*
 * Draws a framed bar from state that other objects hold: the value sits in the ranging feature,
 * the caption in the readable one and the colours in colorizable features. prepare() moves the
 * stripes, blends the value colour and takes over a watched number, and draw() then paints from
 * those results, so a value colour or a watched number shows after prepare() has run. Running mode
 * paints stripes in place of both the fill and the caption. The ranging, readable and watchable
 * features may be null, and the parts that need them are then left out.
 */
#include "client/gui/widget/gui_widget_progress_bar.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "trellum/text.h"

#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cstdarg>

namespace CVAClient {

GuiWidgetProgressBar::GuiWidgetProgressBar(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    type_ = GuiType::WidgetProgressBar;
    setVisible(true, false);
}

GuiWidgetProgressBar::~GuiWidgetProgressBar()
{
    delete colorizableBar_;
    colorizableBar_ = nullptr;
}

void GuiWidgetProgressBar::setText(const std::string& text) { getReadable()->setText(text, 0); }

void GuiWidgetProgressBar::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Trellum::formatV(format, args);
    va_end(args);
    if (text.size() > GuiFeatureReadable::formatLimit)
        text.resize(GuiFeatureReadable::formatLimit);
    setText(text);
}

std::string GuiWidgetProgressBar::getText() const
{
    return readable_ != nullptr ? readable_->getText() : std::string();
}

void GuiWidgetProgressBar::setColorByValue(const bool& on, const sf::Color& from, const sf::Color& to)
{
    colorByValue_ = on;
    colorFrom_ = from;
    colorTo_ = to;
    // With on set, one colour that is not fully transparent is enough to keep the mode on. Both
    // colours are stored either way, and valueColor_ keeps its old content until prepare() blends
    // it again.
    if (from.a == 0 && to.a == 0)
        colorByValue_ = false;
}

GuiFeatureColorizable* GuiWidgetProgressBar::getColorizableBar()
{
    // Creating this object also changes the drawing: from then on draw() takes the caption colour
    // from it instead of reusing the colour of the fill.
    if (colorizableBar_ == nullptr) {
        colorizableBar_ = new GuiFeatureColorizable(this);
        colorizableBar_->setEnabled(true);
    }
    return colorizableBar_;
}

std::string GuiWidgetProgressBar::captionText() const
{
    // Without a range there is no percentage and a "$" stays in the text as typed. At 40 percent
    // the caption "Loading $" becomes "Loading 40%".
    if (ranging_ == nullptr)
        return getText();
    return Trellum::replaceAll("$", std::to_string(ranging_->toPercent()) + "%", getText());
}

std::string GuiWidgetProgressBar::getDebugText() const
{
    const std::string caption = getText();
    if (ranging_ == nullptr || caption.empty())
        return "{progressbar:" + name_ + "}";
    // One mark stands for ten full percent, so 47 gives 4 marks and 6 blanks. The clamp matters
    // because a negative count cast to size_t would ask for an enormous string.
    const int bars = std::clamp(ranging_->toPercent() / 10, 0, 10);
    return "[" + std::string(static_cast<std::size_t>(bars), 'I') + std::string(static_cast<std::size_t>(10 - bars), ' ')
           + "] " + captionText();
}

void GuiWidgetProgressBar::takeWatchedValue()
{
    // Uses watchable_ and ranging_ without a test, so the caller must have checked both, as
    // prepare() does. The watch keeps its last value in a wide floating, signed or unsigned form,
    // and the matching case narrows it to the watched type again. An unlisted type leaves the
    // range as it is.
    const GuiFeatureWatchable* watch = watchable_;
    switch (watch->getType()) {
    case Watch::Double: ranging_->setValue<double>(static_cast<double>(watch->getLastFloating()), true); break;
    case Watch::Float: ranging_->setValue<float>(static_cast<float>(watch->getLastFloating()), true); break;
    case Watch::LongDouble: ranging_->setValue<long double>(watch->getLastFloating(), true); break;
    case Watch::Int: ranging_->setValue<std::int32_t>(static_cast<std::int32_t>(watch->getLastSigned()), true); break;
    case Watch::Long: ranging_->setValue<long>(static_cast<long>(watch->getLastSigned()), true); break;
    case Watch::LongLong: ranging_->setValue<long long>(watch->getLastSigned(), true); break;
    case Watch::Short: ranging_->setValue<short>(static_cast<short>(watch->getLastSigned()), true); break;
    case Watch::UnsignedInt:
        ranging_->setValue<std::uint32_t>(static_cast<std::uint32_t>(watch->getLastUnsigned()), true);
        break;
    case Watch::UnsignedLong:
        ranging_->setValue<unsigned long>(static_cast<unsigned long>(watch->getLastUnsigned()), true);
        break;
    case Watch::UnsignedLongLong: ranging_->setValue<unsigned long long>(watch->getLastUnsigned(), true); break;
    case Watch::UnsignedShort:
        ranging_->setValue<unsigned short>(static_cast<unsigned short>(watch->getLastUnsigned()), true);
        break;
    default: break;
    }
}

void GuiWidgetProgressBar::prepare(const float& elapsed)
{
    // Leaving here without a range also stops the stripes, so running mode needs a ranging feature
    // to move, though that feature may be disabled.
    if (!isEnabled() || !isVisible() || ranging_ == nullptr)
        return;
    if (type_ == GuiType::WidgetProgressBar)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
    // Moves one pixel at most per call, so a long frame is not made up for. The offset has the 20
    // values from -9 to 10, exactly one stripe plus one gap, which lets the wrap from 10 to -9
    // continue the pattern without a jump.
    if (running_ && clock_.elapsedSeconds() >= stripeInterval) {
        clock_.restart();
        stripeOffset_ += reverse_ ? -1 : 1;
        if (stripeOffset_ > 10)
            stripeOffset_ = -9;
        else if (stripeOffset_ < -9)
            stripeOffset_ = 10;
    }
    if (!ranging_->isEnabled())
        return;
    if (colorByValue_)
        valueColor_ = Gui::blendColor(colorFrom_, colorTo_, ranging_->toPercent());
    if (watchable_ != nullptr && watchable_->isEnabled() && watchable_->isChanged())
        takeWatchedValue();
}

void GuiWidgetProgressBar::drawStripes(const sf::Color& colour)
{
    if (colour.a == 0)
        return;
    const bool vertical = orientation_ == Orientation::Vertical;
    const std::int32_t start = vertical ? getInnerTop(true) : getInnerLeft(true);
    const std::int32_t length = vertical ? getInnerHeight() : getInnerWidth();
    if (length <= 0)
        return;
    const std::int32_t end = start + length;
    // Stripes and gaps are 10 pixels long, so i counts tens and advances by two. The extra one
    // covers the end at negative offsets: with length 15 and offset -9 the stripe for i = 2 still
    // shows from 11 to 15.
    const std::int32_t last = length / 10 + 1;
    for (std::int32_t i = 0; i <= last; i += 2) {
        std::int32_t from = start + stripeOffset_ + 10 * i;
        // The end is worked out before the start is moved into the box, so a first stripe that
        // begins outside is cut and not shifted: at offset -4 it covers 0 to 6. A stripe beyond
        // the far end comes out empty and is skipped.
        std::int32_t to = std::min(from + 10, end);
        if (i == 0)
            from = std::max(from, start);
        if (to <= from)
            continue;
        if (vertical)
            Gui::drawRect(getInnerLeft(true), from + 1, getInnerWidth(), to - from, colour);
        else
            Gui::drawRect(from, getInnerTop(true) + 1, to - from, getInnerHeight(), colour);
    }
}

void GuiWidgetProgressBar::drawCaption(const sf::Color& colour, const sf::Color& background)
{
    const std::int32_t x = getX(true);
    const std::int32_t y = getY(true);
    const std::int32_t w = getWidth();
    const std::int32_t h = getHeight();
    std::string text = captionText();
    if (h < 12 || w < 34 || readable_ == nullptr || text.empty())
        return;
    // TrueType in "font_gui" at size 10 when the readable feature has its
    // font and the switch is on, else the bitmap font.
    const sf::Font* font = Gui::trueTypeFont ? readable_->getFont() : nullptr;
    sf::Text trueType;
    // Measuring also builds the sf::Text that is drawn further down. A text changed afterwards
    // must be measured again, or the old one would appear.
    const auto measure = [&](const std::string& value) {
        if (font == nullptr)
            return Gui::textWidthBitmap(value);
        sf::String latin;
        // A byte becomes the character with the same code, so 0xE9 turns into U+00E9. Without the
        // cast to unsigned char, a signed char above 127 would widen as a negative number.
        for (const char c : value)
            latin += static_cast<sf::Uint32>(static_cast<unsigned char>(c));
        trueType = sf::Text(latin, *font, 10);
        trueType.setFillColor(colour);
        return Gui::textWidth(value, trueType);
    };
    std::int32_t width = measure(text);
    // A caption wider than the inside gives way to the bare percentage, or to the ellipsis without
    // a range.
    if (width > getInnerWidth()) {
        text = ranging_ != nullptr ? std::to_string(ranging_->toPercent()) + "%" : GuiState::ellipsis();
        width = measure(text);
    }
    const std::int32_t tx = x + (w - width) / 2;
    const std::int32_t ty = y + (h - 8) / 2;
    Gui::drawRect(tx, ty - 1, width + 1, 10, background);
    if (font != nullptr) {
        if (colour.a == 0)
            return;
        trueType.setPosition(static_cast<float>(tx + 1), static_cast<float>(ty - 2));
        GuiDrawSink::current().trueTypeText(trueType);
    } else {
        Gui::drawText(text, tx + 1, ty, colour, true);
    }
}

void GuiWidgetProgressBar::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetProgressBar)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        const std::int32_t x = getX(true);
        const std::int32_t y = getY(true);
        const std::int32_t w = getWidth();
        const std::int32_t h = getHeight();
        // The value colour needs a range, since prepare() blends it by the percentage. It paints
        // the frame as well as the fill.
        const sf::Color colour =
            colorByValue_ && ranging_ != nullptr ? valueColor_ : getColorizable()->getCurrent(true, true, false);
        const sf::Color background = getColorizable()->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, w, h, background);
        Gui::drawFrame(x, y, w, h, colour);
        const sf::Color captionColour =
            colorizableBar_ != nullptr ? colorizableBar_->getCurrent(true, true, false) : colour;
        if (orientation_ == Orientation::Vertical || orientation_ == Orientation::Horizontal) {
            if (running_) {
                drawStripes(colour);
            } else {
                if (ranging_ != nullptr) {
                    if (orientation_ == Orientation::Vertical) {
                        // A negative length makes the rectangle grow back from its anchor, so the
                        // plain vertical bar rises from the bottom and the reversed one hangs from
                        // the top. Halfway through the range, 80 inner pixels give a length of 40.
                        const std::int32_t length = ranging_->toLength(getInnerHeight());
                        if (reverse_)
                            Gui::drawRect(getInnerLeft(true), getInnerTop(true) + 1, getInnerWidth(), length, colour);
                        else
                            Gui::drawRect(getInnerLeft(true), getInnerBottom(true) - 1, getInnerWidth(), -length,
                                          colour);
                    } else {
                        const std::int32_t length = ranging_->toLength(getInnerWidth());
                        if (reverse_)
                            Gui::drawRect(getInnerRight(true), getInnerTop(true) + 1, -length, getInnerHeight(),
                                          colour);
                        else
                            Gui::drawRect(getInnerLeft(true), getInnerTop(true) + 1, length, getInnerHeight(), colour);
                    }
                }
                drawCaption(captionColour, background);
            }
        }
    }
    // Called last and for other compositors too, so whatever the base class paints lies over the
    // bar.
    GuiWidget::draw(elapsed);
}

} // namespace CVAClient
