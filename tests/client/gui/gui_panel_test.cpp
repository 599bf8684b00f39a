// Panels, the menu widgets and the group box's top edge, drawn into the
// recording sink.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <sstream>

namespace {

using namespace CVAClient;

// A panel under the type id of an item panel, as the item panels are built.
class GuiPanelItemProbe : public GuiWidgetPanel {
public:
    GuiPanelItemProbe(const std::string& name, GuiWidget* parent) : GuiWidgetPanel(name, parent)
    {
        type_ = GuiType::WidgetPanelItemInfo;
    }
    // Back to a panel, so the root destroys it as one.
    void restoreType() { type_ = GuiType::WidgetPanel; }
};

class GuiPanel : public guitest::GuiDrawingFixture {
protected:
    void TearDown() override
    {
        GuiProfiler::setEnabled(false);
        GuiDrawingFixture::TearDown();
    }
};

TEST_F(GuiPanel, DebugTextFramesItsChildren)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    EXPECT_EQ(panel->getDebugText(), "{panel:pan}");
    auto* label = Gui::create<GuiWidgetLabel>("lbl", panel);
    const std::string dashes(54, '-');
    EXPECT_EQ(panel->getDebugText(), "------- BEGIN Panel \"pan\" " + dashes + "\n" + label->getDebugText() + "\n"
                                         + "------- ENDED Panel \"pan\" " + dashes);
    auto* wide = Gui::create<GuiWidgetPanel>(std::string(70, 'w'), Gui::layer(0));
    Gui::create<GuiWidgetLabel>("lbl", wide);
    const std::string text = wide->getDebugText();
    EXPECT_EQ(text.substr(0, text.find('\n')), "------- BEGIN Panel \"" + std::string(70, 'w') + "\" ");
}

TEST_F(GuiPanel, DrawsItsBackgroundBelowTheFrameLine)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    panel->setPosition(10, 20);
    panel->setSize(100, 50);
    panel->getColorizable()->setEnabled(true);
    panel->getColorizable()->setBackground(sf::Color(1, 2, 3, 255));
    panel->getColorizable()->setBackgroundUseTheme(false);
    sink_.calls.clear();
    panel->draw(0.0f);
    ASSERT_FALSE(sink_.of("rect").empty());
    EXPECT_EQ(sink_.of("rect").front(), "10 21 100 50 #010203ff");
    EXPECT_EQ(sink_.of("line").size(), 4u); // the frame
    panel->setCompositor(Compositor::None);
    sink_.calls.clear();
    panel->draw(0.0f);
    EXPECT_TRUE(sink_.of("rect").empty());
}

TEST_F(GuiPanel, ItemPanelsAreNotCountedAsPanels)
{
    auto* panel = Gui::create<GuiWidgetPanel>("pan", Gui::layer(0));
    auto* probe = Gui::create<GuiPanelItemProbe>("probe", Gui::layer(0));
    GuiProfiler::setEnabled(true);
    GuiEvent event(testsupport::events::move(1, 1));
    GuiProfiler::reset();
    panel->update(0.0f, event);
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Update), 1);
    GuiProfiler::reset();
    probe->update(0.0f, event);
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Update), 0);
    probe->restoreType();
}

TEST_F(GuiPanel, MenuWidgetsComeFromTheFactoryBare)
{
    for (const GuiType type : {GuiType::WidgetMenuControl, GuiType::WidgetMenuItem, GuiType::WidgetPanel}) {
        GuiWidget* made = Gui::createWidget(type, "m" + std::to_string(static_cast<int>(type)), Gui::layer(0));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getType(), type);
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
        fields >> x1 >> y1 >> x2 >> y2;
        topSegments += y1 == 20.5f && y2 == 20.5f ? 1 : 0; // the top edge, not the sides
    }
    EXPECT_EQ(topSegments, 1) << ::testing::PrintToString(sink_.of("line"));
    group->setText("a\nb\nc"); // three lines still draw
    group->draw(0.0f);
}

} // namespace
