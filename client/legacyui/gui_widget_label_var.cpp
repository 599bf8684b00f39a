/*
 * Paints a label and a value text, bringing the value up to date from a bound variable at draw
 * time. Every public constructor ends in one base constructor that records the value kind, and
 * then stores the pointers, offset and flags its own kind needs. draw() switches on that kind,
 * refreshes the two strings and paints them. The bound pointers are kept and read again at each
 * draw, so the variables, live colours included, must outlive the widget. A null value pointer
 * skips the refresh and leaves the earlier value text standing.
 */
#include "client/legacyui/gui_widget_label_var.h"

#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace CVClient {

namespace {

// A float truncated toward zero; NaN counts as 0 and the ends of the int
// range hold what lies beyond them: converting such a float straight to int
// is undefined behaviour and shows garbage (or traps) for a wild value.
int truncateToInt(float value)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    // As a float this limit rounds up to 2147483648, so the test catches exactly the values that
    // no longer fit. The largest float below it, 2147483520, still converts.
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

// --- Construction ---------------------------------------------------------------------------

GuiWidgetLabelVar::GuiWidgetLabelVar(int kind, std::string label, int x, int y, sf::Color color, sf::Color varColor,
                                     GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color, 7), labelColor(colorWhite), valueColor(colorGreen), valueKind(kind)
{
    type = T_WIDGET_LABELVAR;
    // draw() paints with labelColor and valueColor, which start white and green, not with this
    // field; a constructor that wants other colours has to set those two.
    this->varColor = varColor;
    // Measures the label alone; neither a long value nor a live label widens the box later.
    w = label.empty() ? 0 : text_width(label);
    h = 12;
    // A copy, taken while label still holds its characters; the move into fixedLabel has to stay
    // last.
    text = label;
    fixedLabel = std::move(label);
}

// A delegating constructor cannot initialise members itself, so this one and those below assign
// their fields in the body, over the defaults of the base constructor.
GuiWidgetLabelVar::GuiWidgetLabelVar(int x, int y, const int* value, sf::Color color, int)
    : GuiWidgetLabelVar(LABELVAR_INT, {}, x, y, color, color, nullptr)
{
    boundInt = value;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset,
                                     sf::Color color, sf::Color varColor, GuiWidget* parent)
    : GuiWidgetLabelVar(LABELVAR_INT, std::move(label), x, y, color, varColor, parent)
{
    boundInt = value;
    this->valueOffset = valueOffset;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(int x, int y, const std::string* value, sf::Color valueColor, int)
    : GuiWidgetLabelVar(LABELVAR_STRING, {}, x, y, valueColor, valueColor, nullptr)
{
    boundString = value;
    this->valueColor = valueColor;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, int valueOffset, std::string valueText,
                                     sf::Color labelColor, sf::Color valueColor, bool centered, bool shadow)
    : GuiWidgetLabelVar(LABELVAR_FIXED, {}, x, y, labelColor, colorWhite, nullptr)
{
    // The base is built with the empty text, so the hover box has no width;
    // the label is drawn from fixedLabel.
    fixedLabel = std::move(label);
    this->valueOffset = valueOffset;
    // For this kind valueCache is the value itself; for LABELVAR_STRING it holds the last text
    // seen.
    valueCache = std::move(valueText);
    this->labelColor = labelColor;
    this->valueColor = valueColor;
    this->centered = centered;
    this->shadow = shadow;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const std::string* value, int valueOffset,
                                     sf::Color color, sf::Color varColor, GuiWidget* parent, bool shadow)
    : GuiWidgetLabelVar(LABELVAR_STRING, std::move(label), x, y, color, varColor, parent)
{
    boundString = value;
    this->valueOffset = valueOffset;
    this->shadow = shadow;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(const std::string* label, int, int y, int, const std::string* value,
                                     sf::Color color, int, int, int)
    : GuiWidgetLabelVar(LABELVAR_STRING_PAIR_GREEN, {}, -3, y, color, colorWhite, nullptr)
{
    boundLabel = label;
    boundValue = value;
    // With a parent at x 100 the label starts at 97 and the value at 167.
    valueOffset = 70;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(const std::string* label, int x, int y, int valueOffset,
                                     const std::string* value, const sf::Color* labelColor,
                                     const sf::Color* valueColor, int, bool shadow)
    : GuiWidgetLabelVar(LABELVAR_STRING_PAIR, {}, x, y, labelColor ? *labelColor : sf::Color(colorWhite), colorWhite,
                        nullptr)
{
    boundLabel = label;
    boundValue = value;
    this->valueOffset = valueOffset;
    // Either colour pointer may be null: draw() then falls back to labelColor or valueColor.
    labelColorRef = labelColor;
    valueColorRef = valueColor;
    this->shadow = shadow;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(int x, int y, const int* value, sf::Color color, bool centered, int)
    : GuiWidgetLabelVar(LABELVAR_INT, {}, x, y, color, color, nullptr)
{
    boundInt = value;
    this->centered = centered;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(int x, int y, const float* value, sf::Color color, int, int)
    : GuiWidgetLabelVar(LABELVAR_FLOAT, {}, x, y, color, color, nullptr)
{
    boundFloat = value;
    centered = true;
}

// The tag type keeps this overload apart from the first constructor, whose parameters are
// otherwise the same.
GuiWidgetLabelVar::GuiWidgetLabelVar(RightColumn, int, int y, const int* value, sf::Color color, int)
    : GuiWidgetLabelVar(LABELVAR_INT, {}, 310, y, color, color, nullptr)
{
    boundInt = value;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const char* value, std::size_t size,
                                     int valueOffset, sf::Color color, sf::Color varColor, GuiWidget* parent)
    : GuiWidgetLabelVar(LABELVAR_CHARS, std::move(label), x, y, color, varColor, parent)
{
    boundChars = value;
    boundCharsSize = size;
    this->valueOffset = valueOffset;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const char* value, std::size_t size, int)
    : GuiWidgetLabelVar(LABELVAR_CHARS, std::move(label), x, y, colorNearBlack, colorWhite, nullptr)
{
    boundChars = value;
    boundCharsSize = size;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset,
                                     sf::Color color, sf::Color varColor, GuiWidget* parent, bool shadow)
    : GuiWidgetLabelVar(std::move(label), x, y, value, valueOffset, color, varColor, parent)
{
    this->shadow = shadow;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset,
                                     sf::Color color, sf::Color varColor, bool shadow)
    : GuiWidgetLabelVar(std::move(label), x, y, value, valueOffset, color, varColor, nullptr)
{
    this->shadow = shadow;
}

GuiWidgetLabelVar::GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int)
    : GuiWidgetLabelVar(LABELVAR_INT, std::move(label), x, y, colorNearBlack, colorWhite, nullptr)
{
    boundInt = value;
}

// --- Drawing ----------------------------------------------------------------------------------

void GuiWidgetLabelVar::showInt(int value)
{
    // Zero is formatted again at each draw: lastInt starts at 0, so without the second test a
    // variable that is 0 from the start would never get its text.
    if (value == lastInt && lastInt != 0)
        return;
    lastInt = value;
    // Formatted in place: no allocation for a number.
    char buffer[16];
    // The longest result, " -2147483648", takes 12 characters and the terminator, so it fits and
    // length is never cut short.
    const int length = std::snprintf(buffer, sizeof buffer, " %d", value);
    varText.assign(buffer, static_cast<std::size_t>(length));
}

void GuiWidgetLabelVar::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    // Undoes any change made to text since the last draw; the pair kinds then replace it with
    // their live label.
    if (text != fixedLabel)
        text = fixedLabel;
    switch (valueKind) {
    case LABELVAR_INT:
        if (boundInt)
            showInt(*boundInt);
        break;
    case LABELVAR_FLOAT:
        // Compared after truncation: a move from 12.2 to 12.7 keeps " 12" without formatting
        // again.
        if (boundFloat)
            showInt(truncateToInt(*boundFloat));
        break;
    case LABELVAR_CHARS:
        if (boundChars) {
            // Bounded by the array's size: an array the game left without its
            // terminating zero would otherwise be read past its end.
            const std::size_t length = strnlen(boundChars, boundCharsSize);
            // Compares all of lastChars with length bytes, so a text that only got shorter, "abcd"
            // to "abc", counts as changed.
            if (lastChars.compare(0, std::string::npos, boundChars, length) != 0) {
                lastChars.assign(boundChars, length);
                varText = " " + lastChars;
            }
        }
        break;
    case LABELVAR_STRING_PAIR:
    case LABELVAR_STRING_PAIR_GREEN:
        // Pairs have no change test; both strings are copied at each draw.
        if (boundLabel)
            text = *boundLabel;
        if (boundValue)
            varText = " " + *boundValue;
        break;
    case LABELVAR_FIXED:
        varText = valueCache;
        break;
    case LABELVAR_STRING:
        // A string that is empty from the start equals the empty cache and leaves varText alone;
        // one that becomes empty later leaves a single blank.
        if (boundString && *boundString != valueCache) {
            valueCache = *boundString;
            varText = " " + valueCache;
        }
        break;
    // An unknown kind paints nothing, not even its label.
    default:
        return;
    }

    const int vx = ax + valueOffset;
    // Pairs return before the centred branch, so setCentered() has no effect on them.
    if (valueKind == LABELVAR_STRING_PAIR || valueKind == LABELVAR_STRING_PAIR_GREEN) {
        const bool green = valueKind == LABELVAR_STRING_PAIR_GREEN;
        // Fixed green wins, then the live colour, then the stored one.
        const sf::Color labelShown = green ? sf::Color(colorGreen) : labelColorRef ? *labelColorRef : labelColor;
        const sf::Color valueShown = green ? sf::Color(colorGreen) : valueColorRef ? *valueColorRef : valueColor;
        Canvas::text(ax, ay, labelShown, shadow, text);
        Canvas::text(vx, ay, valueShown, shadow, varText);
        return;
    }
    // Label and value are centred separately, each at its own x.
    if (centered && valueKind != LABELVAR_FIXED) {
        Canvas::textCenteredIn(ax, ay, 0, labelColor, shadow, text);
        Canvas::textCenteredIn(vx, ay, 0, valueColor, shadow, varText);
        return;
    }
    Canvas::text(ax, ay, labelColor, shadow, text);
    Canvas::text(vx, ay, valueColor, shadow, varText);
}

void GuiWidgetLabelVar::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    // A value that changes between draws is not picked up here but at the next draw().
    hoverTooltip(mouse, parentX, parentY);
}

} // namespace CVClient
