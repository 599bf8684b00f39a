// The drawing helpers through the recording sink, the colour and hit
// helpers, and the tree texts.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_label.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;
using guitest::RecordingSink;

// Each test draws into its own sink_, which the drawing helpers reach through the pointer
// installed in SetUp, so a call made while it is installed ends up as a line of text in
// sink_.calls.
class GuiDraw : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        GuiDrawSink::install(&sink_);
    }
    void TearDown() override
    {
        // The sink goes first: the base teardown then runs without it, and no pointer to sink_ is
        // left behind once the fixture object is destroyed.
        GuiDrawSink::install(nullptr);
        GuiFixture::TearDown();
    }
    RecordingSink sink_;
};

TEST_F(GuiDraw, FrameGeometry)
{
    const sf::Color c(1, 2, 3);
    struct Row {
        int x, y, w, h;
        std::vector<std::string> lines;
    };
    // The sides come in the order top, left, bottom, right, each shifted by half pixels and
    // reaching past the given size. For x 10, y 20, w 80, h 20 the left is 10 - 0.5 = 9.5, the top
    // 20 + 0.5 = 20.5, the right 10 + 80 + 0.5 = 90.5 and the bottom 20 + 20 + 1.5 = 41.5.
    // Negative sizes go through the same sums, so the last row's right side shrinks to a single
    // point and is still drawn.
    const Row rows[] = {
        {10, 10, 0, 0,
         {"9.5 10.5 11.5 10.5 #010203ff", "9.5 10.5 9.5 11.5 #010203ff", "9.5 11.5 10.5 11.5 #010203ff",
          "10.5 10.5 10.5 12.5 #010203ff"}},
        {10, 20, 80, 20,
         {"9.5 20.5 91.5 20.5 #010203ff", "9.5 20.5 9.5 41.5 #010203ff", "9.5 41.5 90.5 41.5 #010203ff",
          "90.5 20.5 90.5 42.5 #010203ff"}},
        {0, 0, -4, -2,
         {"-0.5 0.5 -2.5 0.5 #010203ff", "-0.5 0.5 -0.5 -0.5 #010203ff", "-0.5 -0.5 -3.5 -0.5 #010203ff",
          "-3.5 0.5 -3.5 0.5 #010203ff"}},
    };
    for (const Row& row : rows) {
        // The sink keeps adding to its calls, so without this a row would also be compared with
        // the lines of the row before.
        sink_.calls.clear();
        Gui::drawFrame(row.x, row.y, row.w, row.h, c);
        EXPECT_EQ(sink_.of("line"), row.lines) << row.x << " " << row.w;
    }
    sink_.calls.clear();
    // The two bits pick the left and right sides only, with the same coordinates and order as in
    // the full frame of the first row.
    Gui::drawFrameSides(10, 10, 0, 0, c, 8u | 2u);
    EXPECT_EQ(sink_.of("line"), (std::vector<std::string>{"9.5 10.5 9.5 11.5 #010203ff", "10.5 10.5 10.5 12.5 #010203ff"}));
}

TEST_F(GuiDraw, TransparentColoursDrawNothing)
{
    const sf::Color none(255, 255, 255, 0);
    Gui::drawFrame(1, 1, 5, 5, none);
    Gui::drawRect(1, 1, 5, 5, none);
    Gui::drawLine(1, 1, 5, 5, none);
    Gui::drawPoint(1, 1, none);
    Gui::drawText("x", 1, 1, none);
    // This colour is opaque, so here it is the empty text alone that stops the drawing.
    Gui::drawText("", 1, 1, sf::Color::White);
    EXPECT_TRUE(sink_.calls.empty());
    // Opaque colours prove that the sink was listening above. Only the line moves by half a pixel;
    // the point and the text keep their whole coordinates.
    Gui::drawLine(1, 2, 3, 4, sf::Color::White);
    Gui::drawPoint(7, 8, sf::Color::White);
    Gui::drawText("hi", 5, 6, sf::Color::White);
    EXPECT_EQ(sink_.calls, (std::vector<std::string>{"line 1.5 2.5 3.5 4.5 #ffffffff", "point 7 8 #ffffffff",
                                                      "text 5 6 \"hi\" #ffffffff"}));
}

TEST_F(GuiDraw, BlendAndPercent)
{
    const sf::Color from(0, 100, 200, 255);
    const sf::Color to(100, 0, 50, 55);
    // Percentages outside 0 to 100 are held to the nearer end, so 150 gives exactly the second
    // colour and -10 the first.
    EXPECT_EQ(Gui::blendColor(from, to, 150), to);
    EXPECT_EQ(Gui::blendColor(from, to, -10), from);
    // Alpha is mixed like the other channels: (255 + 55) / 2 = 155, and blue is (200 + 50) / 2 =
    // 125.
    EXPECT_EQ(Gui::blendColor(from, to, 50), sf::Color(50, 50, 125, 155));
    // The fraction is dropped, not rounded: 50 percent of 255 is 127.5 and gives 127.
    const std::pair<int, int> bytes[] = {{50, 127}, {-10, 0}, {150, 255}, {100, 255}, {0, 0}};
    for (const auto& [percent, byte] : bytes)
        EXPECT_EQ(Gui::percentToByte(percent), byte) << percent;
}

TEST_F(GuiDraw, RectContains)
{
    struct Row {
        int left, top, width, height, px, py;
        bool inclusive, expected;
    };
    // Without inclusive the far edge is outside, so (10, 10) misses a 10 by 10 box at the origin.
    // A negative size then reaches left and up from the start, which puts 6 inside and the start
    // edge 10 outside; with inclusive the same box does not hold 6.
    const Row rows[] = {
        {0, 0, 10, 10, 10, 10, true, true},   {0, 0, 10, 10, 10, 10, false, false},
        {0, 0, 10, 10, 9, 9, false, true},    {0, 0, 10, 10, 0, 0, false, true},
        {0, 0, 10, 10, -1, 5, true, false},   {10, 10, -5, -5, 6, 6, false, true},
        {10, 10, -5, -5, 10, 10, false, false}, {10, 10, -5, -5, 6, 6, true, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Gui::rectContains(row.left, row.top, row.width, row.height, row.px, row.py, row.inclusive),
                  row.expected)
            << row.left << "," << row.width << " " << row.px << " " << row.inclusive;
}

TEST_F(GuiDraw, TreeTexts)
{
    auto tree = guitest::buildTree(Gui::layer(0), "panel\n  btnOk:1\n  lblName:9\n");
    Gui::create<GuiWidget>("leaf", tree["panel"]);
    GuiWidget* lone = Gui::create<GuiWidget>("lone", Gui::layer(0));
    // Asking for the feature is what makes it, so the call is needed although its result is
    // dropped.
    lone->getReadable();
    EXPECT_EQ(Gui::featureList(lone, ", "), "readable");
    EXPECT_EQ(Gui::featureList(nullptr, ", "), "");
    EXPECT_EQ(Gui::widgetPath(tree["btnOk"], " < "), "root < panel < btnOk");
    EXPECT_EQ(Gui::widgetPath(nullptr, " < "), "");
    // The named widget counts itself: panel, its two typed children and the leaf make 4. A name
    // that is not found gives 0.
    EXPECT_EQ(Gui::countTree("panel"), 4);
    EXPECT_EQ(Gui::countTree("nope"), 0);
    EXPECT_EQ(Gui::findWindow(tree["btnOk"]), nullptr);
    EXPECT_EQ(Gui::findLayerRoot(tree["btnOk"]), Gui::layer(0));

    // Children are indented in the order they were made, and the total again includes the panel.
    // The leaf came from Gui::create alone and so lists no features, unlike the widgets buildTree
    // made.
    EXPECT_EQ(Gui::dumpHierarchy("panel", 0),
              "=== Hierarchy panel ==========\n"
              "+ GuiWidget(\"panel\") {collectable}: 3...\n"
              "  - GuiWidgetButton(\"btnOk\") {collectable}\n"
              "  - GuiWidgetLabel(\"lblName\") {collectable}\n"
              "  - GuiWidget(\"leaf\") {};\n"
              "Total: 4\n"
              "==============================\n");
    EXPECT_EQ(Gui::dumpHierarchy(nullptr, 0), "=== Hierarchy ================\nTotal: 0\n==============================\n");
    // The typed leaves are plain widgets, which the teardown leaves alone
    // under a button's or a label's type: typed as what they are, they go.
    for (const char* name : {"btnOk", "lblName"})
        tree[name]->setType(GuiType::Widget);
}

// A label's value features are listed once the label has made them, like
// every other feature.
TEST_F(GuiDraw, LabelValueFeaturesAreListedOnceMade)
{
    auto* label = Gui::create<GuiWidgetLabel>("lblValue", Gui::layer(0));
    // The features a fresh label already has serve as the baseline for the lists below.
    const std::string own = Gui::featureList(label, ", ");
    EXPECT_EQ(own, "accessible, colorizable");

    label->getWatchableValue();
    EXPECT_EQ(Gui::featureList(label, ", "), own + ", watchableValue");

    label->setValue("42");
    // readableValue is listed before watchableValue although it was made later, so the list has a
    // fixed order and does not follow creation.
    EXPECT_EQ(Gui::featureList(label, ", "), own + ", readableValue, watchableValue");

    auto* valueOnly = Gui::create<GuiWidgetLabel>("lblOther", Gui::layer(0));
    valueOnly->setValue("7");
    EXPECT_EQ(Gui::featureList(valueOnly, ", "), own + ", readableValue");
}

TEST_F(GuiDraw, HierarchyHeaderLengths)
{
    // The header is filled with equals signs to 30 characters. With "abcd" the text takes 19,
    // leaving 11 signs; fifteen letters fill it exactly, and sixteen run over to 31 without being
    // cut.
    const std::pair<std::string, std::string> rows[] = {
        {"", "=== Hierarchy  ===============\n"},
        {"abcd", "=== Hierarchy abcd ===========\n"},
        {"fifteen_letters", "=== Hierarchy fifteen_letters \n"},
        {"sixteen_letters_", "=== Hierarchy sixteen_letters_ \n"},
    };
    for (const auto& [name, header] : rows) {
        GuiWidget* widget = Gui::create<GuiWidget>(name, Gui::layer(0));
        const std::string dump = Gui::dumpHierarchy(widget, 0);
        // Takes the first line with its line break. If there were none, npos + 1 wraps to 0 and
        // the empty string fails the comparison.
        EXPECT_EQ(dump.substr(0, dump.find('\n') + 1), header) << name;
    }
}

} // namespace
