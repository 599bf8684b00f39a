/*
 * Draws the interface's text: single lines, wrapped paragraphs, skill rows and the shared tooltip
 * target. The single-line constructors all end in one that stores a draw mode, and draw picks from
 * it the text source, the placement and the colour. Bound strings, bound colours and the skill
 * row's numbers are held as plain pointers and read again at each draw, so they follow their
 * source and must outlive the widget. Long text is wrapped when it is set rather than when it is
 * drawn.
 */
#include "client/legacyui/gui_widget_text.h"

#include "client/world/item_levels.h"
#include "client/legacyui/ini_colour.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "trellum/ini.h"

#include <utility>

namespace CVClient {

namespace {

// Which skills make up the weapon level the bonus is held to.
constexpr std::size_t levelSkill = 46;
constexpr std::size_t levelTensSkill = 52;

} // namespace

// --- One line ---------------------------------------------------------------------------------

GuiWidgetText::GuiWidgetText(int x, int y, GuiWidget* parent, sf::Color color, int drawMode)
    : GuiWidget(x, y, parent), color(color), varColor(colorWhite), drawMode(drawMode)
{
    type = T_WIDGET_TEXT;
}

// Centres the text once, from the parent's size at this moment, counting 8 pixels a character plus
// 6. Ten characters in a 200 by 40 parent give x = 100 - 43 = 57 and y = 12. The parameter is
// moved from last because its size and width are needed first.
GuiWidgetText::GuiWidgetText(std::string text, GuiWidget* parent) : GuiWidgetText(0, 0, parent, colorWhite, 7)
{
    if (parent) {
        const int characters = static_cast<int>(text.size());
        x = parent->w / 2 - (characters * 8 + 6) / 2;
        y = parent->h / 2 - 8;
    }
    w = text_width(text) + 1;
    h = 16;
    this->text = std::move(text);
}

// Only the pointer is kept; w follows the string's current width at each draw.
GuiWidgetText::GuiWidgetText(const std::string* boundText, sf::Color color) : GuiWidgetText(66, 104, nullptr, color, 3)
{
    this->boundText = boundText;
    h = 16;
}

// With a parent the line uses mode 1, which centres it anew at each draw and so follows a change
// of the parent's width. Without one it is drawn from (0, 0).
GuiWidgetText::GuiWidgetText(int, std::string text, GuiWidget* parent)
    : GuiWidgetText(0, parent ? parent->h / 2 - 8 : 0, parent, colorWhite, parent ? 1 : 7)
{
    this->text = std::move(text);
    h = 16;
}

// The colour is read only during this call, and null means white. The constructor with a bound
// colour keeps its pointer instead.
GuiWidgetText::GuiWidgetText(int x, int y, std::string text, const sf::Color* color, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color ? *color : sf::Color(colorWhite), 7)
{
    this->text = std::move(text);
    h = 16;
}

// There is no parent yet, so the width to centre in is 0 until one is set. A null boundColor falls
// back to the white given here.
GuiWidgetText::GuiWidgetText(int x, int y, const std::string* boundText, const sf::Color* boundColor)
    : GuiWidgetText(x, y, nullptr, colorWhite, 4)
{
    this->boundText = boundText;
    this->boundColor = boundColor;
    h = 16;
}

GuiWidgetText::GuiWidgetText(int x, int y, const std::string* boundText, sf::Color color, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color, 3)
{
    this->boundText = boundText;
    h = 16;
}

GuiWidgetText::GuiWidgetText(int x, int y, std::string text, sf::Color color, bool centered, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color, centered ? 1 : 7)
{
    w = text_width(text);
    h = 16;
    this->text = std::move(text);
}

GuiWidgetText::GuiWidgetText(SmallFont, int x, int, std::string text, GuiWidget* parent)
    : GuiWidgetText(x, 7, parent, colorNearBlack, 6)
{
    w = text_width(text);
    h = 8;
    this->text = std::move(text);
}

GuiWidgetText::GuiWidgetText(int x, int y, std::string text, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, colorNearBlack, 7)
{
    w = text_width(text);
    h = 16;
    this->text = std::move(text);
}

GuiWidgetText::GuiWidgetText(int x, int y, std::string text, sf::Color color, sf::Color varColor, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color, 7)
{
    this->text = std::move(text);
    this->varColor = varColor;
}

GuiWidgetText::GuiWidgetText(int x, int y, std::string text, sf::Color color, GuiWidget* parent)
    : GuiWidgetText(x, y, parent, color, 7)
{
    this->text = std::move(text);
}

int GuiWidgetText::parentWidth() const { return parent ? parent->w : 0; }

// The widget's own text wins over a bound one, whatever the draw mode.
int GuiWidgetText::textWidth() const
{
    if (!text.empty())
        return text_width(text);
    return boundText ? text_width(*boundText) : 0;
}

void GuiWidgetText::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    // Modes 1, 6 and the default draw the widget's own text; 3, 4 and 5 draw the bound string, or
    // nothing when it is null. Mode 4 takes the bound colour and sets w to the parent's width,
    // while mode 5 uses the plain colour and leaves w alone. Mode 7, which many constructors pass,
    // lands in the default.
    switch (drawMode) {
    case 1:
        Canvas::textCenteredIn(ax, ay, parentWidth(), color, useBorder, text);
        w = text_width(text);
        break;
    case 3:
        if (!boundText)
            break;
        Canvas::text(ax, ay, color, useBorder, *boundText);
        w = text_width(*boundText);
        break;
    case 4:
        if (!boundText)
            break;
        Canvas::textCenteredIn(ax, ay, parentWidth(), boundColor ? *boundColor : color, useBorder, *boundText);
        w = parentWidth();
        break;
    case 5:
        if (!boundText)
            break;
        Canvas::textCenteredIn(ax, ay, parentWidth(), color, useBorder, *boundText);
        break;
    case 6:
        Canvas::smallTextCentered(ax, ay, color, text);
        break;
    default:
        Canvas::text(ax, ay, color, useBorder, text);
        w = text_width(text);
        break;
    }
    // Reached from every mode, even when a bound string is null, so a constructor's height of 16
    // lasts only until the first visible draw.
    h = 8;
}

void GuiWidgetText::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
}

void GuiWidgetText::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    color = readIniColour(ini, section, "color", color);
    // The ini can replace a text but not introduce one: a widget that only shows a bound string
    // keeps its own text empty, and textWidth goes on measuring the bound one.
    if (!text.empty())
        text = ini.getString(section, "text", text);
    useBorder = ini.getBool(useBorder, section, "useBorder");
    varColor = readIniColour(ini, section, "varColor", varColor);
    if (!varText.empty())
        varText = ini.getString(section, "varText", varText);
}

// --- Long text --------------------------------------------------------------------------------

GuiWidgetTextLong::GuiWidgetTextLong(int x, int y, int wrapWidth, sf::Color color, GuiWidget* parent,
                                     std::string text)
    : GuiWidget(x, y, parent), wrapWidth(wrapWidth), text(std::move(text)), color(color)
{
    type = T_WIDGET_TEXTLONG;
    // Works on the member, as the parameter has been moved from. Code that changes text or
    // wrapWidth directly must wrap again too, because draw reads only lines.
    wrapLines();
}

void GuiWidgetTextLong::wrapLines() { lines = wrapText(text, wrapWidth); }

void GuiWidgetTextLong::setText(std::string newText)
{
    text = std::move(newText);
    wrapLines();
}

void GuiWidgetTextLong::draw(float, int parentX, int parentY)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        Canvas::text(parentX + x, parentY + y + 12 * static_cast<int>(i), color, false, lines[i]);
}

void GuiWidgetTextLong::update(float, GuiMouseState*, int, int) {}

// --- Skill row --------------------------------------------------------------------------------

GuiWidgetTextSkill::GuiWidgetTextSkill(std::string name, GuiWidget* parent)
    : GuiWidgetTextSkill(std::move(name), nullptr, nullptr, parent)
{
    // Makes draw paint the name alone in green and return before the null test, which would
    // otherwise hide a row without numbers.
    header = 1;
}

// Both pointers are borrowed. trained counts tenths of a point, pots whole points.
GuiWidgetTextSkill::GuiWidgetTextSkill(std::string name, const int* trained, const int* pots, GuiWidget* parent)
    : GuiWidget(0, 0, parent), name(std::move(name)), trained(trained), pots(pots)
{
    type = T_WIDGET_TEXTSKILL;
    w = text_width(this->name);
    h = 12;
}

// Sums, in tenths of a point, what the player's weapons add to the skill this row is named after.
// Weapons with a running damage time or a num8 of 0 are passed over.
long long GuiWidgetTextSkill::weaponBonus() const
{
    const Ship& player = ships[1];
    // The second skill counts ten levels a point: 35 and 12 give 35 + 120 = 155.
    const long long level =
        static_cast<long long>(skills[levelSkill]) + 10LL * static_cast<long long>(skills[levelTensSkill]);
    long long bonus = 0;
    for (std::size_t m = 0; m < weaponSlotCount; ++m) {
        const ItemStructure* weapon = player.weapons[m];
        if (weapon_damage_time[m] != 0 || !weapon || weapon->num8 == 0)
            continue;
        // The row's name is also the lookup key, so a label that differs from skillName's text
        // gets no bonus.
        if (skillName(weapon->num7) != name)
            continue;
        long long b = static_cast<long long>(weapon->num8) * 10;
        if (level < 180) {
            const long long ratio = calc_ratio_level(static_cast<float>(weapon->num4), static_cast<float>(weapon->num9));
            if (ratio > level) {
                // A weapon above the player's level gives a proportional share: num8 of 5 is 50
                // tenths, and level 60 against ratio 120 leaves 50 percent, so 25. The percentage
                // is cut to a whole number first; level 50 gives 41 percent and 20 tenths. At
                // least one tenth remains. From level 180 on there is no reduction.
                b = (level * 100 / ratio) * b / 100;
                if (b < 1)
                    b = 1;
            }
        }
        bonus += b;
    }
    return bonus;
}

void GuiWidgetTextSkill::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    if (header == 1) {
        Canvas::text(ax, ay, colorGreen, false, name);
        return;
    }
    if (!pots || !trained || *pots == 0)
        return;
    // Values from 200 up carry a level instead of points: 225 is shown as "LEVEL 25", in grey and
    // without a weapon bonus.
    if (*pots >= 200) {
        Canvas::text(ax + 150, ay, colorDarkGrey, false, "LEVEL " + std::to_string(*pots - 200));
        Canvas::text(ax, ay, colorDarkGrey, false, name);
        return;
    }
    const long long bonus = weaponBonus();
    Canvas::text(ax, ay, colorWhite, false, name);
    Canvas::text(ax + 150, ay, colorGreen, false, formatFloat1(static_cast<float>(*trained / 10.0)));
    // The bonus is brought from tenths to points before pots is added: 25 and 80 give 82.5. A
    // trained value of 375 is shown as 37.5.
    Canvas::text(ax + 187, ay, colorGreen, false,
                     formatFloat1(static_cast<float>(static_cast<double>(bonus) / 10.0 + *pots)));
}

void GuiWidgetTextSkill::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
}

// --- Tooltip target ---------------------------------------------------------------------------

GuiWidgetTooltipTarget::GuiWidgetTooltipTarget() : GuiWidget(0, 0, nullptr) { type = T_WIDGET_TOOLTIPTARGET; }

void GuiWidgetTooltipTarget::draw(float, int, int)
{
    if (visible)
        drawTooltip();
}

void GuiWidgetTooltipTarget::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (visible)
        hoverTooltip(mouse, parentX, parentY);
}

// Moves the shared target over an area without showing it. The caller sets visible and the text
// itself, as the stack's cloak tooltip does.
void placeTooltipTarget(int x, int y, int w, int h)
{
    if (!tooltipTarget)
        return;
    tooltipTarget->x = x;
    tooltipTarget->y = y;
    tooltipTarget->w = w;
    tooltipTarget->h = h;
}

} // namespace CVClient
