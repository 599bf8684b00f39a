// Panels, the menu widgets, the group box's top edge and a tab control's
// pages and titles, drawn into the recording sink.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

using namespace CVAClient;

// A panel under the type id of an item panel, as the item panels are built.
class GuiPanelItemProbe : public GuiWidgetPanel {
public:
    GuiPanelItemProbe(const std::string& name, GuiWidget* parent) : GuiWidgetPanel(name, parent)
    {
        // Assigned in the body because the base constructor has to finish first; an inherited
        // member cannot be set in this class's initialiser list.
        type_ = GuiType::WidgetPanelItemInfo;
    }
    // Back to a panel, so the root destroys it as one.
    void restoreType() { type_ = GuiType::WidgetPanel; }
};

// Switches the profiler off after each test. Its state is static, so counting turned on by one
// test would otherwise carry over into the next.
class GuiPanel : public guitest::GuiDrawingFixture {
protected:
    void TearDown() override
    {
        GuiProfiler::setEnabled(false);
        // The override replaces the fixture's own teardown, which therefore has to be called
        // explicitly.
        GuiDrawingFixture::TearDown();
    }
};

TEST_F(GuiPanel, DebugTextFramesItsChildren)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    EXPECT_EQ(panel->getDebugText(), "{panel:pan}");
    auto* label = Gui::create<GuiWidgetLabel>("lbl", panel);
    // The lines are filled up to 80 characters: the text before the dashes takes 26 for the name
    // "pan", leaving 54. BEGIN and ENDED are equally long, so one string serves both.
    const std::string dashes(54, '-');
    EXPECT_EQ(panel->getDebugText(), "------- BEGIN Panel \"pan\" " + dashes + "\n" + label->getDebugText() + "\n"
                                         + "------- ENDED Panel \"pan\" " + dashes);
    auto* wide = Gui::create<GuiWidgetPanel>(std::string(70, 'w'), Gui::layer(0));
    Gui::create<GuiWidgetLabel>("lbl", wide);
    const std::string text = wide->getDebugText();
    // With a name of 70 characters the text already takes 93, more than the 80 of a full line, so
    // no dashes follow and the name is not cut.
    EXPECT_EQ(text.substr(0, text.find('\n')), "------- BEGIN Panel \"" + std::string(70, 'w') + "\" ");
}

TEST_F(GuiPanel, DrawsItsBackgroundBelowTheFrameLine)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    panel->setPosition(10, 20);
    panel->setSize(100, 50);
    panel->getColorizable()->setEnabled(true);
    panel->getColorizable()->setBackground(sf::Color(1, 2, 3, 255));
    // Without this the theme's background would be drawn in place of the colour just set.
    panel->getColorizable()->setBackgroundUseTheme(false);
    sink_.calls.clear();
    panel->draw(0.0f);
    ASSERT_FALSE(sink_.of("rect").empty());
    // The background is shifted down by one pixel, from y 20 to 21, and keeps its full height of
    // 50. The colour is written in hexadecimal with alpha last.
    EXPECT_EQ(sink_.of("rect").front(), "10 21 100 50 #010203ff");
    EXPECT_EQ(sink_.of("line").size(), 4u); // the frame
    panel->setCompositor(Compositor::None);
    sink_.calls.clear();
    panel->draw(0.0f);
    // Without a compositor the background is left out, even though its colour is still set.
    EXPECT_TRUE(sink_.of("rect").empty());
}

TEST_F(GuiPanel, ItemPanelsAreNotCountedAsPanels)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    auto* probe = Gui::create<GuiPanelItemProbe>("probe", Gui::layer(0));
    GuiProfiler::setEnabled(true);
    GuiEvent event(testsupport::events::move(1, 1));
    // Reset right before each update, so that the count holds that one call alone.
    GuiProfiler::reset();
    panel->update(0.0f, event);
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Update), 1);
    GuiProfiler::reset();
    probe->update(0.0f, event);
    // The probe runs the same inherited update as the panel; only its type id keeps it out of the
    // count.
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Update), 0);
    // Has to be reached before the teardown destroys the widgets. The checks above are EXPECT and
    // not ASSERT, so a wrong count does not return early and skip it.
    probe->restoreType();
}

TEST_F(GuiPanel, MenuWidgetsComeFromTheFactoryBare)
{
    for (const GuiType type : {GuiType::WidgetMenuControl, GuiType::WidgetMenuItem, GuiType::WidgetPanel}) {
        GuiWidget* made = Gui::createWidget(type, "m" + std::to_string(static_cast<int>(type)), Gui::layer(0));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getType(), type);
        // A panel has a debug text of its own, so the checks for bare widgets below do not apply
        // to it.
        if (type == GuiType::WidgetPanel)
            continue;
        EXPECT_EQ(made->getDebugText(), "");
        EXPECT_FALSE(made->hasAccessible());
        EXPECT_FALSE(made->hasCollectable());
        EXPECT_FALSE(made->hasColorizable());
    }
}

TEST_F(GuiPanel, AGroupBoxCaptionWiderThanTheBoxDrawsNoBackwardEdge)
{
    auto* window = makeWindow("holder", 0, 0, 400, 300);
    // With the window at (0, 0) and no padding, the group's position is also its place on the
    // screen.
    window->setPadding(0);
    auto* group = window->create<GuiWidgetGroupBox>("fld");
    group->setPosition(10, 20);
    group->setSize(100, 50);
    group->setText(std::string(15, 'W')); // 120 px in the bitmap font
    sink_.calls.clear();
    group->draw(0.0f);
    int topSegments = 0;
    for (const std::string& line : sink_.of("line")) {
        std::istringstream fields(line);
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Reads the four leading numbers of the recorded line; whatever follows them is ignored.
        fields >> x1 >> y1 >> x2 >> y2;
        // A side has only one end at the top, so asking for both ends leaves it out. The exact
        // comparison holds because 20.5 has an exact float value.
        topSegments += y1 == 20.5f && y2 == 20.5f ? 1 : 0; // the top edge, not the sides
    }
    // The caption's 120 px exceed the box's 100, so a piece of edge after the caption would have
    // to run backwards from beyond the right side. Only the piece before it may be drawn.
    EXPECT_EQ(topSegments, 1) << ::testing::PrintToString(sink_.of("line"));
    group->setText("a\nb\nc"); // three lines still draw
    group->draw(0.0f);
}

// Only the selected page is drawn, every title is; the titles of the other
// pages in the theme's Disabled colour. A click on a title selects its page
// and calls back twice, first with an empty event, then with the click's.
TEST_F(GuiPanel, ATabControlDrawsTheSelectedPageAndEveryTitle)
{
    // An unusual colour, so that a title drawn as disabled cannot be confused with text in another
    // colour.
    Gui::theme.disabled = sf::Color(90, 91, 92, 255);
    auto* window = makeWindow("holder", 0, 0, 400, 300);
    auto* tabs = window->create<GuiWidgetTabControl>("tabs");
    tabs->setPosition(5, 5);
    tabs->setSize(300, 200);
    const char* titles[] = {"One", "Two", "Three"};
    std::vector<GuiWidgetTabItem*> pages;
    for (const char* title : titles) {
        pages.push_back(tabs->createTab(std::string("tab") + title, title));
        Gui::create<GuiWidgetLabel>("lblPage", pages.back())->setText(std::string("Page ") + title);
    }
    std::vector<sf::Event::EventType> selects;
    // The event's type is copied out during the call, which is enough to tell the two callbacks of
    // a click apart.
    tabs->setOnTabControlSelect([&selects](GuiWidgetTabControl*, GuiEvent& event) {
        selects.push_back(event.getEvent().type);
    });
    // The drawn texts with their colours, after one frame.
    const auto drawn = [this]() {
        frame({});
        // Cleared after the frame, so that the texts come from the one draw below and the counts
        // are not doubled.
        sink_.calls.clear();
        Gui::draw(0.016f);
        std::vector<std::string> texts;
        for (const std::string& call : sink_.of("text"))
            texts.push_back(call.substr(call.find('"')));
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    const std::string disabled = " " + guitest::colourText(Gui::theme.disabled);

    std::vector<std::string> texts = drawn();
    EXPECT_TRUE(has(texts, "\"One\"" + disabled)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has(texts, "\"Two\"" + disabled));
    // No tab has been selected by hand: the one created last is the selected one.
    EXPECT_FALSE(has(texts, "\"Three\"" + disabled));
    // The selected title is drawn with its page and again among the titles.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("\"Three\"", 0) == 0; }),
              2);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("\"Page ", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("\"Page Three\"", 0) == 0; }),
              1);

    // No page selected: no page drawn, every title still is.
    tabs->selectByIndex(-1);
    texts = drawn();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("\"Page ", 0) == 0; }),
              0);
    EXPECT_TRUE(has(texts, "\"One\"" + disabled));
    EXPECT_TRUE(has(texts, "\"Three\"" + disabled));

    // A click on the first title.
    selects.clear();
    // The title button has its own position apart from the page, and the click must land on it in
    // screen coordinates.
    const GuiWidgetButton* title = pages[0]->getTitleButton();
    const int x = title->getX(true) + 3;
    const int y = title->getY(true) + 3;
    frame(testsupport::events::press(x, y));
    frame(testsupport::events::release(x, y));
    EXPECT_EQ(tabs->getSelectedTab(), pages[0]);
    // Both calls belong to the release; the press alone selects nothing. Type 0 is also SFML's
    // Closed, so a handler cannot recognise the empty event by its type alone.
    EXPECT_EQ(selects, (std::vector<sf::Event::EventType>{sf::Event::EventType(0), sf::Event::MouseButtonReleased}));
    texts = drawn();
    EXPECT_FALSE(has(texts, "\"One\"" + disabled));
    EXPECT_TRUE(has(texts, "\"Three\"" + disabled));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.rfind("\"Page One\"", 0) == 0; }));
}

} // namespace
