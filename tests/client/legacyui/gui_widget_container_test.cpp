// The older interface's base container: ownership, the order and offsets in
// which children draw, update and get events, auto-sizing and removal.

#include "client/runtime/fatal_error.h"
#include "widget_probes.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiWidget;
using CVClient::GuiWidgetContainer;
using probes::Counts;
using probes::CountingInput;
using probes::Probe;

sf::Event keyPressed()
{
    // The braces zero the whole event, so the shift, control and alt flags read as not held; only
    // the type and the key are then filled in.
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = sf::Keyboard::A;
    return event;
}

// Records the fatal errors instead of ending the test.
class FatalRecorder {
public:
    // The handler captures this object's address, so the recorder has to stay alive for as long as
    // fatal errors may be raised. The third handler argument is ignored.
    FatalRecorder()
    {
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool) {
            messages.push_back(message);
            sources.push_back(source);
        });
    }
    // Setting an empty handler here, before the two vectors are destroyed, keeps a later fatal
    // error from writing into a recorder that is gone.
    ~FatalRecorder() { CVAClient::setFatalErrorHandler({}); }
    std::vector<std::string> messages;
    std::vector<std::string> sources;
};

class LegacyContainer : public probes::WidgetFixture {};

TEST_F(LegacyContainer, ChildrenWorkAtTheContainersPositionSkippingNulls)
{
    Counts& outerCounts = tally();
    Counts& innerCounts = tally();
    auto* outer = new Probe(10, 20, root, &outerCounts);
    root->addChild(outer);
    // Pushed straight into the list, ahead of inner, so drawing, updating and event handling each
    // have to step over the null to reach inner.
    outer->children().push_back(nullptr);
    auto* inner = new Probe(5, 7, outer, &innerCounts);
    outer->addChild(inner);
    EXPECT_EQ(inner->parent, outer);
    EXPECT_TRUE(inner->isChild);

    CVClient::GuiMouseState mouse;
    root->draw(0.5f, 1, 2);
    root->update(0.5f, &mouse, 1, 2);
    root->handleEvent(keyPressed());
    // A child is handed its container's resolved position, not its own: 1 + 10 = 11 and 2 + 20 =
    // 22. Inner's own 5 and 7 are not part of what it receives.
    EXPECT_EQ(innerCounts.drawX, 11);
    EXPECT_EQ(innerCounts.drawY, 22);
    EXPECT_EQ(innerCounts.updateX, 11);
    EXPECT_EQ(innerCounts.updateY, 22);
    EXPECT_EQ(innerCounts.events, 1);

    // A hidden container passes nothing on.
    outer->setVisible(false);
    root->draw(0.5f, 0, 0);
    root->update(0.5f, &mouse, 0, 0);
    root->handleEvent(keyPressed());
    // The counts are still 1 from the first round, so the second round, run with outer hidden,
    // never reached inner.
    EXPECT_EQ(innerCounts.draws, 1);
    EXPECT_EQ(innerCounts.updates, 1);
    EXPECT_EQ(innerCounts.events, 1);
}

TEST_F(LegacyContainer, AutoSizeCountsVisibleChildrenOnly)
{
    Counts& boxCounts = tally();
    Counts& shownCounts = tally();
    Counts& hiddenCounts = tally();
    Counts& oddCounts = tally();
    auto* box = new Probe(0, 0, root, &boxCounts);
    root->addChild(box);
    box->setAutoSize(false);
    EXPECT_TRUE(box->autoSize);
    auto* shown = new Probe(10, 20, box, &shownCounts);
    shown->w = 30;
    shown->h = 5;
    auto* hidden = new Probe(100, 100, box, &hiddenCounts);
    hidden->w = 50;
    hidden->h = 50;
    hidden->visible = false;
    auto* odd = new Probe(200, 200, box, &oddCounts);
    odd->w = -5;
    odd->h = 80;
    box->addChild(shown);
    box->addChild(hidden);
    box->addChild(odd);

    CVClient::GuiMouseState mouse;
    box->update(0.0f, &mouse, 0, 0);
    // The size is the farthest right and bottom edge among the children that count: 10 + 30 = 40
    // and 20 + 5 = 25. The hidden child would have stretched the box to 150 by 150, and the odd
    // one would have raised the height to 280.
    EXPECT_EQ(box->w, 40);
    EXPECT_EQ(box->h, 25);
    // A visible child with a negative size is skipped, update included.
    EXPECT_EQ(oddCounts.updates, 0);
    // Being hidden only takes a child out of the size; its update still runs.
    EXPECT_EQ(hiddenCounts.updates, 1);
}

// The order of adding matters. The idle input comes first and must not use up the key, the first
// active input takes it, and the plain child stands after that input to show that the walk goes on
// for ordinary widgets while the second active input is passed over.
TEST_F(LegacyContainer, OneActiveTextInputPerContainerGetsAKey)
{
    Counts& firstInput = tally();
    Counts& secondInput = tally();
    Counts& idleInput = tally();
    Counts& plainChild = tally();
    auto* box = new GuiWidgetContainer(0, 0, root);
    root->addChild(box);
    box->addChild(new CountingInput(false, &idleInput));
    box->addChild(new CountingInput(true, &firstInput));
    box->addChild(new Probe(0, 0, box, &plainChild));
    box->addChild(new CountingInput(true, &secondInput));

    box->handleEvent(keyPressed());
    EXPECT_EQ(idleInput.events, 0);
    EXPECT_EQ(firstInput.events, 1);
    EXPECT_EQ(secondInput.events, 0);
    EXPECT_EQ(plainChild.events, 1);
}

TEST_F(LegacyContainer, OwnedWidgetCannotBeAddedTwice)
{
    // With the recorder in place a fatal error returns to the caller, so three refused adds can be
    // checked in one test.
    FatalRecorder fatal;
    Counts& counts = tally();
    auto* first = new GuiWidgetContainer(0, 0, root);
    auto* second = new GuiWidgetContainer(0, 0, root);
    root->addChild(first);
    root->addChild(second);
    auto* child = new Probe(0, 0, first, &counts);
    first->addChild(child);

    // Three ways to a second owner: the same container again, another container, and the tooltip
    // variant. A container deletes the children in its list, so a second entry would mean a second
    // delete.
    first->addChild(child);
    second->addChild(child);
    second->addChildWithTooltip(child, "tip");
    ASSERT_EQ(fatal.messages.size(), 3u);
    for (std::size_t i = 0; i < fatal.messages.size(); ++i) {
        EXPECT_EQ(fatal.messages[i], "Element already assigned as a child, double delete immanent");
        EXPECT_EQ(fatal.sources[i], "gui\\widget\\GuiWidgetContainer");
    }
    // A refused add changes nothing: one entry in first, none in second, and the parent stays as
    // it was.
    EXPECT_EQ(first->children().size(), 1u);
    EXPECT_TRUE(second->children().empty());
    EXPECT_EQ(child->parent, first);
    // The ownership check comes before the tooltip is filled in, so the refused call leaves no
    // text behind.
    EXPECT_FALSE(child->tooltip->hasText);
}

TEST_F(LegacyContainer, AddWithTooltipOwnsAndDelays)
{
    Counts& counts = tally();
    // Built without a parent, so the parent and the isChild flag checked below can only come from
    // the add.
    auto* child = new Probe(0, 0, &counts);
    root->addChildWithTooltip(child, "Shields");
    EXPECT_EQ(child->parent, root);
    EXPECT_TRUE(child->isChild);
    EXPECT_EQ(child->tooltip->text, "Shields");
    EXPECT_EQ(child->tooltip->countdown, 50);
    EXPECT_EQ(child->tooltip->delay, 50);
}

TEST_F(LegacyContainer, RemoveChildDeletesWhatNoOtherContainerOwns)
{
    Counts& listed = tally();
    Counts& loose = tally();
    Counts& foreign = tally();
    auto* box = new GuiWidgetContainer(0, 0, root);
    auto* other = new GuiWidgetContainer(0, 0, root);
    root->addChild(box);
    root->addChild(other);

    auto* inList = new Probe(0, 0, box, &listed);
    box->addChild(inList);
    // A second entry for the same widget, pushed directly because addChild would refuse it.
    // removeChild has to take out both entries yet delete the widget once.
    box->children().push_back(inList);
    widgetRegistry->add(inList, "listed");
    box->removeChild(inList);
    // From here inList dangles. Only the tally, which lives apart from the widget, may still be
    // read.
    EXPECT_TRUE(listed.destroyed);
    EXPECT_TRUE(box->children().empty());
    EXPECT_EQ(find_widget("listed"), nullptr);

    // Not in the list and owned by nobody: still deleted.
    auto* unowned = new Probe(0, 0, &loose);
    box->removeChild(unowned);
    EXPECT_TRUE(loose.destroyed);

    // Owned by other, so box must neither delete it nor touch the list of its real owner; it only
    // prints a warning.
    auto* elsewhere = new Probe(0, 0, other, &foreign);
    other->addChild(elsewhere);
    testing::internal::CaptureStdout();
    box->removeChild(elsewhere);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING removeChild: widget belongs to another container!\n");
    EXPECT_FALSE(foreign.destroyed);
    EXPECT_EQ(other->children().size(), 1u);

    // A null widget only takes the null entries out.
    box->children() = {nullptr, nullptr};
    box->removeChild(nullptr);
    EXPECT_TRUE(box->children().empty());
}

TEST_F(LegacyContainer, DeletingAContainerDeletesItsSubtree)
{
    Counts& outer = tally();
    Counts& inner = tally();
    Counts& deepest = tally();
    auto* a = new Probe(0, 0, root, &outer);
    root->addChild(a);
    auto* b = new Probe(0, 0, a, &inner);
    a->addChild(b);
    b->addChild(new Probe(0, 0, b, &deepest));
    b->children().push_back(nullptr);
    widgetRegistry->add(b, "inner");
    // Only a is passed in. Its deletion runs down through b to the deepest probe, steps over the
    // null entry in b, and also takes b's name out of the registry.
    root->removeChild(a);
    EXPECT_TRUE(outer.destroyed);
    EXPECT_TRUE(inner.destroyed);
    EXPECT_TRUE(deepest.destroyed);
    EXPECT_EQ(find_widget("inner"), nullptr);
}

} // namespace
