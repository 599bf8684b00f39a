/*
 * Exercises the child list that a widget carries: scrolling, reordering, selection, removal,
 * creation and updating of children. Each test calls listOf, which builds a holder under root
 * layer 0 and leaves it in holder_, so names() reads the order of the latest list. In the move
 * tests moveBack takes a child to index 0 and moveFront takes it to the last index. Held keys come
 * from the fixture's keys_ and must be set before the scroll they are meant to affect.
 */
#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui_profiler.h"
#include "client/runtime/fatal_error.h"
#include "client/gui/widget/gui_widget.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;

class CollectableTest : public GuiFixture {
protected:
    // A shown holder under the root layer with the named children.
    GuiFeatureCollectable* listOf(const std::vector<std::string>& names)
    {
        // Replaces the previous holder_, so a test that calls listOf again must not expect names()
        // to describe the earlier list.
        holder_ = Gui::create<GuiWidget>("holder", Gui::layer(0));
        holder_->show();
        GuiFeatureCollectable* list = holder_->getCollectable();
        list->setEnabled(true);
        for (const std::string& name : names)
            Gui::create<GuiWidget>(name, holder_);
        return list;
    }

    std::string names() const { return guitest::childNames(holder_); }

    GuiWidget* holder_ = nullptr;
};

TEST_F(CollectableTest, ScrollingStaysBetweenZeroAndScrollMax)
{
    GuiFeatureCollectable* list = listOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    list->setVisibleCount(3);
    // Ten children with three visible leave 10 - 3 = 7 as the last first-visible index.
    EXPECT_EQ(list->scrollMax(), 7u);
    const struct {
        unsigned from;
        bool down;
        unsigned step;
        unsigned expected;
    } rows[] = {
        {4, true, 5, 7}, {2, false, 5, 0}, {0, false, 1000, 0}, {0, true, 1000, 7}, {7, false, 1, 6},
    };
    // Each row rewinds and scrolls down to its own start, so rows do not depend on each other.
    // From 4 down 5 would be 9 and stops at 7; from 2 up 5 would fall below zero in unsigned
    // arithmetic and stops at 0.
    for (const auto& row : rows) {
        list->scrollToStart();
        list->scrollDown(row.from, false);
        ASSERT_EQ(list->getFirstVisible(), row.from);
        if (row.down)
            list->scrollDown(row.step, false);
        else
            list->scrollUp(row.step, false);
        EXPECT_EQ(list->getFirstVisible(), row.expected) << row.from << (row.down ? " down " : " up ") << row.step;
    }
    EXPECT_EQ(list->scrollToEnd(), 7u);
}

TEST_F(CollectableTest, ModifierKeysTurnTheStepIntoPages)
{
    GuiFeatureCollectable* list = listOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // With three visible, half a page is 3 / 2 = 1 in whole numbers, so the Shift row and the row
    // without keys both end at 1. Control goes from 7 to 7 - 3 = 4, and Alt from 0 to 2 x 3 = 6.
    const struct {
        unsigned visibleCount;
        KeyboardModifiers keys;
        unsigned from;
        bool down;
        unsigned expected;
    } rows[] = {
        {3, {false, true, false}, 7, false, 4}, // Control: one page
        {3, {true, false, false}, 0, true, 1},  // Shift: half a page
        {3, {false, false, true}, 0, true, 6},  // Alt: two pages
        {3, {}, 0, true, 1},                    // none: the step
        {3, {true, true, true}, 0, true, 1},    // Shift is read first
        {0, {true, false, false}, 5, true, 5},  // no page: every step is 0
        {0, {false, true, false}, 5, false, 5},
        {0, {false, false, true}, 5, true, 5},
    };
    for (const auto& row : rows) {
        list->setVisibleCount(row.visibleCount);
        list->scrollToStart();
        // The keys are released before the list is brought to its start position and pressed again
        // afterwards, so they can alter just the scroll under test.
        keys_ = {};
        list->scrollDown(row.from, false);
        keys_ = row.keys;
        if (row.down)
            list->scrollDown(1, true);
        else
            list->scrollUp(1, true);
        EXPECT_EQ(list->getFirstVisible(), row.expected) << "row from " << row.from;
    }
    list->setVisibleCount(0);
    // With a visible count of 0 the limit is the last index, 9, not 10 - 0 = 10. That is why the
    // rows above can still start from 5.
    EXPECT_EQ(list->scrollMax(), 9u);
}

// Method 1 rotates: D moves to the head and A, B, C each shift by one. Method 0 swaps D with the
// first child, giving D B C A E. An index past the end, such as 5 or 9, leaves the order alone.
TEST_F(CollectableTest, MovesToEitherEnd)
{
    const struct {
        const char* operation;
        unsigned index;
        int method;
        const char* expected;
    } rows[] = {
        {"back", 3, 1, "D A B C E"}, {"back", 3, 0, "D B C A E"}, {"back", 0, 1, "A B C D E"},
        {"back", 5, 0, "A B C D E"}, {"front", 1, 0, "A C D E B"}, {"front", 0, 0, "B C D E A"}, {"front", 4, 0, "A B C D E"},
        {"front", 9, 0, "A B C D E"},
    };
    for (const auto& row : rows) {
        GuiFeatureCollectable* list = listOf({"A", "B", "C", "D", "E"});
        if (std::string(row.operation) == "back")
            list->moveBack(row.index, row.method);
        else
            list->moveFront(row.index);
        EXPECT_EQ(names(), row.expected) << row.operation << " " << row.index;
        // Takes this row's holder out of the root layer before the next listOf adds another widget
        // of the same name. holder_ is not read again until listOf has replaced it.
        Gui::layer(0)->getCollectable()->removeWidget(holder_);
    }
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    GuiWidget* stranger = Gui::create<GuiWidget>("C", Gui::layer(0)); // same name, not in the list
    list->moveFront(stranger);
    // Children are matched by pointer. A match by name would swap C with A here and give C B A.
    list->moveBack(stranger, 0);
    EXPECT_EQ(names(), "A B C");
    list->moveFront(list->getAt(0));
    EXPECT_EQ(names(), "B C A");
    GuiFeatureCollectable* empty = Gui::create<GuiWidget>("empty", Gui::layer(0))->getCollectable();
    // An empty list has no index 0, and both calls must simply return. The u suffix makes the
    // literal an exact match for an unsigned index, so it is not taken for a null widget pointer.
    empty->moveBack(0u, 0);
    empty->moveFront(0u);
}

TEST_F(CollectableTest, MovesAreNotedOnlyWhileProfiling)
{
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    // Done before profiling starts, this swap turns A B C into C B A. That is why A is the child
    // at index 2 in the next call and, after the rotation, at index 0 in the last one.
    list->moveBack(2u, 0);
    GuiProfiler::setEnabled(true);
    list->moveBack(2u, 1);
    list->moveFront(0u);
    const auto notes = GuiProfiler::getLog(2);
    // Notes count positions from 1, so index 2 is #3. They name the ends of the list the other way
    // round from the methods: a moveBack is noted as a move to the front.
    EXPECT_EQ(notes, (std::vector<std::string>{"Moving #3 GuiWidget(\"A\") to the front by a rotation...",
                                               "Moving #1 GuiWidget(\"A\") to the back by a rotation..."}));
}

using CollectableDeathTest = CollectableTest;

// EXPECT_DEATH runs the call in a child process, so the list in this process keeps its order. The
// expected text is a regular expression, hence the escaped parentheses.
TEST_F(CollectableDeathTest, AnUnknownMoveMethodIsFatal)
{
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    EXPECT_DEATH(list->moveBack(1u, 2), "Invalid move method for GuiFeatureCollectable::moveBack\\(\\)!");
    EXPECT_EQ(names(), "A B C");
}

TEST_F(CollectableTest, AnUnknownMoveMethodLeavesTheListWhenTheErrorReturns)
{
    std::vector<std::string> reports;
    // This handler returns, so control goes back into moveBack, which must then leave the children
    // as they were. The handler refers to the local reports and has to be taken out before that
    // goes out of scope.
    setFatalErrorHandler([&](const std::string& message, const std::string&, bool) { reports.push_back(message); });
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    list->moveBack(1u, 2);
    setFatalErrorHandler({});
    EXPECT_EQ(reports, std::vector<std::string>{"Invalid move method for GuiFeatureCollectable::moveBack()!"});
    EXPECT_EQ(names(), "A B C");
}

TEST_F(CollectableTest, SiblingsWrapAtBothEnds)
{
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    GuiWidget* a = list->getAt(0);
    GuiWidget* c = list->getAt(2);
    EXPECT_EQ(list->nextSibling(c, 1), a);
    EXPECT_EQ(list->nextSibling(a, -1), c);
    EXPECT_EQ(list->nextSibling(a, 0), a);
    // One step past either end wraps, but a larger overshoot gives null. Taken modulo 3, index 5
    // would have been C.
    EXPECT_EQ(list->nextSibling(a, 5), nullptr);
    EXPECT_EQ(list->nextSibling(nullptr, 1), nullptr);
    EXPECT_EQ(list->nextSibling(Gui::layer(0), 1), nullptr);
}

TEST_F(CollectableTest, SelectionEmptinessAndRemoval)
{
    GuiFeatureCollectable* list = listOf({"A", "B", "C"});
    list->setSelectedIndex(2);
    EXPECT_EQ(list->getSelectedName(), "C");
    // Index 3 is past the end of three children and keeps the old selection, whereas -1 clears it.
    list->setSelectedIndex(3);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    list->setSelectedIndex(-1);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getSelected(), nullptr);
    list->select("B");
    EXPECT_EQ(list->getSelectedIndex(), 1);

    std::vector<std::string> removed;
    // The callback reads the widget's name, so it has to run while the widget still exists. The
    // index is the position at the moment of removal: C is noted as 1 because B had already gone.
    auto note = [&](GuiFeatureCollectable*, unsigned const& index, GuiWidget* w) {
        removed.push_back(std::to_string(index) + w->getName());
    };
    const std::uint64_t all = Gui::countAll;
    EXPECT_TRUE(list->remove("B", note));
    EXPECT_FALSE(list->remove("B", note));
    EXPECT_TRUE(list->removeAt(1, note));
    EXPECT_FALSE(list->removeAt(1, note));
    EXPECT_TRUE(list->removeWidget(list->getAt(0), note));
    EXPECT_EQ(removed, (std::vector<std::string>{"1B", "1C", "0A"}));
    // The total falls by three, so removal destroys the widgets and does not just detach them. The
    // two failed removals neither count nor call note.
    EXPECT_EQ(Gui::countAll, all - 3);
    EXPECT_TRUE(list->getChildren().empty());
    // isEmpty does not mirror getChildren: it is still false after the last child has gone, and
    // clear() turns it true.
    EXPECT_FALSE(list->isEmpty());
    list->clear();
    EXPECT_TRUE(list->isEmpty());

    GuiFeatureCollectable* empty = Gui::create<GuiWidget>("empty", Gui::layer(0))->getCollectable();
    empty->setSelectedIndex(-1);
    empty->setSelectedIndex(0);
    EXPECT_EQ(empty->getSelectedIndex(), -1);
    EXPECT_TRUE(empty->isEmpty());
}

TEST_F(CollectableTest, CreateChildRefusesADuplicateNameAndAnUnknownType)
{
    GuiFeatureCollectable* list = listOf({"A"});
    // 99 is an index this list cannot produce, so the check below fails if the callback was not
    // called.
    unsigned seenIndex = 99;
    EXPECT_TRUE(list->createChild("B", GuiType::Widget,
                                  [&](GuiFeatureCollectable*, unsigned const& index, GuiWidget*) { seenIndex = index; }));
    EXPECT_EQ(seenIndex, 1u);
    EXPECT_FALSE(list->createChild("A", GuiType::Widget));
    EXPECT_FALSE(list->createChild("C", GuiType::Window));
    EXPECT_FALSE(list->createChild("C", static_cast<GuiType>(-1)));
    EXPECT_EQ(names(), "A B");
}

TEST_F(CollectableTest, UpdateSkipsChildrenThatDoNotFitUnlessOverflowIsProcessed)
{
    GuiFeatureCollectable* list = listOf({"wide"});
    holder_->setSize(100, 100);
    GuiWidget* wide = list->getAt(0);
    wide->show();
    wide->setSize(150, 10);
    int seen = 0;
    wide->getAccessible()->setEnabled(true);
    // Counts the visits by the list without running the base update. count is null until the test
    // sets it, so it must be assigned before the first update.
    struct Probe : GuiWidget {
        using GuiWidget::GuiWidget;
        void update(const float&, GuiEvent&) override { ++*count; }
        int* count = nullptr;
    };
    auto* probe = Gui::create<Probe>("probe", holder_);
    probe->count = &seen;
    probe->show();
    probe->setSize(150, 10);
    GuiEvent event;
    // The probe is 150 wide in a holder of 100. It is passed over while overflow processing is off
    // and reached once when it is on.
    list->setProcessOverflow(false);
    list->update(0.0f, event);
    EXPECT_EQ(seen, 0);
    list->setProcessOverflow(true);
    list->update(0.0f, event);
    EXPECT_EQ(seen, 1);
}

} // namespace
