// The older interface's window manager: ids, opening and closing through its
// queues, raising and the consumed click, keyboard focus, and deleting
// windows safely (also from their own update and from the manager's end).

#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "widget_probes.h"
#include "window_probes.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;
using CVClient::GuiWindow;
using CVClient::GuiWindowManager;
using probes::pressAt;
using probes::RecordingWindow;
using probes::WindowLog;

// Drives a window manager with recording windows whose logs count updates, draws, events and
// destructions. The fixture builds a fresh manager for each test and gives each window a log that
// the fixture owns, so a result can still be read after its window is deleted. Opening acts at
// once, while closing only queues the window until an update drains the queue, so tests close by
// id, tick, and then check the manager's containers. The drag flag is global and shared by all
// windows, so it is set free before each test.
class WindowManager : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        probes::WidgetFixture::SetUp();
        // A drag left unfinished by an earlier test would keep this global false and block the
        // drags of this one.
        CVClient::windowDragFree = true;
        manager = std::make_unique<GuiWindowManager>(nullptr);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so logs would go before the manager. Resetting
        // here deletes the windows while their logs still exist.
        manager.reset();
        probes::WidgetFixture::TearDown();
    }

    RecordingWindow* window(int x = 0, int y = 0, int w = 200, int h = 200)
    {
        // The raw pointer belongs to the manager, which deletes the window at its end unless a
        // test unregisters it first. A deque keeps the addresses of its elements when it grows at
        // the end, so log pointers handed out earlier stay valid.
        return new RecordingWindow(x, y, w, h, manager.get(), &logs.emplace_back());
    }
    // The mouse is a copy, so a consumed click is not seen by the caller. Tests that check
    // consumption call update with their own state.
    void tick(GuiMouseState mouse = {}) { manager->update(0.016f, &mouse, 0, 0); }

    std::unique_ptr<GuiWindowManager> manager;
    // Outlive the manager, whose end the windows report to.
    std::deque<WindowLog> logs;
};

// --- Ids -----------------------------------------------------------------------------------------

TEST_F(WindowManager, NinetyNineIdsThenNoneUntilOneIsFreed)
{
    std::vector<RecordingWindow*> windows;
    // Ids are handed out lowest first, 0 to 98, so the hundredth window finds none left.
    for (int i = 0; i < 99; ++i) {
        windows.push_back(window());
        EXPECT_EQ(windows.back()->windowId, i);
    }
    WindowLog& extraLog = logs.emplace_back();
    // Without an id the window is not in the manager's containers, so the test has to own and
    // delete it.
    auto extra = std::make_unique<RecordingWindow>(0, 0, 10, 10, manager.get(), &extraLog);
    EXPECT_EQ(extra->windowId, -1);
    EXPECT_EQ(manager->hiddenWindows.size(), 99u);
    // Both calls pass on the id -1 and must leave the manager unchanged.
    extra->open();
    extra->close();
    EXPECT_FALSE(manager->isOpen(-1));

    // Unregistering frees the id and ends the manager's ownership, so the pointer below takes the
    // window over.
    manager->unregisterWindow(5);
    std::unique_ptr<RecordingWindow> released(windows[5]);
    EXPECT_EQ(window()->windowId, 5);
}

TEST_F(WindowManager, FreeIdIgnoresIdsOutOfRange)
{
    // The two values lie just outside the range 0 to 98. The next allocation still gives 0, so
    // nothing was disturbed.
    manager->freeId(-1);
    manager->freeId(99);
    EXPECT_EQ(manager->allocateId(), 0);
    // A freed id is reused before a higher one: 0 comes back first, then 1.
    manager->freeId(0);
    EXPECT_EQ(manager->allocateId(), 0);
    EXPECT_EQ(manager->allocateId(), 1);
}

TEST_F(WindowManager, InsideIncludesBothEnds)
{
    // The arguments are the point, the origin and the size. With x 10 and width 5 the last column
    // inside is 15, so a span of 5 accepts six values and 16 is the first one out.
    EXPECT_TRUE(GuiWindowManager::isInside(10, 20, 10, 20, 5, 5));
    EXPECT_TRUE(GuiWindowManager::isInside(15, 25, 10, 20, 5, 5));
    EXPECT_FALSE(GuiWindowManager::isInside(16, 25, 10, 20, 5, 5));
    EXPECT_FALSE(GuiWindowManager::isInside(9, 20, 10, 20, 5, 5));
}

// --- Open and close ------------------------------------------------------------------------------

TEST_F(WindowManager, CloseTakesEffectAtTheNextUpdate)
{
    RecordingWindow* a = window();
    manager->open(a->windowId);
    manager->close(a->windowId);
    // The close is only queued, so the window still counts as open until the update.
    EXPECT_TRUE(manager->isOpen(a->windowId));
    // Still open: the second open changes nothing, so the window ends hidden.
    manager->open(a->windowId);
    // The focus is dropped by the close itself, not by the queue, and the ignored second open does
    // not bring it back.
    EXPECT_EQ(manager->focusedId, -1);
    tick();
    EXPECT_FALSE(manager->isOpen(a->windowId));
    EXPECT_TRUE(manager->zOrder.empty());
    EXPECT_TRUE(manager->drawOrder.empty());
    // A closed window is kept for reopening, in the hidden map under the same id.
    EXPECT_EQ(manager->hiddenWindows.at(a->windowId), a);
    manager->open(a->windowId);
    EXPECT_TRUE(manager->isOpen(a->windowId));
    // A window is either open or hidden. If it stayed in both, later cleanup could meet it twice.
    EXPECT_EQ(manager->hiddenWindows.count(a->windowId), 0u);
}

TEST_F(WindowManager, OpeningAnOpenWindowKeepsTheFocus)
{
    RecordingWindow* a = window();
    RecordingWindow* b = window();
    manager->open(a->windowId);
    manager->open(b->windowId);
    // Opening a again neither raises nor focuses it, so b keeps both places.
    manager->open(a->windowId);
    EXPECT_EQ(manager->focusedId, b->windowId);
    EXPECT_EQ(manager->zOrder.front(), b);
}

TEST_F(WindowManager, CloseEndsADragInProgress)
{
    RecordingWindow* a = window(100, 100, 200, 150);
    a->draggable = true;
    manager->open(a->windowId);
    // The press is five pixels below the top edge, in the title strip, so it starts a drag.
    tick(pressAt(150, 105));
    ASSERT_TRUE(a->dragging);
    EXPECT_FALSE(CVClient::windowDragFree);
    manager->close(a->windowId);
    // The drag ends inside close, before any update. Otherwise the global flag would stay taken
    // and no other window could be dragged.
    EXPECT_FALSE(a->dragging);
    EXPECT_TRUE(CVClient::windowDragFree);
}

TEST_F(WindowManager, UnknownIdsDoNothingAndOpenWarnsOnce)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::guiLogger);
    RecordingWindow* a = window();
    // The ids stand for a window without an id, one past the highest id, and an id in range that
    // nobody holds.
    for (int id : {-1, 99, 42}) {
        manager->open(id);
        manager->close(id);
        manager->destroyWindow(id);
        manager->unregisterWindow(id);
    }
    // Only open warns, once for each of the three ids; close, destroy and unregister stay silent.
    EXPECT_EQ(log.lines().size(), 3u);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.level, CVAClient::Log::LevelWarning);
    EXPECT_FALSE(manager->isOpen(a->windowId));
    // The one registered window is still hidden and untouched.
    EXPECT_EQ(manager->hiddenWindows.size(), 1u);
}

// --- Raise, consumption and focus ----------------------------------------------------------------

class WindowManagerOverlap : public WindowManager {
protected:
    // The windows share the square from 100 to 200 on both axes. The second is opened last, so it
    // starts in front and with the focus.
    void SetUp() override
    {
        WindowManager::SetUp();
        a = window(0, 0, 200, 200);
        b = window(100, 100, 200, 200);
        manager->open(a->windowId);
        manager->open(b->windowId);
    }
    RecordingWindow* a = nullptr;
    RecordingWindow* b = nullptr;
};

TEST_F(WindowManagerOverlap, APressBringsTheLowerWindowUpAndIsConsumedThere)
{
    // The state is a named variable because update writes the consumed click back into it.
    GuiMouseState mouse = pressAt(150, 150);
    manager->update(0.0f, &mouse, 0, 0);
    // zOrder runs front to back and drawOrder back to front, so the two lists mirror each other
    // and have to change together.
    EXPECT_EQ(manager->zOrder, (std::list<GuiWindow*>{a, b}));
    EXPECT_EQ(manager->drawOrder, (std::vector<GuiWindow*>{b, a}));
    EXPECT_EQ(a->log->leftEvents, std::vector<int>{1});
    // The raised window is updated first and takes the press, so the other one already sees 0.
    EXPECT_EQ(b->log->leftEvents, std::vector<int>{0});
    EXPECT_EQ(mouse.leftEvent, 0);
    // The focus stays with the window opened last.
    EXPECT_EQ(manager->focusedId, b->windowId);
}

// A window on top (the error popup) stays in front of the windows opened
// or pressed after it, takes a press where it lies over them, and is drawn
// only with the windows on top, after the newer interface's.
TEST_F(WindowManagerOverlap, AWindowOnTopStaysInFrontOfWindowsOpenedOrPressedAfterIt)
{
    manager->close(a->windowId);
    tick();
    // The mark is set while the window is hidden, so that the following open places it by the new
    // rule.
    a->onTop = true;
    manager->open(a->windowId);
    RecordingWindow* c = window(50, 50, 200, 200);
    manager->open(c->windowId);
    // The new window goes in front of the ordinary ones but behind the one on top. It still gets
    // the focus, which does not follow the z-order here.
    EXPECT_EQ(manager->zOrder, (std::list<GuiWindow*>{a, c, b}));
    EXPECT_EQ(manager->drawOrder, (std::vector<GuiWindow*>{b, c, a}));
    EXPECT_EQ(manager->focusedId, c->windowId);

    // The point lies in all three windows, yets the press neither raises the others nor passes the
    // one on top.
    GuiMouseState mouse = pressAt(150, 150);
    manager->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(manager->zOrder.front(), a);
    EXPECT_EQ(manager->drawOrder.back(), a);
    EXPECT_EQ(a->log->leftEvents.back(), 1);
    EXPECT_EQ(mouse.leftEvent, 0);
    EXPECT_TRUE(manager->onTopAt(150, 150));
    // Here only b lies under the point, since c ends at 250. An ordinary window does not count.
    EXPECT_FALSE(manager->onTopAt(260, 260));

    // The two draw passes are counted apart: draw must skip the window on top, and drawOnTop must
    // draw it once.
    const int drawsBefore = a->log->draws;
    manager->draw(0.0f, 0, 0);
    EXPECT_EQ(a->log->draws, drawsBefore);
    EXPECT_EQ(c->log->draws, 1);
    manager->drawOnTop(0.0f);
    EXPECT_EQ(a->log->draws, drawsBefore + 1);

    manager->close(a->windowId);
    tick();
    // Once the close has been drained, the window neither covers the point nor is drawn.
    EXPECT_FALSE(manager->onTopAt(150, 150));
    manager->drawOnTop(0.0f);
    EXPECT_EQ(a->log->draws, drawsBefore + 1);
}

// A shown button of the front window under the point is one that answers a
// click: a button with nothing to do, a hidden button and a button of the
// window behind are none.
TEST_F(WindowManagerOverlap, AButtonUnderThePointIsAShownOneOfTheFrontWindowThatAnswersAClick)
{
    const CVClient::ButtonCallback answers = [](int) {};
    // Button positions are relative to the window, so a button at 10, 10 in b covers 110 to 144 by
    // 110 to 126 on the screen.
    const auto button = [&](GuiWindow* window, int x, int y, CVClient::ButtonCallback onClick) {
        auto* made = new CVClient::GuiWidgetButton(x, y, 34, 16, "Button", onClick, 0, window);
        window->addChild(made);
        return made;
    };
    CVClient::GuiWidgetButton* live = button(b, 10, 10, answers);
    button(b, 10, 40, nullptr);
    button(b, 10, 100, answers)->visible = false;
    // Under the front window, where it shows none of its own.
    button(a, 150, 150, answers);
    struct Case {
        int x, y;
        bool button;
    };
    // In order: the live button, the one without a callback at 110, 140, the hidden one at 110,
    // 200, the button of a that b covers, and an empty spot of b.
    for (const Case& point : {Case{115, 115, true}, Case{115, 145, false}, Case{115, 205, false},
                              Case{180, 160, false}, Case{250, 250, false}}) {
        EXPECT_EQ(manager->buttonAt(point.x, point.y), point.button) << point.x << ", " << point.y;
    }
    // Either callback is enough for a button to count, so the text form alone must still be found.
    live->onClick = nullptr;
    live->onClickText = [](std::string) {};
    EXPECT_TRUE(manager->buttonAt(115, 115));
}

TEST_F(WindowManagerOverlap, APressOutsideEveryWindowIsLeftForTheHud)
{
    // No window contains the point, so the order stays and the event keeps its value 1 for whoever
    // reads the mouse next.
    GuiMouseState mouse = pressAt(900, 700);
    manager->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(manager->zOrder, (std::list<GuiWindow*>{b, a}));
    EXPECT_EQ(manager->drawOrder, (std::vector<GuiWindow*>{a, b}));
    EXPECT_EQ(mouse.leftEvent, 1);
}

TEST_F(WindowManagerOverlap, TheFrontWindowConsumesAnyCodeAndOddValues)
{
    // Consumption depends on the position, not on the code. The point is inside b only, so each
    // code is cleared without a raise, and the wheel value passes through.
    for (int code : {2, 3, 7, -4}) {
        GuiMouseState mouse = pressAt(250, 250);
        mouse.leftEvent = code;
        mouse.wheel = 3;
        manager->update(0.0f, &mouse, 0, 0);
        EXPECT_EQ(mouse.leftEvent, 0);
        EXPECT_EQ(manager->zOrder, (std::list<GuiWindow*>{b, a}));
        EXPECT_EQ(mouse.wheel, 3);
    }
}

TEST_F(WindowManagerOverlap, DrawsBackToFront)
{
    manager->draw(0.0f, 0, 0);
    EXPECT_EQ(a->log->draws, 1);
    EXPECT_EQ(b->log->draws, 1);
    manager->close(a->windowId);
    manager->close(b->windowId);
    // The closes need this update to leave the draw list; the count then has to stay at 1.
    tick();
    manager->draw(0.0f, 0, 0);
    EXPECT_EQ(a->log->draws, 1);
}

TEST_F(WindowManagerOverlap, KeysReachOnlyTheWindowOpenedLast)
{
    manager->handleEvent(testsupport::events::keyPressed(sf::Keyboard::A));
    EXPECT_EQ(a->log->events, 0);
    EXPECT_EQ(b->log->events, 1);
    // Closing any window, even one without the focus, leaves none focused.
    manager->close(a->windowId);
    tick();
    manager->handleEvent(testsupport::events::keyPressed(sf::Keyboard::A));
    EXPECT_EQ(b->log->events, 1);
    // Opening is what gives the focus back, here to a window that did not have it before.
    manager->open(a->windowId);
    manager->handleEvent(testsupport::events::keyPressed(sf::Keyboard::A));
    EXPECT_EQ(a->log->events, 1);
    EXPECT_EQ(b->log->events, 1);
}

// --- Queues --------------------------------------------------------------------------------------

TEST_F(WindowManager, AnExamineWindowIsDeletedAfterItCloses)
{
    RecordingWindow* a = window();
    manager->open(a->windowId);
    WindowLog& examineLog = logs.emplace_back();
    // This window is built without a manager and gets its id from the registration, which also
    // opens it and hands it over to the manager.
    auto* examine = new RecordingWindow(0, 0, 50, 50, nullptr, &examineLog);
    const int id = manager->registerExamineWindow(examine);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(examine->windowId, 1);
    EXPECT_TRUE(manager->isOpen(id));
    // Registration puts the window in front without taking the focus from the one that has it.
    EXPECT_EQ(manager->focusedId, a->windowId);
    EXPECT_EQ(manager->drawOrder.back(), examine);
    EXPECT_EQ(manager->zOrder.front(), examine);

    manager->close(id);
    // A second close in the same frame must not queue the window again, or it would be deleted
    // twice.
    manager->close(id);
    // Unlike an ordinary window it is never parked as hidden; the next update deletes it.
    EXPECT_EQ(manager->hiddenWindows.count(id), 0u);
    EXPECT_EQ(examineLog.destructions, 0);
    tick();
    EXPECT_EQ(examineLog.destructions, 1);
    EXPECT_FALSE(manager->isOpen(id));
    EXPECT_EQ(manager->drawOrder, std::vector<GuiWindow*>{a});
    // The id is handed out again once the window is gone.
    EXPECT_EQ(window()->windowId, id);
}

TEST_F(WindowManager, AnExamineIdIsNotReusedWhileItsWindowIsStillOnScreen)
{
    WindowLog& examineLog = logs.emplace_back();
    auto* examine = new RecordingWindow(0, 0, 50, 50, nullptr, &examineLog);
    const int id = manager->registerExamineWindow(examine);
    manager->close(id);
    RecordingWindow* next = window();
    // The id stays taken until the window is deleted. If it were reused now, the pending close for
    // that id would hit the new window.
    EXPECT_NE(next->windowId, id);
    manager->open(next->windowId);
    tick();
    EXPECT_TRUE(manager->isOpen(next->windowId));
    EXPECT_EQ(manager->drawOrder, std::vector<GuiWindow*>{next});
    EXPECT_EQ(examineLog.destructions, 1);
}

TEST_F(WindowManager, AWindowThatClosesItselfLeavesInTheSameUpdate)
{
    RecordingWindow* a = window();
    RecordingWindow* b = window();
    manager->open(a->windowId);
    manager->open(b->windowId);
    b->onUpdate = [b] {
        b->onUpdate = nullptr;
        b->close();
    };
    // A close queued while windows are being updated is drained at the end of the same update, and
    // the other window still gets its turn.
    tick();
    EXPECT_FALSE(manager->isOpen(b->windowId));
    EXPECT_EQ(manager->drawOrder, std::vector<GuiWindow*>{a});
    EXPECT_EQ(a->log->updates, 1);
}

TEST_F(WindowManager, AWindowDestroyedByAnotherWindowsUpdateIsSkipped)
{
    RecordingWindow* a = window();
    RecordingWindow* b = window();
    manager->open(a->windowId);
    manager->open(b->windowId);
    // The log pointer is copied because the window is gone after the tick, while the log lives on
    // in the fixture.
    WindowLog* aLog = a->log;
    const int aId = a->windowId;
    // b is updated first and destroys a, which is then not updated.
    b->onUpdate = [this, aId] { manager->destroyWindow(aId); };
    // The manager loses a window while it is walking through them, so it must check that each one
    // still exists before updating it.
    tick();
    EXPECT_EQ(aLog->updates, 0);
    EXPECT_EQ(aLog->destructions, 1);
    EXPECT_EQ(manager->drawOrder, std::vector<GuiWindow*>{b});
}

TEST_F(WindowManager, AWindowThatDestroysItselfIsNotTouchedAgain)
{
    RecordingWindow* a = window(0, 0, 200, 200);
    manager->open(a->windowId);
    WindowLog* aLog = a->log;
    const int id = a->windowId;
    a->onUpdate = [this, id] { manager->destroyWindow(id); };
    // The press lies inside the window, so the manager has a click to handle as well as an update
    // for a window that deletes itself.
    GuiMouseState mouse = pressAt(50, 50);
    manager->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(aLog->destructions, 1);
    EXPECT_TRUE(manager->openWindows.empty());
    // Destroying also gives the id back.
    EXPECT_FALSE(manager->idUsed[static_cast<std::size_t>(id)]);
}

TEST_F(WindowManager, AFocusStillSetWhenTheCloseQueueRunsIsReported)
{
    // This takes the ids 0 to 3; the last one is closed below.
    for (int i = 0; i < 4; ++i)
        manager->open(window()->windowId);
    manager->close(3);
    // The close has already dropped the focus, so it is set again by hand to reach the check in
    // the queue.
    manager->setFocusedId(3);
    ::testing::internal::CaptureStdout();
    tick();
    // The message goes to standard output and not to the GUI logger, so the test captures stdout.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "window 3 still set as focussed in _close_queue.\n");
    EXPECT_EQ(manager->focusedId, -1);
}

TEST_F(WindowManager, AnExamineWindowsFocusIsReportedOnceAndItIsStillDeleted)
{
    WindowLog& examineLog = logs.emplace_back();
    // Nothing else is registered, so the id is 0, the number in the expected message.
    const int id = manager->registerExamineWindow(new RecordingWindow(0, 0, 5, 5, nullptr, &examineLog));
    manager->close(id);
    manager->setFocusedId(id);
    ::testing::internal::CaptureStdout();
    tick();
    // The close queue clears it first.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "window 0 still set as focussed in _close_queue.\n");
    EXPECT_EQ(examineLog.destructions, 1);
}

TEST_F(WindowManager, DestroyAndUnregisterOfAWindowClosedInThisFrame)
{
    RecordingWindow* a = window();
    RecordingWindow* b = window();
    manager->open(a->windowId);
    manager->open(b->windowId);
    WindowLog* aLog = a->log;
    const int aId = a->windowId;
    const int bId = b->windowId;
    manager->close(aId);
    manager->close(bId);
    // Both windows are still in the close queue here. Each call has to take its window out of it,
    // or the tick below would reach a deleted window or one the manager no longer owns.
    manager->destroyWindow(aId);
    manager->unregisterWindow(bId);
    std::unique_ptr<RecordingWindow> owned(b);
    EXPECT_EQ(aLog->destructions, 1);
    EXPECT_TRUE(manager->hiddenWindows.empty());
    EXPECT_TRUE(manager->closeQueue.empty());
    EXPECT_TRUE(manager->zOrder.empty());
    tick();
    EXPECT_EQ(aLog->destructions, 1);
    // Only the update of its close.
    EXPECT_EQ(b->log->updates, 1);
    // Both ids are free again, so the lowest one is handed out.
    EXPECT_EQ(window()->windowId, 0);
}

TEST_F(WindowManager, UnregisteringAnOpenWindowTakesItOffTheScreen)
{
    RecordingWindow* a = window();
    manager->open(a->windowId);
    // No close comes first, so unregistering itself must clear the z-order, the draw list and the
    // focus.
    manager->unregisterWindow(a->windowId);
    std::unique_ptr<RecordingWindow> owned(a);
    EXPECT_TRUE(manager->zOrder.empty());
    EXPECT_TRUE(manager->drawOrder.empty());
    EXPECT_EQ(manager->focusedId, -1);
    tick();
    // The window was never closed, so it did not get the one update that a close gives.
    EXPECT_EQ(a->log->updates, 0);
}

TEST_F(WindowManager, TheManagersEndDeletesEveryWindowOnce)
{
    RecordingWindow* hidden = window();
    RecordingWindow* open = window();
    RecordingWindow* closing = window();
    manager->open(open->windowId);
    manager->open(closing->windowId);
    manager->close(closing->windowId);
    WindowLog& examineLog = logs.emplace_back();
    const int examineId = manager->registerExamineWindow(new RecordingWindow(0, 0, 5, 5, nullptr, &examineLog));
    manager->close(examineId);
    // The four windows are hidden, open, closing, and a closing examine window. Their log pointers
    // are collected now because the windows cannot be read after the reset.
    std::vector<WindowLog*> all{hidden->log, open->log, closing->log, &examineLog};
    // A closing window is both open and queued, so the cleanup has to delete it through only one
    // of the two.
    manager.reset();
    for (WindowLog* log : all)
        EXPECT_EQ(log->destructions, 1);
}

TEST_F(WindowManager, TheRegistryTreeDeletesTheManagerAndItsWindows)
{
    auto* owned = new GuiWindowManager(root);
    // As a child of the root this manager belongs to the widget tree, so the test never deletes it
    // itself. It is separate from the fixture's manager.
    root->addChild(owned);
    widgetRegistry->windowManager = owned;
    WindowLog& log = logs.emplace_back();
    auto* a = new RecordingWindow(0, 0, 5, 5, owned, &log);
    owned->open(a->windowId);
    // Deleting the registry takes down the root, then the manager, then its window. The count of 1
    // shows that the chain is complete and nothing is deleted twice.
    delete widgetRegistry;
    widgetRegistry = nullptr;
    EXPECT_EQ(log.destructions, 1);
    // The fixture's teardown finds no registry.
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
}

} // namespace
