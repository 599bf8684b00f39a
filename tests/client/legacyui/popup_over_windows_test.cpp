// The lost connection's popup over the newer interface's windows, clicked as
// a frame gives the clicks: every window event through the newer interface
// first and then the game screen, the older HUD under it, the widgets'
// clicks run when the frame executes. The popup's buttons are the popup's
// alone: the calculator under them gets nothing.

#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/hud_input.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "hud_fixture.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace events = testsupport::events;
using CVAClient::Gui;
using CVAClient::GuiWindowCalculator;

// The newer interface's host: the pointer where the last event put it.
class PointerHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return mouse; }
    bool isLeftButtonDown() const override { return left; }
    sf::Vector2i mouse{0, 0};
    bool left = false;
};

class PopupOverWindows : public legacytest::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        backend_ = installFocusedFakeWindowBackend();
        Hud::mouseState = {};
        Gui::initialize(host_);
        Gui::setGameHandler([] { return true; },
                            [](const float& seconds, sf::Event& event) { handle_window_event(event, seconds); });
        resetFlags();
        popup_ = new CVClient::GuiWindowPopup();
        registry->add(popup_, "PopupWindow");
        calculator_ = Gui::Calculator;
        calculator_->build();
        calculator_->showInFront();
    }
    void TearDown() override
    {
        resetFlags();
        Gui::setGameHandler({}, {});
        Gui::shutdown();
        setWindowBackend(nullptr);
        RegistryTest::TearDown();
    }
    static void resetFlags()
    {
        clientState = 2;
        exitPending = false;
        restartPending = false;
        reconnectRequested = false;
        disconnectRequested = false;
        launcherWindowRequested = false;
    }

    // One frame of window events, as the connection loop routes them.
    void frame(std::initializer_list<sf::Event> list)
    {
        Gui::beginFrame();
        Gui::prepare(0.016f);
        for (const sf::Event& event : list) {
            if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
                pointAt(event.mouseButton.x, event.mouseButton.y);
                const bool down = event.type == sf::Event::MouseButtonPressed;
                host_.left = backend_->leftButton = down;
            } else if (event.type == sf::Event::MouseMoved) {
                pointAt(event.mouseMove.x, event.mouseMove.y);
            }
            Gui::events().emplace_back(event);
        }
        Gui::processEvents(0.016f);
        Gui::execute(0.016f);
    }
    void pointAt(int x, int y)
    {
        host_.mouse = {x, y};
        backend_->mouse = {x, y};
    }
    // A player's click: the pointer moved there, pressed and released, all
    // in one frame (a quick click), or the release in the next.
    void click(int x, int y, bool oneFrame = true)
    {
        if (oneFrame) {
            frame({events::move(x, y), events::press(x, y), events::release(x, y)});
            return;
        }
        frame({events::move(x, y), events::press(x, y)});
        frame({events::release(x, y)});
    }

    CVClient::GuiWidgetButton* popupButton(const std::string& caption) const
    {
        for (CVClient::GuiWidgetButton* button : popup_->buttons)
            if (button->caption == caption)
                return button;
        return nullptr;
    }
    // The calculator's grid button under the point; null for none.
    CVAClient::GuiWidget* calculatorButtonAt(int x, int y) const
    {
        for (const char* name : {"btnFive", "btnSix", "btnFour", "btnSine", "btnMultiplication", "btnPower",
                                 "btnTwo", "btnThree", "btnOne", "btnDifference", "btnEquals", "btnEight", "btnNine",
                                 "btnSeven", "btnDivision", "btnSquareRoot", "btnCosine", "btnAcosine"}) {
            CVAClient::GuiWidget* button = Gui::findWidget(calculator_, name);
            if (button != nullptr && Gui::widgetContains(button, x, y, true))
                return button;
        }
        return nullptr;
    }
    // Places the calculator so that its Five button lies under the point.
    void calculatorFiveAt(int x, int y)
    {
        CVAClient::GuiWidget* five = Gui::findWidget(calculator_, "btnFive");
        ASSERT_NE(five, nullptr);
        const int dx = x - (five->getX(true) + five->getWidth() / 2);
        const int dy = y - (five->getY(true) + five->getHeight() / 2);
        calculator_->setPosition(calculator_->getX() + dx, calculator_->getY() + dy);
        ASSERT_EQ(calculatorButtonAt(x, y), five);
    }
    std::string entry() const { return calculator_->getInput()->getText(); }
    // Whether the calculator is the active window, the one given the keys.
    bool active() const { return CVAClient::Current::active == calculator_; }

    PointerHost host_;
    FakeWindowBackend* backend_ = nullptr;
    CVClient::GuiWindowPopup* popup_ = nullptr;
    GuiWindowCalculator* calculator_ = nullptr;
};

// Each of the five buttons, clicked where a calculator button lies under
// it, does its own deed and closes the popup; the calculator's entry stays
// as it was, quick click or slow.
TEST_F(PopupOverWindows, APopupButtonsClickReachesNoWindowUnderIt)
{
    bool helpOpened = false;
    CVClient::popupUrlOpener = [&](const std::string&) { return helpOpened = true; };
    struct Row {
        const char* caption;
        bool oneFrame;
        std::function<bool()> done;
    };
    const std::vector<Row> rows = {
        {"Reconnect", true, [] { return reconnectRequested; }},
        {"Reconnect", false, [] { return reconnectRequested; }},
        {"Launcher", true, [] { return disconnectRequested && launcherWindowRequested; }},
        {"Quit", true, [] { return exitPending.load(); }},
        {"Restart", true, [] { return restartPending.load(); }},
        {"Help", true, [&] { return helpOpened; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.caption) + (row.oneFrame ? " (one frame)" : " (two frames)"));
        resetFlags();
        helpOpened = false;
        popup_->open();
        settle();
        CVClient::GuiWidgetButton* button = popupButton(row.caption);
        ASSERT_NE(button, nullptr);
        const int x = popup_->x + button->x + button->w / 2;
        const int y = popup_->y + button->y + button->h / 2;
        ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(x, y));
        calculator_->getInput()->setText("12");
        click(x, y, row.oneFrame);
        EXPECT_TRUE(row.done()) << "the popup's button did nothing";
        EXPECT_FALSE(isOpen(popup_)) << "the click left the popup";
        EXPECT_EQ(entry(), "12") << "the click pressed the calculator's button under the popup";
        // The next frames change nothing more.
        frame({});
        frame({events::move(x + 1, y)});
        EXPECT_EQ(entry(), "12");
    }
    CVClient::popupUrlOpener = nullptr;
}

// Clicks exactly on the popup's border, with the calculator's buttons under
// it, and the popup's Reconnect exactly on the calculator's own edge: the
// border is the popup's, so the calculator gets nothing; the popup stays
// until a button of its own is clicked.
TEST_F(PopupOverWindows, AClickOnThePopupsBorderIsThePopups)
{
    popup_->open();
    settle();
    const int left = popup_->x, top = popup_->y, right = popup_->x + popup_->w, bottom = popup_->y + popup_->h;
    CVClient::GuiWidgetButton* reconnect = popupButton("Reconnect");
    ASSERT_NE(reconnect, nullptr);
    const int buttonY = popup_->y + reconnect->y + reconnect->h / 2;
    struct Point {
        const char* name;
        int x;
        int y;
    };
    for (const Point& point : {Point{"left edge", left, buttonY}, Point{"right edge", right, buttonY},
                               Point{"top edge", (left + right) / 2, top},
                               Point{"bottom edge", (left + right) / 2, bottom},
                               Point{"top left corner", left, top}, Point{"bottom right corner", right, bottom}}) {
        SCOPED_TRACE(point.name);
        ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(point.x, point.y));
        calculator_->getInput()->setText("12");
        click(point.x, point.y);
        click(point.x, point.y, false);
        EXPECT_EQ(entry(), "12") << "a click on the popup's border reached the calculator";
        EXPECT_TRUE(isOpen(popup_)) << "a click on the popup's border closed it";
        EXPECT_FALSE(reconnectRequested);
    }

    // The calculator's left edge, and then its top edge, right under the
    // Reconnect button's middle.
    const int x = popup_->x + reconnect->x + reconnect->w / 2;
    const int y = buttonY;
    for (const bool leftEdge : {true, false}) {
        SCOPED_TRACE(leftEdge ? "the calculator's left edge" : "the calculator's top edge");
        resetFlags();
        popup_->open();
        settle();
        calculator_->setPosition(leftEdge ? x : x - calculator_->getWidth() / 2,
                                 leftEdge ? y - calculator_->getHeight() / 2 : y);
        ASSERT_TRUE(Gui::widgetContains(calculator_, x, y, true));
        calculator_->getInput()->setText("12");
        click(x, y);
        EXPECT_TRUE(reconnectRequested);
        EXPECT_FALSE(isOpen(popup_));
        EXPECT_EQ(entry(), "12");
        EXPECT_TRUE(calculator_->isVisible());
    }
}

// One click, one taker: the press and its release go to what is drawn on
// top under the pointer, the release to the press's taker wherever the
// pointer is then. The calculator (a newer window) is the active one
// before each row; the older interface's part is what the game
// screen sampled (a whole click leaves Hud::leftClick set).
TEST_F(PopupOverWindows, AClickGoesWholeToWhatIsDrawnOnTopUnderThePointer)
{
    CVAClient::GuiWidget* five = Gui::findWidget(calculator_, "btnFive");
    ASSERT_NE(five, nullptr);
    ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(500, 400));
    const sf::Vector2i onFive{500, 400};
    const sf::Vector2i space{40, 40};
    ASSERT_FALSE(Gui::widgetContains(calculator_, space.x, space.y, true));
    enum class Between { Nothing, HideCalculator, OpenPopup };
    struct Row {
        const char* name;
        bool popup;        // the error popup open, its Reconnect over the point
        sf::Vector2i press;
        sf::Vector2i release;
        Between between;   // what happens after the press's frame
        const char* entry; // the calculator's entry after the click
        bool olderClick;   // the game screen sampled the whole click
        int calculatorKeeps; // the calculator is still the active window (-1: not judged)
    };
    const std::vector<Row> rows = {
        {"over a newer window", false, onFive, onFive, Between::Nothing, "5", false, true},
        {"over the older popup", true, {}, {}, Between::Nothing, "", true, false},
        {"over space", false, space, space, Between::Nothing, "", true, false},
        {"pressed in a newer window, released in space", false, onFive, space, Between::Nothing, "", false, -1},
        {"pressed in space, released in a newer window", false, space, onFive, Between::Nothing, "", true, false},
        {"the newer window closed between press and release", false, onFive, onFive, Between::HideCalculator, "",
         false, -1},
        {"the popup opened between press and release", false, onFive, onFive, Between::OpenPopup, "5", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetFlags();
        if (isOpen(popup_))
            popup_->close();
        if (!calculator_->isVisible())
            calculator_->showInFront();
        ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(onFive.x, onFive.y));
        calculator_->getInput()->setText("");
        // A click in space, then on the calculator's Clear: it is active.
        click(10, 700);
        CVAClient::GuiWidget* clear = Gui::findWidget(calculator_, "btnClear");
        ASSERT_NE(clear, nullptr);
        click(clear->getX(true) + clear->getWidth() / 2, clear->getY(true) + clear->getHeight() / 2);
        ASSERT_TRUE(active());
        sf::Vector2i press = row.press, release = row.release;
        if (row.popup) {
            popup_->open();
            settle();
            CVClient::GuiWidgetButton* reconnect = popupButton("Reconnect");
            ASSERT_NE(reconnect, nullptr);
            press = release = {popup_->x + reconnect->x + reconnect->w / 2, popup_->y + reconnect->y + reconnect->h / 2};
            ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(press.x, press.y));
        }
        Hud::mouseState = {};
        Hud::leftClick = 0;
        frame({events::move(press.x, press.y), events::press(press.x, press.y)});
        if (row.between == Between::HideCalculator)
            calculator_->hide();
        if (row.between == Between::OpenPopup) {
            popup_->open();
            settle();
        }
        frame({events::move(release.x, release.y), events::release(release.x, release.y)});
        frame({events::move(release.x + 1, release.y)});
        EXPECT_EQ(entry(), row.entry);
        EXPECT_EQ(Hud::leftClick != 0, row.olderClick) << "the game screen's share of the click";
        EXPECT_EQ(Hud::mouseState.leftHeld, 0) << "the game screen sees the button held";
        if (row.calculatorKeeps >= 0) {
            EXPECT_EQ(active(), row.calculatorKeeps != 0);
        }
        if (row.popup) {
            EXPECT_TRUE(reconnectRequested);
        }
    }
    if (isOpen(popup_))
        popup_->close();
}

int olderButtonClicks = 0;
void countOlderClick(int) { ++olderButtonClicks; }

// An older window's button under an action bar, as the sector map's Close
// lies under action bar 1 at 1024 x 768: a click on the button reaches the
// button, once each time; a click on the bar beside the button, over the
// same window, stays the bar's.
TEST_F(PopupOverWindows, AnOlderWindowsButtonUnderAnActionBarTakesTheClick)
{
    calculator_->hide();
    auto* window = new CVClient::GuiWindow(nullptr, 100, 300, 600, 460, 3, false, manager, registry->root);
    auto* close = new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Text{}, nullptr, 300, 420, "Close",
                                                countOlderClick, 9);
    window->addChild(close);
    window->open();
    settle();
    CVAClient::GuiWindowActionBar* bar = Gui::ActionBars[1];
    ASSERT_NE(bar, nullptr);
    bar->build();
    bar->setSize(330, 36);
    bar->setVisible(true, false);
    bar->setPosition(window->x + close->x - 100, window->y + close->y - 2);
    const int x = window->x + close->x + close->w / 2, y = window->y + close->y + close->h / 2;
    ASSERT_TRUE(Gui::widgetContains(bar, x, y, true)) << "the bar does not lie over the button";
    const int beside = bar->getX(true) + 10;
    ASSERT_FALSE(beside >= window->x + close->x && beside <= window->x + close->x + close->w);

    olderButtonClicks = 0;
    Hud::leftClick = 0;
    click(x, y);
    EXPECT_EQ(olderButtonClicks, 1) << "the click on the button under the bar did not reach it";
    click(x, y, false);
    EXPECT_EQ(olderButtonClicks, 2);

    Hud::mouseState = {};
    Hud::leftClick = 0;
    click(beside, y);
    EXPECT_EQ(olderButtonClicks, 2) << "a click on the bar beside the button reached the window under it";
    EXPECT_EQ(Hud::leftClick, 0) << "the game screen sampled a click on the bar";
    bar->setVisible(false, false);
    window->close();
    settle();
}

// While the calculator holds the keys the game screen still follows the
// pointer over space: each move gives it the pointer's place, and a press
// held by the calculator never reaches it through a later move.
TEST_F(PopupOverWindows, TheGameScreenFollowsThePointerWhileANewerWindowHoldsTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(calculatorFiveAt(500, 400));
    click(500, 400);
    ASSERT_TRUE(active());
    for (const sf::Vector2i point : {sf::Vector2i{60, 70}, sf::Vector2i{900, 650}}) {
        frame({events::move(point.x, point.y)});
        EXPECT_EQ(Hud::mouseState.x, point.x);
        EXPECT_EQ(Hud::mouseState.y, point.y);
    }
    Hud::leftClick = 0;
    frame({events::move(500, 400), events::press(500, 400)});
    frame({events::move(60, 70)});
    EXPECT_EQ(Hud::mouseState.leftHeld, 0) << "a later move gave the game screen the calculator's press";
    frame({events::release(60, 70)});
    EXPECT_EQ(Hud::leftClick, 0);
}

} // namespace
