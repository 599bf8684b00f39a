// Buttons, check boxes and button groups of the older interface: clicks on the
// configured edge, the hit box, drawing per mode, and their INI keys.

#include "legacy_widget_support.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/palette.h"
#include "client/runtime/fatal_error.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/ini.h"
#include "support/world_steps.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWidgetButton;
using CVClient::GuiWidgetButtonGroup;
using CVClient::GuiWidgetCheckbox;

// The three records are global because the callbacks are plain functions without any state of
// their own. Set-up empties them before each test.
std::vector<int> clicks;
std::vector<std::string> textClicks;
std::vector<bool> toggles;

void recordClick(int value) { clicks.push_back(value); }
void recordText(std::string text) { textClicks.push_back(std::move(text)); }
void recordToggle(bool on) { toggles.push_back(on); }

class LegacyButton : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        clicks.clear();
        textClicks.clear();
        toggles.clear();
        sheet.frameSize = 16;
    }

    // Places the button at 40, 40. Its callback is passed 7, a number the tests look for to tell
    // whose click they recorded.
    std::unique_ptr<GuiWidgetButton> okButton()
    {
        return std::make_unique<GuiWidgetButton>(GuiWidgetButton::Text{}, &sheet, 40, 40, "OK", recordClick, 7);
    }

    SpriteSheet sheet;
};

// One step of a mouse sequence and what it must leave behind.
struct MouseStep {
    int x, y, leftEvent, leftHeld;
    int clicksAfter;
    // 0 is idle, 1 is hovered and 2 is pressed.
    int stateAfter;
    int soundsAfter;
    // It becomes 0 when the button used the event up for a click. Otherwise it is still the value
    // that went in.
    int leftEventAfter;
};

struct MouseSequence {
    // It becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // True makes the button click when the mouse is released, false when it is pressed.
    bool onRelease;
    std::vector<MouseStep> steps;
};

class LegacyButtonClicks : public LegacyButton, public ::testing::WithParamInterface<MouseSequence> {};

TEST_P(LegacyButtonClicks, FollowsTheSequence)
{
    CVAClient::Settings::client::guiOnButtonRelease.set(GetParam().onRelease);
    auto button = okButton();
    // The coordinates in the sequences are worked out from this size: the box runs from 40 to 73
    // across and from 40 to 56 down.
    ASSERT_EQ(button->w, 33);
    ASSERT_EQ(button->h, 16);
    int step = 0;
    for (const MouseStep& s : GetParam().steps) {
        // Each step has its own mouse state, so an event used up in one step does not affect the
        // next. Only the button carries something over.
        GuiMouseState mouse = mouseAt(s.x, s.y, s.leftEvent, s.leftHeld);
        button->update(1.0f, &mouse, 0, 0);
        EXPECT_EQ(static_cast<int>(clicks.size()), s.clicksAfter) << "step " << step;
        EXPECT_EQ(button->state, s.stateAfter) << "step " << step;
        EXPECT_EQ(static_cast<int>(sounds.size()), s.soundsAfter) << "step " << step;
        EXPECT_EQ(mouse.leftEvent, s.leftEventAfter) << "step " << step;
        ++step;
    }
    // However many clicks there were, each must have passed on the argument given at construction.
    for (int value : clicks)
        EXPECT_EQ(value, 7);
    for (const auto& sound : sounds)
        EXPECT_EQ(sound, (std::vector<double>{10, 0, 0}));
}

// A press makes the sound. In the release setting the click follows later, and a release over the
// box clicks even if no press came before it, as the inclusive box sequence shows: two clicks and
// no sound. That sequence also tests the edges: 73 and 56 still hit, 74 and 57 miss.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LegacyButtonClicks,
    ::testing::Values(
        MouseSequence{"ReleaseInsideClicks",
                      true,
                      {{50, 45, 1, 1, 0, 2, 1, 1},
                       {50, 45, 3, 1, 0, 2, 1, 3},
                       {50, 45, 2, 0, 1, 1, 1, 0},
                       {74, 40, 0, 0, 1, 0, 1, 0}}},
        MouseSequence{"ReleaseOutsideDoesNothing", true, {{50, 45, 1, 1, 0, 2, 1, 1}, {90, 45, 2, 0, 0, 0, 1, 2}}},
        MouseSequence{"PressClicksWhenConfigured", false, {{50, 45, 1, 1, 1, 2, 1, 0}, {50, 45, 2, 0, 1, 1, 1, 2}}},
        MouseSequence{"BoxIsInclusive",
                      true,
                      {{73, 56, 2, 0, 1, 1, 0, 0},
                       {74, 56, 2, 0, 1, 0, 0, 2},
                       {40, 57, 2, 0, 1, 0, 0, 2},
                       {40, 40, 2, 0, 2, 1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyButton, FirstOfTwoButtonsOnOneBoxTakesTheClick)
{
    auto first = okButton();
    GuiWidgetButton second(GuiWidgetButton::Text{}, &sheet, 40, 40, "OK", recordClick, 8);
    // Both buttons share this one state. The first clears the event when it clicks, so the second
    // finds nothing to react to. With a state for each button, both would fire.
    GuiMouseState mouse = mouseAt(50, 45, 2, 0);
    first->update(1.0f, &mouse, 0, 0);
    second.update(1.0f, &mouse, 0, 0);
    EXPECT_EQ(clicks, std::vector<int>{7});
}

TEST_F(LegacyButton, CommandRowPassesACopyOfItsArgument)
{
    std::string text = "Trade";
    std::string argument = "/trade 5";
    GuiWidgetButton row(GuiWidgetButton::CommandRow{}, 10, &text, sf::Color::White, &argument);
    EXPECT_EQ(row.x, -2);
    EXPECT_EQ(row.y, 14);
    // The default callback is checked first and then replaced, so that the clicks below end in the
    // record and not in the real command handler.
    EXPECT_EQ(row.onClickText, &CVClient::option_button_clicked);
    row.onClickText = recordText;
    GuiMouseState mouse = mouseAt(0, 16, 2, 0);
    row.update(1.0f, &mouse, 0, 0);
    EXPECT_EQ(textClicks, std::vector<std::string>{"/trade 5"});
    // Without an argument the callback gets an empty text.
    row.onClickTextArgument = nullptr;
    // The state has to be built again, because the first click used up its event.
    mouse = mouseAt(0, 16, 2, 0);
    row.update(1.0f, &mouse, 0, 0);
    EXPECT_EQ(textClicks.back(), "");
}

TEST_F(LegacyButton, RowHitBoxFollowsTheBoundText)
{
    std::string bound = "Sell";
    GuiWidgetButton row(GuiWidgetButton::SelectionRow{}, 20, &bound, sf::Color::White, recordClick, 3, nullptr);
    // Clicks at the given x and tells whether the row took it.
    const auto clickAt = [&](int x) {
        GuiMouseState mouse = mouseAt(x, 25, 2, 0);
        row.update(1.0f, &mouse, 0, 0);
        // The comma expression empties the record after a hit and still yields true, so each call
        // starts from nothing.
        return !clicks.empty() && (clicks.clear(), true);
    };
    EXPECT_TRUE(clickAt(21));
    EXPECT_FALSE(clickAt(22));
    // The row holds a pointer to the text and measures it at each update. The longer text moves
    // the last x that hits from 21 to 39 without the row being told.
    bound = "Sell all";
    EXPECT_TRUE(clickAt(39));
    EXPECT_FALSE(clickAt(40));
}

TEST_F(LegacyButton, BoundImageAtZeroDrawsNothingAndStillClicks)
{
    // The image reads this number through a pointer when it draws. At 0 there is no picture, but
    // the hit box stays. At 1, with the 4 given below, the frame drawn is 5.
    int shown = 0;
    GuiWidgetButton image(&sheet, 10, 10, &shown, 4, recordClick, 2, nullptr);
    image.draw(1.0f, 0, 0);
    EXPECT_TRUE(drawn.empty());
    GuiMouseState mouse = mouseAt(12, 12, 2, 0);
    image.update(1.0f, &mouse, 0, 0);
    EXPECT_EQ(clicks, std::vector<int>{2});
    shown = 1;
    image.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "sized");
    EXPECT_EQ(drawn[0].frame, 5);
    EXPECT_EQ(drawn[0].w, 75);
}

TEST_F(LegacyButton, CheckBoxFlipsAtEveryPressedUpdate)
{
    GuiWidgetCheckbox box(10, 10, "Loot", sf::Color::White, recordToggle, nullptr);
    EXPECT_EQ(box.getType(), CVClient::T_WIDGET_CHECKBOX);
    for (int i = 0; i < 3; ++i) {
        // The first update carries the press, the two after it a button that is merely held. The
        // box does not wait for a release: each of the three flips it, so an odd number leaves it
        // selected.
        GuiMouseState mouse = mouseAt(12, 12, i == 0 ? 1 : 3, 1);
        box.update(1.0f, &mouse, 0, 0);
    }
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(box.isSelected());
}

TEST_F(LegacyButton, CheckBoxDrawsItsBoxCrossAndCaptionShifted)
{
    GuiWidgetCheckbox box(10, 20, "Loot", sf::Color(1, 2, 3), nullptr, nullptr);
    box.setSelected(true);
    // The offset of 5 is added to the box's own place: its square is drawn at 10 + 5 = 15 and its
    // caption 15 further right, at 30. A selected box adds the two lines of the cross.
    box.draw(1.0f, 5, 5);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].what, "box");
    EXPECT_EQ(drawn[0].x, 15);
    EXPECT_EQ(drawn[0].w, 9);
    EXPECT_FALSE(drawn[0].filled);
    EXPECT_EQ(drawn[1].what, "line");
    EXPECT_EQ(drawn[2].what, "line");
    EXPECT_EQ(drawn[3].what, "text");
    EXPECT_EQ(drawn[3].x, 30);
    EXPECT_EQ(drawn[3].colour, sf::Color(1, 2, 3));
}

// --- Drawing ----------------------------------------------------------------------------------

TEST_F(LegacyButton, TextButtonTilesInOrderThenCaption)
{
    auto button = okButton();
    button->draw(1.0f, 0, 0);
    // The middle is drawn first, at 41, and the ends go over it. The left end sits at 40 and the
    // right one at 40 + 33 - 16 = 57. In another order the middle would cover part of the left
    // end.
    const auto tiles = calls("tile");
    ASSERT_EQ(tiles.size(), 3u);
    const int frames[] = {2, 1, 3};
    const int xs[] = {41, 40, 57};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles[i].frame, frames[i]);
        EXPECT_EQ(tiles[i].x, xs[i]);
        EXPECT_EQ(tiles[i].y, 40);
        EXPECT_EQ(tiles[i].colour, sf::Color(255, 255, 255, 255));
    }
    ASSERT_EQ(drawn.back().what, "text");
    EXPECT_EQ(drawn.back().x, 48);
    EXPECT_EQ(drawn.back().y, 44);
    EXPECT_EQ(drawn.back().colour, button->textColor);
    EXPECT_FALSE(drawn.back().shadow);
    EXPECT_EQ(drawn.back().text, "OK");
}

TEST_F(LegacyButton, HoveredAndPressedLooks)
{
    auto button = okButton();
    // The state is written directly, so this looks at drawing alone, without a mouse or an update.
    button->state = 1;
    button->draw(1.0f, 0, 0);
    EXPECT_EQ(drawn.back().colour, sf::Color(colorWhite));
    EXPECT_TRUE(drawn.back().shadow);
    drawn.clear();
    button->state = 2;
    button->draw(1.0f, 0, 0);
    const auto tiles = calls("tile");
    ASSERT_EQ(tiles.size(), 3u);
    // The pressed frames are the normal ones plus 27: 2, 1 and 3 become 29, 28 and 30.
    EXPECT_EQ(tiles[0].frame, 29);
    EXPECT_EQ(tiles[1].frame, 28);
    EXPECT_EQ(tiles[2].frame, 30);
}

TEST_F(LegacyButton, SizedButtonTilesAcrossItsWidth)
{
    // The width of 100 leaves out the right end, which adds its 16 to make 116.
    GuiWidgetButton button(&sheet, 0, 0, 100, 16, "OK", recordClick, 1, nullptr);
    EXPECT_EQ(button.w, 116);
    button.draw(1.0f, 0, 0);
    std::vector<int> xs;
    for (const auto& tile : calls("tile"))
        xs.push_back(tile.x);
    // Middle tiles step by 16 from 16 to 80. The last would stop at 96, so one more is placed at
    // 100 - 16 = 84 to close the gap, overlapping its neighbour. The two ends at 0 and 100 come
    // last.
    EXPECT_EQ(xs, (std::vector<int>{16, 32, 48, 64, 80, 84, 0, 100}));
    const auto texts = calls("textCenteredIn");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 0);
    EXPECT_EQ(texts[0].y, 4);
    // The caption is centred in the width that was asked for, not in the 116 including the end
    // tile.
    EXPECT_EQ(texts[0].w, 100);
    EXPECT_EQ(centeredInTextStart(0, 100, "OK"), 50);
}

TEST_F(LegacyButton, ButtonsWithoutASheetDrawOnlyTheirCaption)
{
    // Without a sheet the text button still has a caption to show, while the icon button has
    // nothing. The single call counted below is therefore the text button's.
    GuiWidgetButton text(GuiWidgetButton::Text{}, nullptr, 0, 0, "OK", recordClick, 1);
    GuiWidgetButton icon(GuiWidgetButton::Icon{}, nullptr, 0, 0, 3, recordClick, 1);
    text.draw(1.0f, 0, 0);
    icon.draw(1.0f, 0, 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "text");
}

TEST_F(LegacyButton, CaptionedImageBlinksOnEvenPhases)
{
    SpriteSheet frameSheet;
    graphic_frame_small = &frameSheet;
    GuiWidgetButton image(&sheet, 0, 0, "Go", sf::Color::Red, sf::Color::Blue, 9, recordClick, 1, nullptr);
    EXPECT_EQ(image.w, 16);
    // The highlight needs the hovered state as well as an even phase, so the state is held at 1
    // for all rows.
    image.state = 1;
    const struct {
        int phase;
        bool highlighted;
    } rows[] = {{2, true}, {3, false}, {8, true}};
    for (const auto& row : rows) {
        drawn.clear();
        // This moves the world forward until the phase is reached, and the rows depend on it,
        // hence the assertion.
        ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(row.phase));
        image.draw(1.0f, 0, 0);
        const auto tinted = calls("tinted");
        ASSERT_EQ(tinted.size(), row.highlighted ? 2u : 1u) << row.phase;
        EXPECT_EQ(tinted[0].frame, 9);
        EXPECT_EQ(tinted[0].colour, sf::Color::Blue);
        if (row.highlighted) {
            // The highlight comes from the shared frame sheet and is drawn over the button's own
            // picture, which uses the sheet from the constructor.
            EXPECT_EQ(tinted[1].sheet, &frameSheet);
            EXPECT_EQ(tinted[1].frame, 41);
            EXPECT_EQ(tinted[1].colour, sf::Color(colorGreen));
        }
    }
    // Both are globals. The slot points at a local sheet that is about to go away, and later tests
    // should not start in the middle of a blink.
    blinkPhase = 1;
    graphic_frame_small = nullptr;
}

TEST_F(LegacyButton, HoldFiresAtEveryDrawWhilePressed)
{
    auto button = okButton();
    button->hold = true;
    button->state = 2;
    // No update runs here. With hold set, the draw itself calls the callback while the state is
    // pressed, so the rate follows the number of frames.
    for (int i = 0; i < 3; ++i)
        button->draw(1.0f, 0, 0);
    EXPECT_EQ(clicks, (std::vector<int>{7, 7, 7}));
}

// A callback that deletes the button it came from.
GuiWidgetButton* selfDeleting = nullptr;
// Setting the pointer to null afterwards is how the test can tell that the callback ran.
void deleteTheButton(int)
{
    delete selfDeleting;
    selfDeleting = nullptr;
}

// A click can come from the update or, with hold set, from the draw. On both paths the button may
// be gone when the callback returns, so neither may touch a member after the call.
TEST_F(LegacyButton, CallbackMayDeleteItsButton)
{
    selfDeleting = new GuiWidgetButton(GuiWidgetButton::Text{}, &sheet, 0, 0, "X", deleteTheButton, 0);
    GuiMouseState mouse = mouseAt(2, 2, 2, 0);
    selfDeleting->update(1.0f, &mouse, 0, 0);
    EXPECT_EQ(selfDeleting, nullptr);
    selfDeleting = new GuiWidgetButton(GuiWidgetButton::Text{}, &sheet, 0, 0, "X", deleteTheButton, 0);
    selfDeleting->hold = true;
    selfDeleting->state = 2;
    selfDeleting->draw(1.0f, 0, 0);
    EXPECT_EQ(selfDeleting, nullptr);
}

// --- Group ------------------------------------------------------------------------------------

TEST_F(LegacyButton, GroupSumsWidthsAndRefusesOwnedButtons)
{
    auto* group = new GuiWidgetButtonGroup(10, 20, nullptr);
    auto* a = new GuiWidgetButton(GuiWidgetButton::Text{}, &sheet, 0, 0, "OK", recordClick, 1);
    auto* b = new GuiWidgetButton(GuiWidgetButton::Text{}, &sheet, 40, 0, "OK", recordClick, 2);
    group->addButton(a);
    group->addButtonWithTooltip(b, "Second");
    // Two buttons of 33 each. Their positions play no part in the sum.
    EXPECT_EQ(group->totalWidth, 66);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_TRUE(b->isChild);
    EXPECT_EQ(b->tooltip->delay, 50);
    std::vector<std::string> fatal;
    // The handler counts the reports in a local vector. It is removed right after the one call
    // expected to fail, as it must not outlive that vector.
    CVAClient::setFatalErrorHandler(
        [&](const std::string& message, const std::string&, bool) { fatal.push_back(message); });
    // The button already belongs to the group, so a second adding is reported as a fatal error and
    // changes nothing: the list still has two entries.
    group->addButton(a);
    CVAClient::setFatalErrorHandler({});
    EXPECT_EQ(fatal.size(), 1u);
    EXPECT_EQ(group->childList.size(), 2u);
    // Hidden, the group still passes the mouse on at its own offset.
    group->visible = false;
    // The group's 10 and the second button's 40 put that button at 50 to 83 across and 20 to 36
    // down, so the point hits it and not the first, which ends at 43.
    GuiMouseState mouse = mouseAt(55, 25, 2, 0);
    group->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(clicks, std::vector<int>{2});
    delete_widget(group);
}

// --- INI --------------------------------------------------------------------------------------

struct IniCase {
    const char* name;
    // The keys of the one section the button reads. The fields after it are the values expected
    // once they are loaded.
    Trellum::IniFile::NarrowSection keys;
    sf::Color colour;
    int frame;
    int fixedWidth;
};

class LegacyButtonIni : public LegacyButton, public ::testing::WithParamInterface<IniCase> {};

TEST_P(LegacyButtonIni, ReadsItsKeys)
{
    Trellum::IniFile ini(Trellum::IniFile::NarrowSections{{"b", GetParam().keys}});
    auto button = okButton();
    // The starting values differ from anything the keys would give, so each case shows whether a
    // property was kept or overwritten. For the frame this matters most: a section without the num
    // key sets it to -1, while a number too large to read leaves the -5.
    button->textColor = sf::Color(1, 2, 3, 4);
    button->frame = -5;
    button->fixedWidth = 12;
    button->loadProperties(ini, "b");
    EXPECT_EQ(button->textColor, GetParam().colour);
    EXPECT_EQ(button->frame, GetParam().frame);
    EXPECT_EQ(button->fixedWidth, GetParam().fixedWidth);
}

// A colour is taken as a whole or not at all. Three channels, an empty text or a number too large
// for an int keep the old colour, while letters count as 0 and values outside 0 to 255 are
// clamped, such as 300 to 255 and -5 to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, LegacyButtonIni,
    ::testing::Values(IniCase{"FullColour", {{"color", "255;0;0;255"}}, sf::Color(255, 0, 0, 255), -1, 12},
                      IniCase{"ShortColourKeeps", {{"color", "255;0;0"}}, sf::Color(1, 2, 3, 4), -1, 12},
                      IniCase{"LettersAreZeros", {{"color", "a;b;c;d"}}, sf::Color(0, 0, 0, 0), -1, 12},
                      IniCase{"ChannelsClamped", {{"color", "300;-5;0;255"}}, sf::Color(255, 0, 0, 255), -1, 12},
                      IniCase{"HugeNumberKeeps", {{"color", "99999999999;0;0;0"}}, sf::Color(1, 2, 3, 4), -1, 12},
                      IniCase{"EmptyKeeps", {{"color", ""}}, sf::Color(1, 2, 3, 4), -1, 12},
                      IniCase{"NumAndWidth", {{"num", "4"}, {"width", "30"}}, sf::Color(1, 2, 3, 4), 4, 30},
                      IniCase{"HugeNumKeeps", {{"num", "99999999999"}}, sf::Color(1, 2, 3, 4), -5, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyButton, IniTextOnlyWithACaption)
{
    Trellum::IniFile ini(Trellum::IniFile::NarrowSections{{"b", {{"text", "Cancel"}, {"hold", "1"}}}});
    std::string bound = "row";
    // This row shows a text bound from outside, so the text key is skipped and the caption stays
    // empty. The hold key in the same section still applies.
    GuiWidgetButton row(GuiWidgetButton::ShopRow{}, 0, &bound, sf::Color::White);
    row.loadProperties(ini, "b");
    EXPECT_EQ(row.caption, "");
    EXPECT_TRUE(row.hold);
    auto button = okButton();
    button->loadProperties(ini, "b");
    EXPECT_EQ(button->caption, "Cancel");
    EXPECT_EQ(row.getText(), "row");
}

} // namespace
