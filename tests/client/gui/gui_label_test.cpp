// Labels: self-sizing, watched captions and values, the value's place and
// the debug texts.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/world/starnet.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;

// Labels are checked for their own width, for captions and values that follow a watched variable,
// and for where the two texts are drawn. Watches are looked at once per frame, so a test changes
// the variable, runs a frame and then reads the label. Drawing is checked through the text calls
// the fixture's sink has noted.
class GuiLabel : public guitest::GuiDrawingFixture {
public:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        label_ = Gui::create<GuiWidgetLabel>("lbl", Gui::layer(0));
    }

    GuiWidgetLabel* label_ = nullptr;
};

TEST_F(GuiLabel, SizesItselfAndNeverShrinks)
{
    EXPECT_EQ(label_->getWidth(), 0);
    EXPECT_EQ(label_->getHeight(), 8);
    label_->setPadding(0, 2, 0, 2);
    label_->setText("AAAAA"); // 40 px
    // Five characters of 8 pixels make 40, plus 2 on the left and 2 on the right.
    EXPECT_EQ(label_->getWidth(), 44);
    label_->setText("A");
    EXPECT_EQ(label_->getWidth(), 44);

    auto* other = Gui::create<GuiWidgetLabel>("other", Gui::layer(0));
    other->setPadding(0, 2, 0, 2);
    // 41 is at least the 40 of the bare caption, so the width is left alone, although caption and
    // paddings together would need 44.
    other->setWidth(41);
    other->setText("AAAAA");
    EXPECT_EQ(other->getWidth(), 41); // covers the caption, not the paddings
}

TEST_F(GuiLabel, WatchedCaptionChangesOnlyWithTheVariable)
{
    int count = 1;
    label_->getWatchable()->watch(&count);
    frame({});
    EXPECT_EQ(label_->getText(), ""); // the watch starts from the current value
    count = 7;
    frame({});
    EXPECT_EQ(label_->getText(), "7");
    // A caption set by hand stays until the variable changes again; the watch compares with the
    // last value it saw, not with the caption.
    label_->setText("x");
    frame({});
    EXPECT_EQ(label_->getText(), "x"); // no change, no new caption
}

TEST_F(GuiLabel, WatchedValueFollowsTheVariable)
{
    label_->setText("Count:");
    std::string name = "Ann";
    // Watching starts from "Ann", so the change to "Bob" before the frame is what brings the value
    // in.
    label_->getWatchableValue()->watch(&name);
    name = "Bob";
    frame({});
    EXPECT_EQ(label_->getValue(), "Bob");
}

TEST_F(GuiLabel, ValueIsDrawnAfterTheCaption)
{
    label_->setPosition(10, 20);
    label_->setPadding(0, 2, 0, 2);
    label_->setText("AAAAA");
    label_->setValue("a");
    // Drops what earlier drawing left in the sink, so the two texts counted below come from this
    // one draw.
    sink_.calls.clear();
    label_->draw(0.0f);
    const std::vector<std::string> texts = sink_.of("text");
    ASSERT_EQ(texts.size(), 2u);
    // The caption starts at 10 plus the left padding of 2. The value follows at 12 + 40 = 52,
    // directly after the caption's five characters.
    EXPECT_EQ(texts[0].substr(0, 6), "12 20 ");
    EXPECT_EQ(texts[1].substr(0, 6), "52 20 "); // inner left + 40
}

TEST_F(GuiLabel, DebugTexts)
{
    EXPECT_EQ(label_->getDebugText(), "{label:lbl}");
    label_->setText("Name:");
    EXPECT_EQ(label_->getDebugText(), "Name:");
    label_->setValue("");
    // An empty value adds nothing, not even the separating space.
    EXPECT_EQ(label_->getDebugText(), "Name:");
    label_->setValue("Ann");
    EXPECT_EQ(label_->getDebugText(), "Name: Ann");
}

} // namespace

namespace {

using namespace CVAClient;

class GuiRangingWatchLabel : public guitest::GuiDrawingFixture {};

TEST_F(GuiRangingWatchLabel, ADoubleRangeShowsEachNewValue)
{
    auto* label = Gui::create<GuiWidgetLabel>("lblRange", Gui::layer(0));
    GuiFeatureRanging range(nullptr);
    // The arguments are minimum, value and maximum, so 0.25 is the current value.
    range.set<double>(0.0, 0.25, 1.0, false);
    label->getWatchable()->watch(&range);
    frame({});
    // Unlike the watched int, a range shows its starting value in the first frame, without having
    // changed.
    EXPECT_EQ(label->getText(), "0.25");
    range.setValue<double>(0.75, false);
    frame({});
    EXPECT_EQ(label->getText(), "0.75");
    // Same number, other kind: still a change.
    range.set<unsigned long long>(0, 1ULL << 60, 1ULL << 62, false);
    frame({});
    EXPECT_EQ(label->getText(), "1152921504606846976");
}

} // namespace
