// Watches: change detection per kind, the frozen value of a hidden owner,
// and the value texts with and without formats.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;

// The tests point a widget's watch at a variable, change the variable, call prepare and then ask
// whether a change was seen and how the value reads as text. prepare compares the subject with the
// last value held, so its result describes the time since the previous prepare. The fixture keeps
// the owning widget enabled and visible, because a hidden owner stops the comparison. A second
// fixture reuses this one for a table of value texts, where the subject is set before the format.
class GuiWatchable : public GuiFixture {
public:
    void SetUp() override
    {
        // The base fixture goes first, since the widget below is created on a layer of the
        // interface.
        GuiFixture::SetUp();
        owner_ = Gui::create<GuiWidget>("w", Gui::layer(0));
        owner_->setEnabled(true, false);
        owner_->setVisible(true, false);
        // The watch is obtained from the widget and not created here, so the fixture must not
        // delete it.
        watch_ = owner_->getWatchable();
    }

    GuiWidget* owner_ = nullptr;
    GuiFeatureWatchable* watch_ = nullptr;
};

TEST_F(GuiWatchable, NewWatchClearsTheFormat)
{
    int i = 42;
    // Set too early on purpose: watch drops it, so the text is "42" and not "00042". A format has
    // to be set after the subject.
    watch_->setFormat("%05d");
    watch_->watch(&i);
    EXPECT_EQ(watch_->getFormat(), "");
    EXPECT_EQ(watch_->getType(), Watch::Int);
    EXPECT_EQ(watch_->valueText(), "42");
}

TEST_F(GuiWatchable, StringOfTheSameLengthChangesOnce)
{
    std::string s = "abc";
    watch_->watch(&s);
    // watch has already taken the value "abc", so the first prepare finds no difference.
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    // Same length, other characters: the contents must be compared, not just the size.
    s = "xyz";
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), "xyz");
}

TEST_F(GuiWatchable, NanChangesEveryFrame)
{
    // NaN is unequal even to itself, so comparing it with the last value finds a difference each
    // time.
    float f = std::numeric_limits<float>::quiet_NaN();
    watch_->watch(&f);
    for (int i = 0; i < 3; ++i) {
        watch_->prepare();
        EXPECT_TRUE(watch_->isChanged());
    }
}

TEST_F(GuiWatchable, HiddenOwnerFreezesTheValue)
{
    int i = 1;
    watch_->watch(&i);
    owner_->setVisible(false, false);
    // Neither 2 nor 3 is taken over while the owner is hidden; the text keeps the 1 read by watch.
    i = 2;
    watch_->prepare();
    i = 3;
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), "1");
    owner_->setVisible(true, false);
    // Back in view, the held 1 is compared with 3, giving a single change. The 2 in between is
    // never seen.
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), "3");
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
}

TEST_F(GuiWatchable, WidgetChangesOnceAfterWatch)
{
    watch_->watch(owner_);
    // Unlike the string watch, a widget watch reports a change on its first prepare, although
    // nothing was written.
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    // Without a format the widget's address is shown as a decimal number.
    EXPECT_EQ(watch_->valueText(), std::to_string(reinterpret_cast<std::uintptr_t>(owner_)));
    watch_->setFormat("0x%08X");
    char expected[32];
    // The watch was given "%08X", which on its own reads just an unsigned int. The expected text
    // is built with "ll" and the full address, so the watch has to widen the conversion or lose
    // the upper digits.
    std::snprintf(expected, sizeof expected, "0x%08llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner_)));
    EXPECT_EQ(watch_->valueText(), expected);
}

TEST_F(GuiWatchable, LongKeepsItsHighBits)
{
    long value = 1;
    watch_->watch(&value);
    // Alters only bits above the lower 32, which still read 1, so a comparison through int would
    // miss it.
    value += 1L << 40;
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), std::to_string(value));
}

TEST_F(GuiWatchable, RangingKeepsOneLastValuePerNumberType)
{
    GuiFeatureRanging* ranging = owner_->getRanging();
    watch_->watch(ranging);
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged()) << "no number type yet: nothing changes";

    ranging->set<int>(0, 5, 10, true);
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());

    ranging->set<double>(0.0, 5.0, 10.0, true); // a new type: its own last value (0) differs
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    ranging->set<int>(0, 5, 10, true); // back to Int, which last held 5: no change
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    // The double's last value was 5.0 and survived the switch to Int and back, so 7.5 counts as a
    // change against it.
    ranging->set<double>(0.0, 7.5, 10.0, true);
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), ranging->valueText());
}

TEST_F(GuiWatchable, NullSubjectLeavesEverything)
{
    // The cast picks the int overload, which a bare nullptr could not do.
    watch_->watch(static_cast<int*>(nullptr));
    watch_->setValue(5);
    // With no subject to read, prepare keeps the pushed 5 and the change it caused.
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), "5");
}

TEST_F(GuiWatchable, ReadableTextOfTheSameLengthChanges)
{
    GuiWidget* source = Gui::create<GuiWidget>("source", Gui::layer(0));
    source->getReadable()->setText("abc");
    watch_->watch(source->getReadable());
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    watch_->prepare();
    EXPECT_FALSE(watch_->isChanged());
    // Again the same length as before, so only a comparison of the characters notices it.
    source->getReadable()->setText("abd");
    watch_->prepare();
    EXPECT_TRUE(watch_->isChanged());
    EXPECT_EQ(watch_->valueText(), "abd");
}

TEST_F(GuiWatchable, EachPrepareOfAnActiveWatchCountsOneFeatureCall)
{
    GuiProfiler::setEnabled(true);
    // The counts are static, so anything counted before this test has to be dropped for the exact
    // number below.
    GuiProfiler::reset();
    int i = 0;
    watch_->prepare(); // inactive: not counted
    watch_->watch(&i);
    watch_->prepare();
    watch_->prepare();
    EXPECT_EQ(GuiProfiler::getFeatureCount(GuiProfiler::Phase::Prepare), 2);
}

struct TextRow {
    const char* name;
    // A function rather than a pointer, because each row watches a variable of a different type
    // and so calls a different overload.
    std::function<void(GuiFeatureWatchable&)> set;
    const char* format;
    std::string text;
};

class GuiWatchableText : public GuiWatchable, public ::testing::WithParamInterface<TextRow> {};

TEST_P(GuiWatchableText, ValueText)
{
    // The subject goes first, as watch would clear a format set before it.
    GetParam().set(*watch_);
    watch_->setFormat(GetParam().format);
    EXPECT_EQ(watch_->valueText(), GetParam().text);
}

// The watch reads its subject through a pointer and the rows' lambdas capture nothing, so the
// subjects live at namespace scope and outlast every test.
sf::Color colour(255, 0, 0, 128);
double onePointFive = 1.5;
double two = 2.0;
int fortyTwo = 42;
bool yes = true;
char letter = 'q';
unsigned short small = 7;
// Read as a signed short this would show as -1.
unsigned short largest = 65535;
short shortFortyTwo = 42;
char ex = 'x';
std::string words = "hi";
long double quarter = 0.25L;

// A format is used if it has at most one conversion and that conversion suits the value; otherwise
// the plain text appears. So "%s", "%d%d", "%n" and "%*d" on the int all give "42", where passing
// them to printf would read or write through wrong arguments. "0x%lX" gives 0x2A, as 42 = 2 * 16 +
// 10. Alpha 128 / 255 shows as 0.50, and 0.25 with "%.1f" rounds its tie to the even digit, 0.2.
// Without a subject the text is empty whatever the format says.
INSTANTIATE_TEST_SUITE_P(
    Table, GuiWatchableText,
    ::testing::Values(
        TextRow{"Colour", [](GuiFeatureWatchable& w) { w.watch(&colour); }, "", "rgba(255,0,0,0.50)"},
        TextRow{"Double", [](GuiFeatureWatchable& w) { w.watch(&onePointFive); }, "", "1.5"},
        TextRow{"DoubleWhole", [](GuiFeatureWatchable& w) { w.watch(&two); }, "", "2"},
        TextRow{"IntFormat", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%05d", "00042"},
        TextRow{"IntWithS", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%s", "42"},
        TextRow{"IntTwoConversions", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%d%d", "42"},
        TextRow{"IntN", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%n", "42"},
        TextRow{"IntStar", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%*d", "42"},
        TextRow{"IntPercent", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "%d%%", "42%"},
        TextRow{"IntHex", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "0x%lX", "0x2A"},
        TextRow{"StringTwice", [](GuiFeatureWatchable& w) { w.watch(&words); }, "%s%s", "hi"},
        TextRow{"StringWide", [](GuiFeatureWatchable& w) { w.watch(&words); }, "%ls", "hi"},
        TextRow{"StringFormat", [](GuiFeatureWatchable& w) { w.watch(&words); }, "[%s]", "[hi]"},
        TextRow{"ColourFormat", [](GuiFeatureWatchable& w) { w.watch(&colour); }, "c=%s", "c=rgba(255,0,0,0.50)"},
        TextRow{"Bool", [](GuiFeatureWatchable& w) { w.watch(&yes); }, "", "true"},
        TextRow{"Char", [](GuiFeatureWatchable& w) { w.watch(&letter); }, "", "q"},
        TextRow{"CharFormat", [](GuiFeatureWatchable& w) { w.watch(&letter); }, "<%c>", "<q>"},
        TextRow{"UnsignedShort", [](GuiFeatureWatchable& w) { w.watch(&small); }, "%u", "7"},
        TextRow{"UnsignedShortMax", [](GuiFeatureWatchable& w) { w.watch(&largest); }, "", "65535"},
        TextRow{"ShortFormat", [](GuiFeatureWatchable& w) { w.watch(&shortFortyTwo); }, "%04d", "0042"},
        TextRow{"CharX", [](GuiFeatureWatchable& w) { w.watch(&ex); }, "", "x"},
        TextRow{"LongDouble", [](GuiFeatureWatchable& w) { w.watch(&quarter); }, "%.1f", "0.2"},
        TextRow{"IntLiteral", [](GuiFeatureWatchable& w) { w.watch(&fortyTwo); }, "n/a 100%%", "n/a 100%"},
        TextRow{"NoneLiteral", [](GuiFeatureWatchable& w) { w.reset(); }, "n/a", ""},
        TextRow{"DoubleWithD", [](GuiFeatureWatchable& w) { w.watch(&onePointFive); }, "%d", "1.5"},
        TextRow{"None", [](GuiFeatureWatchable& w) { w.reset(); }, "%d", ""}),
    [](const ::testing::TestParamInfo<TextRow>& info) { return std::string(info.param.name); });

} // namespace
