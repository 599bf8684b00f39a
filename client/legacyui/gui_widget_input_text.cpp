/*
 * Turns mouse presses and window events into edits of one line of text, with a single pointer
 * shared by all fields naming the one that holds the keyboard. A press inside or a Tab from a
 * neighbour activates a field; Tab, Enter, Escape or a press elsewhere deactivates it and then
 * commits its value. That order matters, because commit does nothing while the field is active.
 * Each field also keeps its own active flag, which decides whether it handles events, so the flag
 * and the shared pointer can differ for a moment.
 */
#include "client/legacyui/gui_widget_input_text.h"

#include "client/gui/gui_frame_requests.h"
#include "client/legacyui/ini_colour.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "trellum/ini.h"

#include <SFML/Window/Event.hpp>

#include <utility>

namespace CVClient {

namespace {

// Not owned. The destructor clears it, so hasKeyboard never walks up from a deleted field.
GuiWidgetInputText* holder = nullptr;
// The Return key press that ended a field's input was the last key press.
bool endedByReturn = false;

} // namespace

GuiWidgetInputText::GuiWidgetInputText(void* fieldOwner, SpriteSheet* fieldSheet, int x, int y, int width,
                                       bool digitsOnly, GuiWidget* parent)
    : GuiWidget(x, y, parent), sheet(fieldSheet), owner(fieldOwner), numberLock(digitsOnly)
{
    type = T_WIDGET_INPUTTEXT;
    w = width + 8;
    h = 16;
}

GuiWidgetInputText::~GuiWidgetInputText()
{
    if (holder == this)
        holder = nullptr;
}

GuiWidgetInputPassword::GuiWidgetInputPassword(void* fieldOwner, SpriteSheet* fieldSheet, int x, int y, int width,
                                               bool digitsOnly, GuiWidget* parent)
    : GuiWidgetInputText(fieldOwner, fieldSheet, x, y, width, digitsOnly, parent)
{
    type = T_WIDGET_INPUTPASSWORD;
}

// --- The keyboard -----------------------------------------------------------------------------

bool GuiWidgetInputText::hasKeyboard()
{
    // The walk starts at the holder itself. A hidden widget on the way only changes the answer;
    // the holder stays recorded.
    for (const GuiWidget* widget = holder; widget; widget = widget->parent)
        if (!widget->visible)
            return false;
    return holder != nullptr;
}

GuiWidgetInputText* GuiWidgetInputText::keyboardHolder() { return holder; }

bool GuiWidgetInputText::isEndingReturn(const sf::Event& event)
{
    // The window system sends a Return key press and then its character.
    // The press ends the field's input; the character came after, found no
    // field holding the keys and opened the chat line, so one Return both
    // ended the field's input and opened the line, and what was typed next
    // went to the server as chat. The character belongs to the press, and
    // only a later Return opens the line.
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::TextEntered)
        return false;
    // Any key press or character uses the flag up, so it covers just the next one. Events of other
    // kinds, such as mouse moves, return above and leave it set.
    const bool ended = endedByReturn;
    endedByReturn = false;
    return ended && event.type == sf::Event::TextEntered
           && (event.text.unicode == '\r' || event.text.unicode == '\n');
}

// The former holder's active flag stays set until that field deactivates itself, which is why
// deactivate compares the holder before clearing it.
void GuiWidgetInputText::activate()
{
    active = true;
    holder = this;
}

void GuiWidgetInputText::deactivate()
{
    active = false;
    if (holder == this)
        holder = nullptr;
}

// --- Value ------------------------------------------------------------------------------------

void GuiWidgetInputText::changed()
{
    if (onChange)
        onChange(text);
}

void GuiWidgetInputText::setText(std::string newText)
{
    text = std::move(newText);
    changed();
}

std::string GuiWidgetInputText::getText() const { return numberLock && text.empty() ? "0" : text; }

int GuiWidgetInputText::getInt() const { return text.empty() ? 0 : stringToInt(text); }

void GuiWidgetInputText::setInt(int n)
{
    text = intToString(n);
    changed();
}

void GuiWidgetInputText::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    // Assigned directly, so loading does not run onChange, and the range is not applied before the
    // next commit.
    text = ini.getString(section, "input", text);
    maxValue = readIniInt(ini, section, "maxValue", maxValue, maxValue);
    minValue = readIniInt(ini, section, "minValue", minValue, minValue);
    numberLock = ini.getBool(numberLock, section, "numberLock");
}

void GuiWidgetInputText::commit()
{
    // Limits wait until typing is over: with a minimum of 10, the first digit of 15 would
    // otherwise become 10 at once.
    if (!visible || active || !numberLock)
        return;
    if (text.empty())
        text.assign(1, '0');
    const int value = stringToInt(text);
    // With a range of 5 to 50, "70" becomes "50", and an empty field becomes "0" and then "5".
    // Both limits start at 0, so a number field needs setMaxValue before it can keep a positive
    // value.
    if (value > maxValue)
        text = intToString(maxValue);
    else if (value < minValue)
        text = intToString(minValue);
    if (text_width(text) > w - 4)
        text.pop_back();
    changed();
}

// --- Mouse and keys ---------------------------------------------------------------------------

void GuiWidgetInputText::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
    if (!visible || !mouse || mouse->leftEvent != 1)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    // Strict comparisons leave the edge outside: a field 48 wide at 100 accepts 101 to 147.
    const bool inside = ax < mouse->x && mouse->x < ax + w && ay < mouse->y && mouse->y < ay + h;
    if (inside && !active) {
        activate();
    } else if (!inside && active) {
        deactivate();
        commit();
    }
}

void GuiWidgetInputText::handleEvent(sf::Event event)
{
    if (!active)
        return;
    if (event.type == sf::Event::TextEntered) {
        if (!visible)
            return;
        const sf::Uint32 code = event.text.unicode;
        // Backspace (8), Tab (9) and Return (13) also arrive as characters; the lower bound drops
        // them, since their key presses are handled below.
        if (code >= 32 && code <= 128) {
            const char c = static_cast<char>(code);
            if (!numberLock) {
                if (maxLength < 0 || static_cast<long long>(text.size()) <= maxLength) {
                    text.push_back(c);
                    changed();
                }
            } else if (c >= '0' && c <= '9') {
                // A typed digit does not run onChange by itself; commit reports the number once
                // the field is inactive.
                text.push_back(c);
            }
        }
        commit();
        return;
    }
    if (event.type != sf::Event::KeyPressed)
        return;
    const sf::Keyboard::Key key = event.key.code;
    // Tab works from a hidden field too, though commit then leaves the text as it is.
    if (key == sf::Keyboard::Tab) {
        deactivate();
        commit();
        // The neighbour may be this field itself; it takes the keyboard last.
        GuiWidgetInputText* next = event.key.shift ? previousField : nextField;
        if (next)
            next->activate();
    } else if (visible) {
        if (key == sf::Keyboard::Backspace) {
            if (!text.empty())
                text.pop_back();
            changed();
        } else if (key == sf::Keyboard::Enter || key == sf::Keyboard::Escape) {
            deactivate();
            commit();
            // Escape resets the flag, so only a Return press claims the character after it.
            endedByReturn = key == sf::Keyboard::Enter;
        }
    }
    commit();
}

// --- Drawing ----------------------------------------------------------------------------------

void GuiWidgetInputText::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    Canvas::frame(sheet, ax, ay, 65);
    // Middle pieces repeat every 16 pixels between the two ends: a width of 80 puts them at 16, 32
    // and 48, with the right end at 64. The right end is drawn last and covers any overlap when
    // the width is no multiple of 16.
    for (int offset = 16; offset < w - 16; offset += 16)
        Canvas::frame(sheet, ax + offset, ay, 4);
    Canvas::frame(sheet, ax + w - 16, ay, 66);
    const std::string shown = shownText();
    Canvas::textCenteredIn(ax - 6, ay + 3, w, colorWhite, true, shown);
    if (!active)
        return;
    // The text is centred, so its right end lies half its width past the middle, and the caret
    // moves by half a character's width per letter.
    if (caretVisible)
        Canvas::rect(ax + 1 + w / 2 + text_width(shown) / 2, ay + 2, 2, 12, colorWhite, true);
    // The caret blinks by frames.
    CVAClient::FrameRequests::request();
    // Toggles on every tenth draw of the active field.
    if (++blinkCounter > 9) {
        blinkCounter = 0;
        caretVisible = !caretVisible;
    }
}

} // namespace CVClient
