/*
 * Builds, updates and draws the older interface's clickable elements, one class covering seven
 * looks through the mode number its constructors set. Update refreshes the hit-box width, tests
 * the mouse against the box, stores the result in state (0, 1 or 2) and fires the callback on a
 * click; drawing reads that state to pick a frame or a text colour. The check box adds a box in
 * front of the caption and draws the rest through the shared drawAt. The button group owns its
 * buttons and passes calls on with its own position added.
 */
#include "client/legacyui/gui_widget_button.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/play_sound.h"
#include "client/world/blink_phase.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui_frame_requests.h"
#include "client/legacyui/ini_colour.h"
#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "trellum/ini.h"

#include <stdexcept>
#include <utility>

namespace CVClient {

namespace {

// The sound of a button going down.
constexpr int pressSound = 10;

// A missing sheet counts as size 0, so a mode 0, 5 or 6 button without one gets width 0 instead of
// a read through null.
int sheetFrameSize(const SpriteSheet* sheet) { return sheet ? sheet->frameSize : 0; }

} // namespace

// --- Construction ---------------------------------------------------------------------------

GuiWidgetButton::GuiWidgetButton(int x, int y, GuiWidgetContainer* parent, int mode, int w, int h)
    : GuiWidget(x, y, parent), mode(mode)
{
    type = T_WIDGET_BUTTON;
    // The parameters hide the fields of the same name, so this-> is needed here.
    this->w = w;
    this->h = h;
}

// The empty Icon tag only selects this overload. The 16 x 16 size is a start value: update
// replaces the width with the sheet's frame size, while the height stays 16.
GuiWidgetButton::GuiWidgetButton(Icon, SpriteSheet* sheet, int x, int y, int frame, ButtonCallback onClick, int value)
    : GuiWidgetButton(x, y, nullptr, 0, 16, 16)
{
    this->sheet = sheet;
    this->frame = frame;
    this->onClick = onClick;
    this->value = value;
}

GuiWidgetButton::GuiWidgetButton(Text, SpriteSheet* sheet, int x, int y, std::string caption, ButtonCallback onClick,
                                 int value)
    : GuiWidgetButton(x, y, nullptr, 1, text_width(caption) + 16, 16)
{
    this->sheet = sheet;
    // Moved only here, after the delegated constructor has measured the text. A caption 40 pixels
    // wide gives w = 56, which leaves 8 pixels on each side.
    this->caption = std::move(caption);
    this->onClick = onClick;
    this->value = value;
}

GuiWidgetButton::GuiWidgetButton(int x, int y, int width, int height, std::string caption, ButtonCallback onClick,
                                 int value, GuiWidgetContainer* parent)
    : GuiWidgetButton(graphic_frame_small, x, y, width, height, std::move(caption), onClick, value, parent)
{
}

// The stored w includes 16 for the right end piece, and drawAt takes it off again. A width of 100
// gives w = 116, with the end piece drawn at ax + 100.
GuiWidgetButton::GuiWidgetButton(SpriteSheet* sheet, int x, int y, int width, int height, std::string caption,
                                 ButtonCallback onClick, int value, GuiWidgetContainer* parent)
    : GuiWidgetButton(x, y, parent, 2, width + 16, height)
{
    this->sheet = sheet;
    this->caption = std::move(caption);
    this->onClick = onClick;
    this->value = value;
}

GuiWidgetButton::GuiWidgetButton(SpriteSheet* sheet, int x, int y, std::string caption, sf::Color textColor,
                                 sf::Color imageColor, int frame, ButtonCallback onClick, int value,
                                 GuiWidgetContainer* parent)
    : GuiWidgetButton(x, y, parent, 6, sheetFrameSize(sheet), sheetFrameSize(sheet))
{
    this->sheet = sheet;
    this->caption = std::move(caption);
    this->textColor = textColor;
    this->imageColor = imageColor;
    this->frame = frame;
    this->onClick = onClick;
    this->value = value;
}

GuiWidgetButton::GuiWidgetButton(SpriteSheet* sheet, int x, int y, int* boundValue, int frame, ButtonCallback onClick,
                                 int value, GuiWidgetContainer* parent)
    : GuiWidgetButton(x, y, parent, 5, 16, 16)
{
    this->sheet = sheet;
    // The pointer is kept and read at every draw, so the int must outlive the button.
    this->boundValue = boundValue;
    this->frame = frame;
    this->onClick = onClick;
    this->value = value;
}

// The width starts at 0 and is measured from the text by the first update that runs while the
// label is visible.
GuiWidgetButton::GuiWidgetButton(Label, int x, int y, std::string caption, sf::Color textColor,
                                 GuiWidgetContainer* parent)
    : GuiWidgetButton(x, y, parent, 3, 0, 10)
{
    this->caption = std::move(caption);
    this->textColor = textColor;
}

GuiWidgetButton::GuiWidgetButton(InfoRow, int y, std::string* boundText, sf::Color textColor, int value)
    : GuiWidgetButton(8, y + 4, nullptr, 3, 300, 10)
{
    this->boundText = boundText;
    this->textColor = textColor;
    this->value = value;
    // Being non-zero, this makes update keep the box at 300 instead of measuring the text, and
    // makes drawAt centre the text in it.
    fixedWidth = 300;
    onClick = info_row_clicked;
}

GuiWidgetButton::GuiWidgetButton(CommandRow, int y, std::string* boundText, sf::Color textColor,
                                 std::string* argument)
    : GuiWidgetButton(-2, y + 4, nullptr, 3, 0, 10)
{
    this->boundText = boundText;
    this->textColor = textColor;
    // onClick stays null on purpose of the order in fire, which would prefer it. The argument
    // string is read at the click, so the click passes its content at that moment and the string
    // must outlive the row.
    onClickText = option_button_clicked;
    onClickTextArgument = argument;
}

GuiWidgetButton::GuiWidgetButton(ShopRow, int y, std::string* boundText, sf::Color textColor)
    : GuiWidgetButton(50, y, nullptr, 3, 0, 10)
{
    this->boundText = boundText;
    this->textColor = textColor;
}

GuiWidgetButton::GuiWidgetButton(SelectionRow, int y, std::string* boundText, sf::Color textColor,
                                 ButtonCallback onClick, int value, GuiWidgetContainer* parent)
    : GuiWidgetButton(0, y, parent, 3, 0, 10)
{
    this->boundText = boundText;
    this->textColor = textColor;
    this->onClick = onClick;
    this->value = value;
}

GuiWidgetButton::GuiWidgetButton(GroupLabel, int x, int y, std::string* boundText, sf::Color textColor)
    : GuiWidgetButton(x, y, nullptr, 4, 21, 12)
{
    this->boundText = boundText;
    this->textColor = textColor;
    // Mode 4 never copies this into w, so the box stays 21 wide. The value matters only as
    // non-zero: it makes drawAt centre the text within w.
    fixedWidth = 5;
    value = 1;
    onClick = group_button_clicked;
}

// --- Operations -------------------------------------------------------------------------------

std::string GuiWidgetButton::getText() const
{
    // The caption wins here, while drawAt prefers the bound text in modes 3 and 4. The two differ
    // only for a button that has both.
    if (!caption.empty())
        return caption;
    return boundText ? *boundText : std::string();
}

void GuiWidgetButton::setOnClick(ButtonCallback callback)
{
    onClick = callback;
    // A caller that needs another value must set it after this call.
    value = 0;
}

void GuiWidgetButton::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    textColor = readIniColour(ini, section, "color", textColor);
    hold = ini.getBool(hold, section, "hold");
    imageColor = readIniColour(ini, section, "imageColor", imageColor);
    frame = readIniInt(ini, section, "num", frame < 0 ? -1 : frame, frame);
    sticky = ini.getBool(sticky, section, "sticky");
    // A button built without a caption does not gain one from the settings, so getText goes on
    // returning its bound text.
    if (!caption.empty())
        caption = ini.getString(section, "text", caption);
    fixedWidth = readIniInt(ini, section, "width", fixedWidth < 0 ? -1 : fixedWidth, fixedWidth);
}

void GuiWidgetButton::fire()
{
    // The numeric callback takes precedence: with both set, the text callback is not called. With
    // neither set, a click is consumed without further effect.
    if (onClick) {
        onClick(value);
    } else if (onClickText) {
        // A text callback set without its argument text would read through
        // a null pointer and end the client: it gets the empty text.
        onClickText(onClickTextArgument ? *onClickTextArgument : std::string());
    }
}

// --- Update -----------------------------------------------------------------------------------

void GuiWidgetButton::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !mouse)
        return;
    hoverTooltip(mouse, parentX, parentY);
    const int ax = parentX + x;
    const int ay = parentY + y;
    // The width is refreshed before the hit test because the bound text, caption or sheet can
    // change between updates. Modes 1, 2 and 4 keep the width they have.
    if (mode == 3) {
        if (fixedWidth != 0)
            w = fixedWidth;
        else
            w = text_width(boundText ? *boundText : caption);
    } else if (mode == 0 || mode == 5 || mode == 6) {
        w = sheetFrameSize(sheet);
    }
    // Both edges belong to the box: with ax = 10 and w = 16, x from 10 to 26 hits.
    if (mouse->x < ax || mouse->x > ax + w || mouse->y < ay || mouse->y > ay + h) {
        // Moving off the button ends the pressed state even while the mouse button is still down,
        // which also stops the hold callback in draw.
        state = 0;
        return;
    }
    // Event code 2 is the release and 1 the press. The setting is read at every update, so a
    // change applies without rebuilding the button.
    const int clickCode = CVAClient::Settings::client::guiOnButtonRelease.get() ? 2 : 1;
    const bool clicked = mouse->leftEvent == clickCode;
    if (clicked)
        mouse->leftEvent = 0;
    // The state follows the held button, not the click event. Dragging onto the button with the
    // mouse button down therefore shows it pressed and plays the sound, but does not fire.
    if (mouse->leftHeld == 0) {
        state = 1;
    } else {
        // Only the change into the pressed state plays the sound; otherwise it would restart at
        // every update while held.
        if (state != 2)
            play_sound(pressSound, 0, 0);
        state = 2;
    }
    // Last: the callback may delete this button.
    if (clicked)
        fire();
}

// --- Draw -------------------------------------------------------------------------------------

void GuiWidgetButton::drawAt(int ax, int ay)
{
    const bool lit = state == 1 || state == 2;
    const sf::Color captionColour = lit ? sf::Color(colorWhite) : textColor;
    switch (mode) {
    case 0:
        // The sheet must hold the three looks in a row: frame 10 draws 10 when normal, 11 when
        // hovered and 12 when pressed.
        Canvas::frame(sheet, ax, ay, frame + state);
        break;
    case 5:
        Canvas::sized(sheet, ax, ay, 75, 75, frame + state);
        break;
    case 1:
    case 2: {
        // The span is the distance from the left edge to the right end piece. Mode 2 recovers it
        // from w; mode 1 measures the caption again.
        const int span = mode == 1 ? text_width(caption) : w - 16;
        if (sheet) {
            const bool pressed = state == 2;
            // The pressed pieces lie 27 frames after the normal ones: 1, 2, 3 become 28, 29, 30.
            const int middle = pressed ? 29 : 2;
            const int left = pressed ? 28 : 1;
            const int right = pressed ? 30 : 3;
            const sf::Color white(255, 255, 255, 255);
            std::vector<Canvas::Tile> tiles;
            // With ax = 0 and span = 100, this places middles at 16, 32, 48, 64 and 80, leaving
            // the last few pixels before the end piece open.
            for (int tx = ax + 16; tx <= ax + span - 16; tx += 16)
                tiles.push_back({tx, ay, middle, white});
            // Closes that remainder with a middle that may overlap the previous one: at 84 in the
            // example, reaching up to the end piece at 100.
            tiles.push_back({ax + span - 16, ay, middle, white});
            tiles.push_back({ax, ay, left, white});
            tiles.push_back({ax + span, ay, right, white});
            Canvas::tiles(sheet, tiles);
        }
        if (mode == 2)
            Canvas::textCenteredIn(ax, ay + 4, w - 16, captionColour, lit, caption);
        else
            Canvas::text(ax + 8, ay + 4, captionColour, lit, caption);
        break;
    }
    case 3:
    case 4: {
        const std::string& shown = boundText ? *boundText : caption;
        // The centring uses w, not fixedWidth; the two differ for a group label, 21 against 5.
        if (fixedWidth == 0)
            Canvas::text(ax, ay, captionColour, lit, shown);
        else
            Canvas::textCenteredIn(ax, ay, w, captionColour, lit, shown);
        break;
    }
    case 6:
        // No state is added to the frame here: hovering shows through the blinking highlight
        // below, and the caption keeps textColor.
        Canvas::tinted(sheet, ax, ay, frame, imageColor);
        Canvas::textCenteredIn(ax - 8, ay + 4, w, textColor, false, caption);
        if (state == 1) {
            // Blinks with the world's ticks.
            CVAClient::FrameRequests::request();
            if (blinkPhase % 2 == 0)
                Canvas::tinted(graphic_frame_small, ax, ay, 41, colorGreen);
        }
        break;
    default:
        break;
    }
}

void GuiWidgetButton::draw(float, int parentX, int parentY)
{
    // Returning here also skips the hold callback below, so a hidden button does not repeat its
    // click.
    if (!visible)
        return;
    // A bound-value image built without its value is not read through the
    // null pointer (that would crash); it draws as a zero value, nothing.
    if (mode == 5 && (!boundValue || *boundValue == 0))
        return;
    drawAt(parentX + x, parentY + y);
    // After the drawing: the callback may delete this button.
    if (state == 2 && hold)
        fire();
}

// --- Check box --------------------------------------------------------------------------------

GuiWidgetCheckbox::GuiWidgetCheckbox(std::string caption, sf::Color textColor, GuiWidgetContainer* parent)
    : GuiWidgetCheckbox(100, 154, std::move(caption), textColor, nullptr, parent)
{
}

GuiWidgetCheckbox::GuiWidgetCheckbox(int x, int y, std::string caption, sf::Color textColor, ToggleCallback onToggle,
                                     GuiWidgetContainer* parent)
    : GuiWidgetButton(Label{}, x, y, std::move(caption), textColor, parent), onToggle(onToggle)
{
    // Replaces the T_WIDGET_BUTTON set by the base constructor.
    type = T_WIDGET_CHECKBOX;
}

void GuiWidgetCheckbox::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    GuiWidgetButton::update(elapsed, mouse, parentX, parentY);
    if (state != 2)
        return;
    selected = !selected;
    if (onToggle)
        onToggle(selected);
}

void GuiWidgetCheckbox::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    const sf::Color colour = state == 1 ? sf::Color(colorWhite) : textColor;
    Canvas::box(ax, ay, 9, 9, false, colour);
    if (selected) {
        Canvas::line(ax + 2, ay + 1, ax + 8, ay + 7, colour);
        Canvas::line(ax + 2, ay + 7, ax + 8, ay + 1, colour);
    }
    // Starts the caption 15 pixels in, 6 past the 9-pixel box. Calling drawAt instead of the
    // button's draw keeps the hold callback out of this step.
    drawAt(ax + 15, ay);
    if (state == 2 && hold)
        fire();
}

void GuiWidgetCheckbox::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidgetButton::loadProperties(ini, section);
    // Sets the box without calling onToggle.
    selected = ini.getBool(selected, section, "selected");
}

// --- Button group -----------------------------------------------------------------------------

GuiWidgetButtonGroup::GuiWidgetButtonGroup(int x, int y, GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent)
{
    type = T_WIDGET_BUTTONGROUP;
}

bool GuiWidgetButtonGroup::adoptButton(GuiWidgetButton* button)
{
    // Marked as a child, though the button keeps no parent: left unmarked,
    // another container could take the same button and both would delete it.
    if (!adopt(button))
        return false;
    // Clears only the parent that adopt has set. isChild stays true, so a second adoption is still
    // refused.
    button->parent = nullptr;
    // Counts the width at this moment; a text row not yet measured adds 0. The sum does not move
    // the button, which is drawn at its own x.
    totalWidth += button->w;
    return true;
}

void GuiWidgetButtonGroup::addButton(GuiWidgetButton* button) { adoptButton(button); }

void GuiWidgetButtonGroup::addButtonWithTooltip(GuiWidgetButton* button, std::string text)
{
    // A refused button may be null or belong to another container, so its tooltip is left alone.
    if (!adoptButton(button))
        return;
    button->setTooltipText(std::move(text));
    button->setTooltipDelay(50);
}

void GuiWidgetButtonGroup::draw(float elapsed, int parentX, int parentY)
{
    // By index against the live size: a callback may empty the list.
    for (std::size_t i = 0; i < childList.size(); ++i)
        if (childList[i])
            childList[i]->draw(elapsed, parentX + x, parentY + y);
}

void GuiWidgetButtonGroup::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    // The children get a fixed 1.0 instead of the frame's elapsed time, a value
    // GuiWidgetButton::update ignores.
    for (std::size_t i = 0; i < childList.size(); ++i)
        if (childList[i])
            childList[i]->update(1.0f, mouse, parentX + x, parentY + y);
}

} // namespace CVClient
