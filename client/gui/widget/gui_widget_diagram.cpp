/*
 * Samples a bound variable and paints its past values as a graph with a caption and a tooltip.
 * execute calls sample, which picks the C++ type from the ranging feature's Number and hands over
 * to sampleValue; that updates range, statistics and texts, after which sample pushes the value's
 * pixel height into the ring. draw paints the stored heights without touching the variable. A new
 * number type needs a case in watchKindOf, in defaultFormatOf and in sample's switch.
 */
#include "client/gui/widget/gui_widget_diagram.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_profiler.h"
#include "trellum/format.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace CVAClient {
namespace {

// The watch kind whose format rules fit a number type.
Watch watchKindOf(const Number& number)
{
    switch (number) {
    case Number::Double: return Watch::Double;
    case Number::Float: return Watch::Float;
    case Number::Int: return Watch::Int;
    case Number::Long: return Watch::Long;
    case Number::LongDouble: return Watch::LongDouble;
    case Number::LongLong: return Watch::LongLong;
    case Number::Short: return Watch::Short;
    case Number::UnsignedInt: return Watch::UnsignedInt;
    case Number::UnsignedLong: return Watch::UnsignedLong;
    case Number::UnsignedLongLong: return Watch::UnsignedLongLong;
    case Number::UnsignedShort: return Watch::UnsignedShort;
    default: return Watch::None;
    }
}

// The conversions match what formatValue passes, not the raw type: short is widened to int and
// takes %d, unsigned short to unsigned int and takes %u, float to double and takes %f.
const char* defaultFormatOf(const Number& number)
{
    switch (number) {
    case Number::Double: return "%lf";
    case Number::Float: return "%f";
    case Number::Int: return "%d";
    case Number::Long: return "%ld";
    case Number::LongDouble: return "%Lf";
    case Number::LongLong: return "%lld";
    case Number::Short: return "%d";
    case Number::UnsignedInt: return "%u";
    case Number::UnsignedLong: return "%lu";
    case Number::UnsignedLongLong: return "%llu";
    case Number::UnsignedShort: return "%u";
    default: return "";
    }
}

// A value printed with a format that was checked for its type, with the
// argument widened as the check's length modifier expects.
template <RangingNumber T>
std::string formatValue(const std::string& format, const T& value)
{
    const char* f = format.c_str();
    // long double comes first because the floating-point branch below would narrow it to double,
    // which does not fit %Lf.
    if constexpr (std::is_same_v<T, long double>)
        return Trellum::format(f, value);
    else if constexpr (std::is_floating_point_v<T>)
        return Trellum::format(f, static_cast<double>(value));
    else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, unsigned long> || std::is_same_v<T, long long>
                       || std::is_same_v<T, unsigned long long>)
        return Trellum::format(f, value);
    else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, unsigned short>)
        return Trellum::format(f, static_cast<unsigned int>(value));
    else
        return Trellum::format(f, static_cast<int>(value));
}

// The watched value as T.
template <RangingNumber T>
T watchedValue(const GuiFeatureWatchable& watch)
{
    // The getter of T's own kind is asked, so a large unsigned value does not pass through a
    // signed or floating type on its way.
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(watch.getLastFloating());
    else if constexpr (std::is_signed_v<T>)
        return static_cast<T>(watch.getLastSigned());
    else
        return static_cast<T>(watch.getLastUnsigned());
}

// The mean in T: integer kinds truncate, and their sums wrap at T's width
// (summed unsigned, so the wrap is defined). The count in T wraps too: a
// count that is 0 as T (65536 values of a 16-bit type) gives 0, and one that
// is -1 as T negates: a division by zero ends the client with an arithmetic
// trap, and so does the lowest value of a type divided by -1.
template <RangingNumber T>
T averageOf(const std::vector<T>& values)
{
    if (values.empty())
        return T{};
    const T count = static_cast<T>(values.size());
    if constexpr (std::is_floating_point_v<T>) {
        T sum{};
        for (const T& value : values)
            sum += value;
        return sum / count;
    } else {
        using Wide = std::make_unsigned_t<T>;
        Wide sum = 0;
        for (const T& value : values)
            sum = static_cast<Wide>(sum + static_cast<Wide>(value));
        if (count == 0)
            return T{};
        if constexpr (std::is_signed_v<T>) {
            // With T as short, 65535 values give a count of -1.
            if (count == -1)
                return static_cast<T>(static_cast<Wide>(0) - sum);
        }
        // The sum is brought back to T before dividing: the shorts 30000 and 30000 add up to
        // 60000, which is -5536 as short, and the mean is -2768.
        return static_cast<T>(static_cast<T>(sum) / count);
    }
}

void lineIfVisible(float x1, float y1, float x2, float y2, const sf::Color& colour)
{
    if (colour.a != 0)
        GuiDrawSink::current().lineFloat(x1, y1, x2, y2, colour);
}

} // namespace

// Switches on the features the diagram works with: storage for the statistics, colorizable for
// line and background colours, readable for the caption and the tooltip for the figures. Turning
// caption and tooltip off later does not stop the sampling.
GuiWidgetDiagram::GuiWidgetDiagram(const std::string& name, GuiWidget* parent)
    : GuiWidget(name, parent), watch_(std::make_unique<GuiFeatureWatchable>(this))
{
    getAccessible()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    getReadable()->setEnabled(true);
    getStorage()->setEnabled(true);
    GuiFeatureTooltip* tooltip = getTooltip();
    tooltip->setEnabled(true);
    tooltip->setWrapWidth(500);
    type_ = GuiType::WidgetDiagram;
    setVisible(true, false);
}

// The watchable was built with a pointer to this widget, so it goes before the base part is torn
// down.
GuiWidgetDiagram::~GuiWidgetDiagram() { watch_.reset(); }

// width_ must be stored before clear runs, because clear takes the ring's capacity from it.
void GuiWidgetDiagram::setSize(const std::int32_t& width, const std::int32_t& height)
{
    width_ = width;
    height_ = height;
    clear();
}

std::pair<std::int32_t, std::int32_t> GuiWidgetDiagram::getSize() const { return {width_, height_}; }

void GuiWidgetDiagram::setHeight(const std::int32_t& height)
{
    // The ring holds pixel heights worked out for the old height, so they cannot be kept after a
    // change.
    height_ = height;
    clear();
}

std::int32_t GuiWidgetDiagram::getHeight() const { return height_; }

void GuiWidgetDiagram::setWidth(const std::int32_t& width)
{
    width_ = width;
    clear();
}

std::int32_t GuiWidgetDiagram::getWidth() const { return width_; }

std::string GuiWidgetDiagram::getDebugText() const { return "{diagram:" + name_ + "}"; }

// The ring alone is reset; the statistics in storage stay. Without the max, a width of -5 would
// turn into 4294967291 columns in the cast.
void GuiWidgetDiagram::clear() { samples_.resize(static_cast<unsigned>(std::max(width_, 0))); }

void GuiWidgetDiagram::setAverageSamples(const std::int32_t& count)
{
    clock_.restart();
    // Back to 0 because sampleValue uses averageTime_ as its counter in this mode; getAverageTime
    // then returns that count, not a period.
    averageTime_ = 0;
    averageSamples_ = count;
}

void GuiWidgetDiagram::setAverageTime(const std::int32_t& milliseconds)
{
    clock_.restart();
    averageTime_ = milliseconds;
    // Must be 0 for the period to take effect, since sampleValue looks at the sample count first.
    averageSamples_ = 0;
}

void GuiWidgetDiagram::setTextEnabled(const bool& value) { getReadable()->setEnabled(value); }
bool GuiWidgetDiagram::isTextEnabled() { return getReadable()->isEnabled(); }
void GuiWidgetDiagram::setTooltipEnabled(const bool& value) { getTooltip()->setEnabled(value); }
bool GuiWidgetDiagram::isTooltipEnabled() { return getTooltip()->isEnabled(); }

// Tries the caller's format first and falls back to the type's default, so "%d" on a float binding
// ends up as "%f". An empty result makes sample return without taking a value.
std::string GuiWidgetDiagram::formatFor(const Number& number) const
{
    const Watch kind = watchKindOf(number);
    std::string checked = format_.empty() ? std::string() : GuiFeatureWatchable::checkedFormat(format_, kind);
    if (checked.empty())
        checked = GuiFeatureWatchable::checkedFormat(defaultFormatOf(number), kind);
    return checked;
}

void GuiWidgetDiagram::sample(const bool& force)
{
    watch_->prepare();
    if (samples_.capacity() == 0)
        return;
    const bool ranged = ranging_ != nullptr && ranging_->isEnabled();
    // Force skips the whole test, including the enabled range; the type switch below still turns
    // away a diagram without a number type.
    if (!force && !(watch_->isActive() && ranged && (sampleUnchanged_ || watch_->isChanged())))
        return;
    const Number number = ranging_ != nullptr ? ranging_->getNumberType() : Number::None;
    const std::string format = formatFor(number);
    if (format.empty())
        return;
    switch (number) {
    case Number::Double: sampleValue<double>(format); break;
    case Number::Float: sampleValue<float>(format); break;
    case Number::Int: sampleValue<std::int32_t>(format); break;
    case Number::Long: sampleValue<long>(format); break;
    case Number::LongDouble: sampleValue<long double>(format); break;
    case Number::LongLong: sampleValue<long long>(format); break;
    case Number::Short: sampleValue<short>(format); break;
    case Number::UnsignedInt: sampleValue<std::uint32_t>(format); break;
    case Number::UnsignedLong: sampleValue<unsigned long>(format); break;
    case Number::UnsignedLongLong: sampleValue<unsigned long long>(format); break;
    case Number::UnsignedShort: sampleValue<unsigned short>(format); break;
    default: return;
    }
    // Has to follow sampleValue, which puts the new value and perhaps a wider range into ranging_.
    // A null ranging_ gives Number::None, which left through the default case. Columns pushed
    // earlier keep their heights when the range widens later.
    samples_.push(ranging_->toLength(height_));
}

template <RangingNumber T>
void GuiWidgetDiagram::sampleValue(const std::string& format)
{
    const T v = watchedValue<T>(*watch_);
    // Copied before auto-ranging may move the limits, so the tooltip shows them as they stood
    // before this sample.
    const T min = ranging_->getMinimum<T>();
    const T max = ranging_->getMaximum<T>();
    if (autoRange_ && v < min) {
        // Auto-ranging never takes a signed minimum below zero.
        T floor = v;
        if constexpr (std::is_signed_v<T> || std::is_floating_point_v<T>)
            floor = std::max(T{}, v);
        ranging_->set<T>(floor, v, max, true);
    } else if (autoRange_ && v > max) {
        // A new peak becomes the maximum: with a range of 0 to 100 a value of 130 gives 0 to 130.
        // Later, smaller values do not lower it again.
        ranging_->set<T>(min, v, v, true);
    } else {
        ranging_->setValue<T>(v, true);
    }

    GuiFeatureStorage* storage = getStorage();
    auto* lowest = storage->get<T>(keyLowest);
    auto* highest = storage->get<T>(keyHighest);
    auto* average = storage->get<T>(keyAverage);
    auto* gathered = storage->get<std::vector<T>>();
    // ranging_ already has the value, so the graph goes on even when the statistics cannot be
    // reached.
    if (lowest == nullptr || highest == nullptr || average == nullptr || gathered == nullptr)
        return;
    // Two separate tests, because watch starts the lowest at the maximum and the highest at the
    // minimum, and the first value must be able to replace both: in a range of 0 to 100 a first
    // value of 40 makes both 40.
    if (v < lowest->value)
        lowest->value = v;
    if (v > highest->value)
        highest->value = v;

    const bool averaging = averageTime_ > 0 || averageSamples_ > 0;
    if (averaging) {
        if (averageSamples_ > 0) {
            // averageTime_ counts the values gathered so far.
            if (averageTime_ < averageSamples_) {
                ++averageTime_;
            } else {
                // With averageSamples_ at 3, the first three samples raise the counter to 3. The
                // fourth averages those three, empties the list and sets the counter to 1, which
                // stands for its own value, pushed below.
                average->value = averageOf<T>(gathered->value);
                gathered->value.clear();
                averageTime_ = 1;
            }
        } else if (clock_.elapsedMilliseconds() >= averageTime_) {
            average->value = averageOf<T>(gathered->value);
            gathered->value.clear();
            clock_.restart();
        }
        gathered->value.push_back(v);
    }

    const bool caption = readable_ != nullptr && readable_->isEnabled();
    const bool tooltip = tooltip_ != nullptr && tooltip_->isEnabled();
    // The statistics are up to date by now; leaving here saves the formatting when no text is
    // wanted.
    if (!caption && !tooltip)
        return;
    const std::string a = formatValue<T>(format, average->value);
    const std::string s = formatValue<T>(format, v);
    const std::string t = title_.empty() ? name_ : title_;
    if (caption)
        readable_->setText(t + "\n" + s + (averaging ? "\n" + a : std::string()), 0);

    const sf::Vector2i mouse = Gui::mousePosition();
    // The longer tooltip text is put together just while the mouse is over the widget, as nobody
    // could see it otherwise.
    if (!Gui::widgetContains(this, mouse.x, mouse.y, true))
        return;
    std::string type = toString(GuiFeatureRanging::numberOf<T>());
    // Finding the prefix at position 0 tests for a leading "Number", so a name such as NumberInt
    // is shown as Int.
    if (type.rfind("Number", 0) == 0)
        type.erase(0, 6);
    std::string text = "Title: " + t + "\nType: " + type + "\nMinimum: " + formatValue<T>(format, min)
                       + "\nLowest: " + formatValue<T>(format, lowest->value) + "\nValue: " + s;
    // The sample count must be tested first: in that mode averageTime_ is a counter of 1 or more
    // and would otherwise be printed as milliseconds.
    if (averageSamples_ >= 1)
        text += "\nAverage: " + a + Trellum::format(" (%dsmp)", averageSamples_);
    else if (averageTime_ >= 1)
        text += "\nAverage: " + a + Trellum::format(" (%dms)", averageTime_);
    text += "\nHighest: " + formatValue<T>(format, highest->value) + "\nMaximum: " + formatValue<T>(format, max);
    GuiFeatureTooltip* tip = getTooltip();
    tip->setEnabled(true);
    tip->getReadable()->setText(text, tip->getReadable()->getWrapWidth());
}

// A disabled or hidden diagram returns before sampling, so its graph gets a gap in time that no
// column shows. With autoUpdate_ off, values come in through direct calls of sample alone.
void GuiWidgetDiagram::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetDiagram)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    if (autoUpdate_)
        sample(false);
}

void GuiWidgetDiagram::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetDiagram)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    const std::int32_t x0 = getX(true);
    const std::int32_t y0 = getY(true);
    const std::int32_t w = width_;
    const std::int32_t h = height_;
    const bool press = clickable_ != nullptr && clickable_->isEnabled();
    GuiFeatureColorizable* colours = getColorizable();
    const sf::Color c = colours->getCurrent(true, true, press);
    const sf::Color background = colours->getBackground();
    // One row more than the height, because a sample of length 0 is drawn at y0 + h: a height of
    // 50 uses rows 0 to 50.
    if (background.a != 0)
        Gui::drawRect(x0, y0, w, h + 1, background);

    const unsigned capacity = samples_.capacity();
    if (capacity > 0) {
        const unsigned n = samples_.size();
        // Keeps the newest sample at the right edge while the ring fills: with a capacity of 100
        // and 30 samples the first column is x0 + 70 and the last x0 + 99.
        std::int32_t x = x0 + static_cast<std::int32_t>(capacity - n);
        const std::int32_t bottom = y0 + h;
        // -1 stands for no earlier column, so the first sample is drawn as a point even with
        // lines_ on.
        std::int32_t previous = -1;
        const sf::Color fill(c.r, c.g, c.b, fillAlpha_);
        for (unsigned i = 0; i < n; ++i) {
            const std::int32_t y = bottom - samples_.at(i);
            const float fx = static_cast<float>(x);
            // The half pixel runs the line through the middle of the column. The fill comes before
            // the graph line, which therefore stays visible on top.
            if (fillAlpha_ > 0)
                lineIfVisible(fx + 0.5f, static_cast<float>(bottom) + 0.5f, fx + 0.5f, static_cast<float>(y) + 0.5f,
                              fill);
            if (lines_ && previous > -1)
                lineIfVisible(fx, static_cast<float>(previous + 1), fx + 1.0f, static_cast<float>(y + 1), c);
            else
                Gui::drawPoint(x, y, c);
            ++x;
            previous = y;
        }
    }

    // The caption gives way to a shown tooltip, which repeats title, value and average.
    const bool tooltipShown = tooltip_ != nullptr && tooltip_->isShown();
    if (readable_ != nullptr && readable_->isEnabled() && !tooltipShown) {
        // Layout has to come first, since the position and the backing rectangle below are worked
        // out from the text's width and height.
        if (readable_->needsLayout())
            readable_->layout();
        const std::int32_t tx = x0 + paddingLeft_ + 1;
        // Counts up from the bottom edge: with y0 0, height 50, no padding and a text 24 high, ty
        // is 28 and the backing covers 26 to 50.
        const std::int32_t ty = y0 + h - paddingBottom_ - readable_->getHeight() + 2;
        Gui::drawRect(tx, ty - 2, readable_->getWidth() + 2, readable_->getHeight(),
                      sf::Color(background.r, background.g, background.b, 127));
        readable_->draw(tx + 1, ty, c);
    }
    // Drawn last so that neither graph nor caption covers the border.
    Gui::drawFrame(x0, y0, w, h, c);
}

} // namespace CVAClient
