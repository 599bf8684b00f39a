#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_windows.h"
#include "platform/debug_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;

// Notes every phase call it receives, before any test of its own, so that
// what it records shows what its parents let through. It can handle the
// events it sees, or run an action in its execute phase.
class Recorder : public GuiWidget {
public:
    Recorder(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent) { show(); }
    void prepare(const float& s) override
    {
        log_->push_back("prepare " + name_);
        GuiWidget::prepare(s);
    }
    void update(const float& s, GuiEvent& e) override
    {
        if (e.isHandled())
            return;
        log_->push_back("update " + name_);
        if (handleUpdates_ > 0) {
            --handleUpdates_;
            e.setHandled(true);
        }
        GuiWidget::update(s, e);
    }
    void execute(const float& s) override
    {
        log_->push_back("execute " + name_);
        if (onExecute)
            onExecute();
        GuiWidget::execute(s);
    }
    void draw(const float& s) override
    {
        log_->push_back("draw " + name_);
        GuiWidget::draw(s);
    }

    int handleUpdates_ = 0;
    std::function<void()> onExecute;
    // Where every recorder writes; set by the fixture.
    static inline std::vector<std::string>* log_ = nullptr;
};

sf::Event keyEvent(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = key;
    return event;
}

class FrameTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Recorder::log_ = &log_;
    }

    void TearDown() override
    {
        Gui::setGameHandler({}, {});
        // The cursor layer's recorder is no child of the holder's (the holder
        // has no collection); it is destroyed here, before the layers go.
        if (inCursor_ != nullptr && Gui::layer(4) != nullptr) {
            std::erase(Gui::layer(4)->getCollectable()->getChildren(), inCursor_);
            Gui::destroy(inCursor_);
        }
        GuiFixture::TearDown();
    }

    // One recorder in each of root, windows (inside a shown window), pickers
    // and cursor, and one in tooltips that must never run.
    void placeRecorders()
    {
        Gui::create<Recorder>("inRoot", Gui::layer(0));
        window_ = Gui::create<GuiWindow>("w", "");
        window_->show();
        // Only the active (or modal) window runs its children's Execute.
        window_->setActive(true);
        Gui::create<Recorder>("inWindow", window_);
        Gui::create<Recorder>("inPickers", Gui::layer(2));
        Gui::create<Recorder>("inTooltips");
        // The cursor layer has no children of its own; give it a collection
        // and hand it a recorder made under a holder outside every collection.
        GuiWidget* holder = Gui::create<GuiWidget>("holder", Gui::layer(2));
        holder->show();
        inCursor_ = Gui::create<Recorder>("inCursor", holder);
        Gui::layer(4)->getCollectable()->setEnabled(true);
        Gui::layer(4)->getCollectable()->add(inCursor_);
    }

    std::vector<std::string> phase(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const std::string& line : log_) {
            if (line.rfind(name + " ", 0) == 0)
                names.push_back(line.substr(name.size() + 1));
        }
        return names;
    }

    std::vector<std::string> log_;
    GuiWindow* window_ = nullptr;
    GuiWidget* inCursor_ = nullptr;
};

TEST_F(FrameTest, LayersRunInTheirFixedOrderAndTooltipsNever)
{
    placeRecorders();
    Gui::beginFrame();
    Gui::prepare(0.016f);
    Gui::events().emplace_back(keyEvent(sf::Keyboard::A));
    Gui::processEvents(0.016f);
    Gui::execute(0.016f);
    Gui::draw(0.016f);
    Gui::tick(0.016f);
    EXPECT_EQ(phase("prepare"), (std::vector<std::string>{"inCursor", "inRoot", "inWindow", "inPickers"}));
    EXPECT_EQ(phase("update"), (std::vector<std::string>{"inCursor", "inRoot", "inWindow", "inPickers"}));
    EXPECT_EQ(phase("execute"), (std::vector<std::string>{"inCursor", "inPickers", "inWindow", "inRoot"}));
    EXPECT_EQ(phase("draw"), (std::vector<std::string>{"inRoot", "inWindow", "inPickers", "inCursor"}));
}

TEST_F(FrameTest, EventsAWindowLeavesGoToTheGameInOrderAndTheQueueEmpties)
{
    placeRecorders();
    auto* consumer = Gui::cast<Recorder>(Gui::findWidget(Gui::layer(1), "inWindow"));
    std::vector<int> toGame;
    Gui::setGameHandler([] { return true; },
                        [&](const float&, sf::Event& event) { toGame.push_back(event.key.code); });
    for (int round = 0; round < 2; ++round) {
        consumer->handleUpdates_ = 1;
        toGame.clear();
        for (auto key : {sf::Keyboard::A, sf::Keyboard::B, sf::Keyboard::C})
            Gui::events().emplace_back(keyEvent(key));
        Gui::processEvents(0.0f);
        EXPECT_TRUE(Gui::events().empty());
        if (round == 0) {
            EXPECT_EQ(toGame, (std::vector<int>{sf::Keyboard::B, sf::Keyboard::C}));
            Gui::setGameHandler([] { return false; },
                                [&](const float&, sf::Event& event) { toGame.push_back(event.key.code); });
        } else {
            EXPECT_TRUE(toGame.empty()); // no game window
        }
    }
    EXPECT_GE(Gui::events().capacity(), 1024u);
}

TEST_F(FrameTest, BeginFrameBringsTheActiveWindowToTheEndAndClearsTheProcessedFlags)
{
    GuiFeatureCollectable* windows = Gui::layer(1)->getCollectable();
    Gui::About->setVisible(true, false);
    Current::active = Gui::About;
    Processed::setKeyboard(true);
    Processed::setMouse(true);
    Processed::setText(true);
    Processed::setTouch(true);
    Gui::beginFrame();
    EXPECT_EQ(windows->back(), Gui::About);
    EXPECT_FALSE(Processed::getKeyboard() || Processed::getMouse() || Processed::getText() || Processed::getTouch());
    // Already last: nothing moves. A widget that is no window is never moved.
    const std::string order = guitest::childNames(Gui::layer(1));
    Gui::beginFrame();
    EXPECT_EQ(guitest::childNames(Gui::layer(1)), order);
    Current::active = Gui::layer(0);
    Gui::beginFrame();
    EXPECT_EQ(guitest::childNames(Gui::layer(1)), order);
    // A hidden window is active no longer: nothing moves, the place empties.
    Current::active = Gui::Account;
    Gui::beginFrame();
    EXPECT_EQ(guitest::childNames(Gui::layer(1)), order);
    EXPECT_EQ(Current::active, nullptr);
    Gui::About->setVisible(false, false);
}

TEST_F(FrameTest, RootLayerWaitsWhileAnotherElementIsActive)
{
    auto tree = guitest::buildTree(Gui::layer(0), "box\n");
    Gui::create<Recorder>("inBox", tree["box"]);
    Current::active = Gui::About;
    Gui::execute(0.0f);
    EXPECT_TRUE(phase("execute").empty());
    Current::active = nullptr;
    Gui::execute(0.0f);
    EXPECT_EQ(phase("execute"), std::vector<std::string>{"inBox"});
}

TEST_F(FrameTest, HiddenWidgetsSitOutAndDisabledOnesAreStillDrawn)
{
    auto tree = guitest::buildTree(Gui::layer(0), "hidden\ndisabled\n");
    tree["hidden"]->setVisible(false, false);
    tree["disabled"]->setEnabled(false, false);
    Gui::create<Recorder>("inHidden", tree["hidden"]);
    Gui::create<Recorder>("inDisabled", tree["disabled"]);
    Gui::prepare(0.0f);
    Gui::events().emplace_back(keyEvent(sf::Keyboard::A));
    Gui::processEvents(0.0f);
    Gui::execute(0.0f);
    Gui::draw(0.0f);
    EXPECT_TRUE(phase("prepare").empty());
    EXPECT_TRUE(phase("update").empty());
    EXPECT_TRUE(phase("execute").empty());
    EXPECT_EQ(phase("draw"), std::vector<std::string>{"inDisabled"});
}

TEST_F(FrameTest, ProfilerCountsEachPhaseCallOnceAndResetsAtTheEndOfDraw)
{
    Gui::create<GuiWidget>("free", Gui::layer(0))->show();
    GuiProfiler::setEnabled(true);
    GuiProfiler::reset();
    Gui::prepare(0.0f);
    // Plain widgets: the layers root, windows and pickers and "free"; the
    // cursor counts as its own class, the hidden windows not at all. The
    // collections of root and windows hold children; that of pickers is empty.
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Prepare), 4);
    EXPECT_EQ(GuiProfiler::getFeatureCount(GuiProfiler::Phase::Prepare), 2);
    Gui::draw(0.0f);
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Prepare), 0);
    EXPECT_EQ(GuiProfiler::getWidgetCount(GuiProfiler::Phase::Draw), 0);
}

// --- Destroy queue ------------------------------------------------------------------------------

using DestroyQueueTest = FrameTest;

TEST_F(DestroyQueueTest, AWindowQueuedTwiceDiesOnceAndNothingNamesItAfterwards)
{
    const std::uint64_t all = Gui::countAll, widgets = Gui::countWidgets, windows = Gui::countWindows;
    auto tree = guitest::buildTree(nullptr, "window:w\n  box\n    field\n  button\n");
    auto* w = Gui::cast<GuiWindow>(tree["w"]);
    Current::active = w;
    Current::modal = w;
    Current::focus = tree["field"];
    Current::hover = tree["button"];
    Current::drag = tree["box"];
    Current::tooltip = tree["button"]->getTooltip();

    EXPECT_TRUE(Gui::destroyQueueAdd(w));
    EXPECT_FALSE(Gui::destroyQueueAdd(w));
    EXPECT_EQ(debugLines(), std::vector<std::string>{"Gui::destroyQueue_ Add GuiWindow(\"w\")\n"});
    clearDebugLines();
    // Still alive and in the tree until the tick.
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "field"), tree["field"]);

    Gui::tick(0.0f);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Gui::destroyQueue_ Found 1 item(s)...\n",
                                                      "Gui::destroyQueue_ Destroyed GuiWindow(\"w\")\n"}));
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "w"), nullptr);
    EXPECT_EQ(Current::active, nullptr);
    EXPECT_EQ(Current::modal, nullptr);
    EXPECT_EQ(Current::focus, nullptr);
    EXPECT_EQ(Current::hover, nullptr);
    EXPECT_EQ(Current::drag, nullptr);
    EXPECT_EQ(Current::tooltip, nullptr);
    EXPECT_EQ(Gui::countAll, all);
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(Gui::countWindows, windows);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);
}

TEST_F(DestroyQueueTest, ADialogThatQueuesItselfFromItsOwnButtonIsDrainedAtTheNextTick)
{
    GuiWindowDialog* dialog =
        Gui::showDialog("Sure?", "Question", DialogType::Question, DialogButtons::YesNo, nullptr, 0.0f, true);
    const std::string name = dialog->getName();
    auto* button = Gui::create<Recorder>("btnYes", dialog);
    button->setFocus(true);
    button->onExecute = [dialog] {
        dialog->hide();
        Gui::destroyQueueAdd(dialog);
    };
    Gui::beginFrame();
    Gui::prepare(0.0f);
    Gui::processEvents(0.0f);
    Gui::execute(0.0f);
    Gui::draw(0.0f);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
    Gui::tick(0.0f);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);
    EXPECT_EQ(Current::focus, nullptr);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), name), nullptr);
    // The next frame walks a tree without it.
    log_.clear();
    Gui::execute(0.0f);
    EXPECT_TRUE(phase("execute").empty());
}

TEST_F(DestroyQueueTest, BadEntriesAreDestroyedAtMostOnceAndTheDrainEnds)
{
    const std::uint64_t all = Gui::countAll;
    auto tree = guitest::buildTree(nullptr, "window:w\n  child\n    grandchild\n");
    // A widget whose parent has no child collection belongs to no list.
    GuiWidget* bare = Gui::create<GuiWidget>("bare", Gui::layer(0));
    auto* outside = new GuiWidget("outside", bare);
    // A child queued before its parent, the parent, a grandchild's parent
    // after it, a layer root, the widget outside every list, null.
    EXPECT_TRUE(Gui::destroyQueueAdd(tree["grandchild"]));
    EXPECT_TRUE(Gui::destroyQueueAdd(tree["w"]));
    EXPECT_TRUE(Gui::destroyQueueAdd(tree["child"]));
    EXPECT_TRUE(Gui::destroyQueueAdd(Gui::layer(3)));
    EXPECT_TRUE(Gui::destroyQueueAdd(outside));
    EXPECT_FALSE(Gui::destroyQueueAdd(nullptr));
    clearDebugLines();
    Gui::tick(0.0f);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Gui::destroyQueue_ Found 5 item(s)...\n",
                                                      "Gui::destroyQueue_ Destroyed GuiWidget(\"grandchild\")\n",
                                                      "Gui::destroyQueue_ Destroyed GuiWindow(\"w\")\n",
                                                      "Gui::destroyQueue_ Dropped GuiWidget(\"tooltips\")\n",
                                                      "Gui::destroyQueue_ Dropped GuiWidget(\"outside\")\n"}));
    EXPECT_EQ(Gui::layer(3)->getName(), "tooltips");
    EXPECT_EQ(Gui::countAll, all + 1); // "bare" stays
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);
    delete outside;
}

TEST_F(DestroyQueueTest, TheDrainRemovesTheQueuedWidgetAndNotASiblingOfTheSameName)
{
    auto tree = guitest::buildTree(nullptr, "window:w\n");
    GuiWidget* first = Gui::create<GuiWidget>("twin", tree["w"]);
    GuiWidget* second = Gui::create<GuiWidget>("twin", tree["w"]);
    Gui::destroyQueueAdd(second);
    Gui::tick(0.0f);
    // After the window's two title buttons.
    ASSERT_EQ(tree["w"]->getCollectable()->getChildren().size(), 3u);
    EXPECT_EQ(tree["w"]->getCollectable()->getChildren()[2], first);
}

TEST(DestroyQueueWithoutInstance, QueueingFailsAndWritesNothing)
{
    std::vector<std::string> lines;
    platform::setDebugCaptureHook([&](const std::string& text) { lines.push_back(text); });
    GuiWidget widget("root"); // a layer-root name needs no parent
    EXPECT_FALSE(Gui::destroyQueueAdd(&widget));
    platform::setDebugCaptureHook({});
    EXPECT_TRUE(lines.empty());
}

} // namespace
