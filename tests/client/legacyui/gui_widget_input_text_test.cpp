// Text fields of the older interface: typing, number limits, the keyboard
// holder across clicks, Tab, deletion and hidden windows, and drawing.

#include "legacy_widget_support.h"

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/palette.h"
#include "support/gui_events.h"

#include <SFML/Window/Event.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWidgetInputPassword;
using CVClient::GuiWidgetInputText;
using testsupport::events::keyPressed;

namespace events = testsupport::events;

// Kept outside the fixture because recordChange is a free function and has no object to write to.
// SetUp empties the list, so no test sees the changes of another.
std::vector<std::string> changes;
void recordChange(std::string text) { changes.push_back(std::move(text)); }

class LegacyInput : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        changes.clear();
    }
    // Sends one press through update. The field reacts to it but does not consume it, which
    // matters because a second field has to see the same press to know that it was clicked or
    // left.
    static void click(GuiWidgetInputText& field, int x, int y)
    {
        GuiMouseState mouse = mouseAt(x, y, 1, 1);
        field.update(1.0f, &mouse, 0, 0);
        EXPECT_EQ(mouse.leftEvent, 1) << "the press is left for others";
    }
    static void typeText(GuiWidgetInputText& field, const std::string& text)
    {
        // The cast keeps a char above 127 from turning negative and reaching the field as a huge
        // character code.
        for (char c : text)
            field.handleEvent(events::text(static_cast<unsigned char>(c)));
    }
};

TEST_F(LegacyInput, NumberFieldHoldsItsRangeOnCommit)
{
    // The value is first raised to the minimum and then cut to the maximum, so the maximum wins if
    // the two cross: 5 with 10 and 1 becomes 10, then 1. Empty text commits as the minimum, a
    // number too long for an int still ends at 100, and a maximum of 0 is a real limit that turns
    // 7 into 0.
    const struct {
        const char* typedText;
        int min, max;
        const char* committed;
    } rows[] = {
        {"250", 1, 100, "100"},
        {"", 1, 100, "1"},
        {"50", 1, 100, "50"},
        {"99999999999", 1, 100, "100"},
        {"7", 0, 0, "0"},
        {"5", 10, 1, "1"},
    };
    for (const auto& row : rows) {
        GuiWidgetInputText field(nullptr, nullptr, 10, 10, 100, true, nullptr);
        field.setMinValue(row.min);
        field.setMaxValue(row.max);
        // Set directly, so the text arrives at the commit as written, without passing through the
        // typing rules.
        field.text = row.typedText;
        field.active = true;
        // A press well outside an active field is what commits it.
        click(field, 500, 500);
        EXPECT_FALSE(field.active);
        EXPECT_EQ(field.text, row.committed) << row.typedText;
    }
}

TEST_F(LegacyInput, DigitsOnlyAndOnChangeAtTheCommit)
{
    GuiWidgetInputText field(nullptr, nullptr, 10, 10, 100, true, nullptr);
    field.setMaxValue(100);
    field.setOnChange(recordChange);
    field.active = true;
    typeText(field, "a1b2");
    EXPECT_EQ(field.text, "12");
    // Typing into a number field reports nothing; the callback waits for the commit. Enter then
    // calls it twice with the same text, so a callback must bear being repeated.
    EXPECT_TRUE(changes.empty());
    field.handleEvent(keyPressed(sf::Keyboard::Enter));
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "12"}));
    EXPECT_EQ(field.getInt(), 12);
}

TEST_F(LegacyInput, LengthLimitBackspaceAndOddCodes)
{
    GuiWidgetInputText field(nullptr, nullptr, 0, 0, 100, false, nullptr);
    field.setOnChange(recordChange);
    field.setMaxLength40();
    field.active = true;
    typeText(field, std::string(50, 'x'));
    EXPECT_EQ(field.text.size(), 41u);
    field.text.clear();
    changes.clear();
    // The text is already empty, so there is nothing to remove, yet the callback still runs with
    // an empty string.
    field.handleEvent(keyPressed(sf::Keyboard::BackSpace));
    EXPECT_EQ(changes, std::vector<std::string>{""});
    // Values on both sides of the accepted range: 0 and 31 are dropped, 127 and 128 are kept as
    // one byte each, and 129 and the code beyond 16 bits are dropped again.
    for (sf::Uint32 code : {0u, 31u, 127u, 128u, 129u, 0x1F600u})
        field.handleEvent(events::text(code));
    EXPECT_EQ(field.text, std::string("\x7f\x80", 2));
    EXPECT_EQ(field.getText(), field.text);
    // A number field nobody has typed into reads as 0, both as text and as a number.
    GuiWidgetInputText number(nullptr, nullptr, 0, 0, 100, true, nullptr);
    EXPECT_EQ(number.getText(), "0");
    EXPECT_EQ(number.getInt(), 0);
}

TEST_F(LegacyInput, ClicksActivateStrictlyInsideOnly)
{
    GuiWidgetInputText field(nullptr, nullptr, 10, 10, 100, false, nullptr);
    // The box is 8 wider than the width passed in: 100 + 8 = 108.
    EXPECT_EQ(field.w, 108);
    EXPECT_EQ(field.h, 16);
    // The edges do not count. An x of 10 lies on the left edge and misses, 11 is the first that
    // hits, and 118, which is 10 + 108, lies on the right edge and counts as a click outside.
    click(field, 10, 15);
    EXPECT_FALSE(field.active);
    click(field, 11, 11);
    EXPECT_TRUE(field.active);
    EXPECT_TRUE(GuiWidgetInputText::hasKeyboard());
    field.setOnChange(recordChange);
    // With the number lock on, leaving the field by a click is a commit, which reports once here.
    field.numberLock = true;
    click(field, 118, 15);
    EXPECT_FALSE(field.active);
    EXPECT_FALSE(GuiWidgetInputText::hasKeyboard());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LegacyInput, TabMovesTheKeyboard)
{
    GuiWidgetInputText a(nullptr, nullptr, 0, 0, 50, false, nullptr);
    GuiWidgetInputText b(nullptr, nullptr, 0, 20, 50, false, nullptr);
    // Two fields in a ring: each is both the next and the previous one of the other, so Tab and
    // Shift+Tab lead to the same place.
    a.setNeighbours(&b, &b);
    b.setNeighbours(&a, &a);
    a.active = true;
    click(a, 5, 5);
    a.handleEvent(keyPressed(sf::Keyboard::Tab));
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(b.active);
    EXPECT_EQ(GuiWidgetInputText::keyboardHolder(), &b);
    b.handleEvent(keyPressed(sf::Keyboard::Tab, {.shift = true}));
    EXPECT_TRUE(a.active);
    EXPECT_FALSE(b.active);
    // Itself as the next field: it keeps the keyboard.
    a.setNextField(&a);
    a.handleEvent(keyPressed(sf::Keyboard::Tab));
    EXPECT_TRUE(a.active);
    EXPECT_TRUE(GuiWidgetInputText::hasKeyboard());
    // Without a next field, Tab does not keep the focus where it is: the field is left and nobody
    // holds the keyboard.
    a.setNextField(nullptr);
    a.handleEvent(keyPressed(sf::Keyboard::Tab));
    EXPECT_FALSE(a.active);
    EXPECT_FALSE(GuiWidgetInputText::hasKeyboard());
}

TEST_F(LegacyInput, ClickingTheOtherFieldKeepsTheKeyboardInEitherOrder)
{
    // The update order is fixed, first and then second; the loop swaps which one was active. If
    // the active field runs first, it lets go and the other then takes over. If the clicked field
    // runs first, it is already the holder when the old one is updated, and the old one must not
    // release a keyboard it no longer holds.
    for (bool activeFirst : {true, false}) {
        GuiWidgetInputText first(nullptr, nullptr, 0, 0, 50, false, nullptr);
        GuiWidgetInputText second(nullptr, nullptr, 0, 40, 50, false, nullptr);
        GuiWidgetInputText& wasActive = activeFirst ? first : second;
        GuiWidgetInputText& clicked = activeFirst ? second : first;
        click(wasActive, wasActive.x + 5, wasActive.y + 5);
        ASSERT_TRUE(wasActive.active);
        // One mouse state serves both updates, as in a real frame, so the first field has to leave
        // the press in place for the second.
        GuiMouseState mouse = mouseAt(clicked.x + 5, clicked.y + 5, 1, 1);
        first.update(1.0f, &mouse, 0, 0);
        second.update(1.0f, &mouse, 0, 0);
        EXPECT_TRUE(clicked.active) << activeFirst;
        EXPECT_FALSE(wasActive.active) << activeFirst;
        EXPECT_TRUE(GuiWidgetInputText::hasKeyboard()) << activeFirst;
        EXPECT_EQ(GuiWidgetInputText::keyboardHolder(), &clicked);
    }
    // The last holder was destroyed at the end of its round, and its destruction gave the keyboard
    // up.
    EXPECT_FALSE(GuiWidgetInputText::hasKeyboard());
}

TEST_F(LegacyInput, DeletedOrHiddenHolderGivesTheKeysBack)
{
    auto* window = new CVClient::GuiWidgetContainer(0, 0);
    auto* field = new GuiWidgetInputText(nullptr, nullptr, 0, 0, 50, false, window);
    window->addChild(field);
    click(*field, 5, 5);
    ASSERT_TRUE(GuiWidgetInputText::hasKeyboard());
    // No update runs in between: hasKeyboard looks at the window's visibility when asked. The
    // field stays the holder meanwhile, so showing the window again brings the keyboard back
    // without a click.
    window->visible = false;
    EXPECT_FALSE(GuiWidgetInputText::hasKeyboard());
    window->visible = true;
    EXPECT_TRUE(GuiWidgetInputText::hasKeyboard());
    window->removeChild(field);
    EXPECT_FALSE(GuiWidgetInputText::hasKeyboard());
    // Removing the field deletes it, so the holder must be null here and not a pointer to freed
    // memory.
    EXPECT_EQ(GuiWidgetInputText::keyboardHolder(), nullptr);
    // The window was built without a parent, so no container will delete it.
    delete_widget(window);
}

TEST_F(LegacyInput, DrawsFrameTextAndBlinkingCaret)
{
    SpriteSheet sheet;
    GuiWidgetInputText field(nullptr, &sheet, 40, 240, 100, false, nullptr);
    field.active = true;
    // Each draw advances the caret by 1.0. It is off for ten draws, on for draws 11 to 20 and off
    // again up to 30, so the loop covers one full blink and the start of the next.
    for (int drawNumber = 1; drawNumber <= 30; ++drawNumber) {
        drawn.clear();
        field.draw(1.0f, 0, 0);
        const auto carets = calls("rect");
        const bool expected = drawNumber >= 11 && drawNumber <= 20;
        ASSERT_EQ(carets.size(), expected ? 1u : 0u) << drawNumber;
        if (expected) {
            EXPECT_EQ(carets[0].x, 40 + 55);
            EXPECT_EQ(carets[0].y, 242);
            EXPECT_EQ(carets[0].w, 2);
            EXPECT_EQ(carets[0].h, 12);
            EXPECT_TRUE(carets[0].filled);
            EXPECT_EQ(carets[0].colour, sf::Color(colorWhite));
        }
    }
    drawn.clear();
    field.active = false;
    field.draw(1.0f, 0, 0);
    const auto frames = calls("frame");
    // A left cap, middle pieces and a right cap, each 16 wide: the first middle piece starts at 40
    // + 16 = 56, and the right cap ends flush with the field at 40 + 108.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front().frame, 65);
    EXPECT_EQ(frames.front().x, 40);
    EXPECT_EQ(frames[1].frame, 4);
    EXPECT_EQ(frames[1].x, 56);
    EXPECT_EQ(frames.back().frame, 66);
    EXPECT_EQ(frames.back().x, 40 + 108 - 16);
    const auto texts = calls("textCenteredIn");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 34);
    EXPECT_EQ(texts[0].y, 243);
    EXPECT_TRUE(texts[0].shadow);
}

TEST_F(LegacyInput, PasswordDrawsStars)
{
    GuiWidgetInputPassword field(nullptr, nullptr, 0, 0, 100, false, nullptr);
    EXPECT_EQ(field.getType(), CVClient::T_WIDGET_INPUTPASSWORD);
    // Three characters give three stars: the drawn text keeps the length but shows none of the
    // characters.
    field.text = "abc";
    field.draw(1.0f, 0, 0);
    const auto texts = calls("textCenteredIn");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "***");
}

} // namespace
