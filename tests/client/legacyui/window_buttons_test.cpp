// The trade, locker, paint shop, map and planet option buttons: what they
// send, run and close, and what they do with their window missing.

#include "client/chat/chat_factory.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/window_buttons.h"
#include "hud_callbacks_fixture.h"

#include <gtest/gtest.h>

namespace {

using legacytest::CallbackTest;

// Tests the click functions directly: a test opens a window where it needs one, passes a button
// number or a text, and compares what was sent or run. sent() also empties the log, so each
// comparison covers the clicks since the one before. Whether a window is still open is checked
// after settle(). The exchange mode, the options menu and the locker page are globals that the
// tests set by hand, and the page is zeroed before and after each test.
class WindowButtons : public CallbackTest {
protected:
    void SetUp() override
    {
        CallbackTest::SetUp();
        locker_page = 0;
    }
    void TearDown() override
    {
        locker_page = 0;
        CallbackTest::TearDown();
    }
    template <class Window>
    Window* openWindow(Window* window, const char* name)
    {
        registry->add(window, name);
        manager->open(window->getWindowId());
        return window;
    }
};

struct CreditCase {
    int value;
    bool shift;
    bool control;
    const char* text;
};

class TradeCredits : public WindowButtons, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(TradeCredits, ModifiersPickTheAmount)
{
    const CreditCase& row = GetParam();
    keys.shift = row.shift;
    keys.control = row.control;
    trade_credits_clicked(row.value);
    EXPECT_EQ(sent(), (std::vector<std::string>{row.text}));
}

// Values 0 and 1 add, 2 and 3 take away. On 0, Shift turns 1 into 10 and Control turns it into
// 100, and Control wins when both are held; 2 has the same amounts for each key. On 1 and 3 the
// amount is 1000, or 10000 with Shift, and Control does not count.
INSTANTIATE_TEST_SUITE_P(
    Amounts, TradeCredits,
    ::testing::Values(CreditCase{0, false, false, "#ADDTRADE 1"}, CreditCase{0, true, false, "#ADDTRADE 10"},
                      CreditCase{0, false, true, "#ADDTRADE 100"}, CreditCase{0, true, true, "#ADDTRADE 100"},
                      CreditCase{1, false, false, "#ADDTRADE 1000"}, CreditCase{1, false, true, "#ADDTRADE 1000"},
                      CreditCase{1, true, false, "#ADDTRADE 10000"}, CreditCase{2, true, false, "#SUBTRADE 10"},
                      CreditCase{2, false, true, "#SUBTRADE 100"}, CreditCase{3, false, false, "#SUBTRADE 1000"},
                      CreditCase{3, true, true, "#SUBTRADE 10000"}));

TEST_F(WindowButtons, TradeCancelEndsTheTradeAndAcceptLeavesItOpen)
{
    auto* trade = openWindow(new CVClient::GuiWindowTrade(manager, registry->root), "trade");
    item_exchange_mode = 4;
    trade_button_clicked(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"#TRADE"}));
    settle();
    EXPECT_TRUE(isOpen(trade));
    EXPECT_EQ(item_exchange_mode, 4);

    trade_button_clicked(0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/CANCEL"}));
    settle();
    EXPECT_FALSE(isOpen(trade));
    EXPECT_EQ(item_exchange_mode, 0);
}

TEST_F(WindowButtons, LockerPagesCycleAndSortNumbersFromOne)
{
    auto* locker = openWindow(new CVClient::GuiWindowLocker(manager, registry->root), "locker_window");
    // Pages run from 0 to 19, so a step back from 0 wraps to 19, sent as the last byte 0x13, and a
    // step on from 19 wraps to 0.
    locker_button_clicked(1);
    EXPECT_EQ(locker_page, 19);
    EXPECT_EQ(sent(), (std::vector<std::string>{"7D 02 00 13"}));
    locker_button_clicked(2);
    EXPECT_EQ(locker_page, 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"7D 02 00 00"}));
    locker_button_clicked(3);
    locker_button_clicked(4);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/sortlocker 1", "/sortlockers"}));

    item_exchange_mode = 1;
    locker_button_clicked(0);
    EXPECT_TRUE(sent().empty());
    settle();
    EXPECT_FALSE(isOpen(locker));
    EXPECT_EQ(item_exchange_mode, 0);
}

TEST_F(WindowButtons, LockerPageLeftOutOfRangeIsBroughtBackFirst)
{
    struct Case {
        int page;
        int button;
        int after;
    };
    // The page is clamped to 0..19 before the step: 25 becomes 19, then 18 or, wrapping, 0; -3
    // becomes 0, then 19 or 1. Taking 25 modulo 20 would give 4 in the first case.
    for (const Case c : {Case{25, 1, 18}, Case{25, 2, 0}, Case{-3, 1, 19}, Case{-3, 2, 1}}) {
        locker_page = c.page;
        locker_button_clicked(c.button);
        EXPECT_EQ(locker_page, c.after) << c.page << " " << c.button;
    }
    sent();
}

TEST_F(WindowButtons, PaintShopSendsBothColoursAndCloses)
{
    auto* paint = openWindow(new CVClient::GuiWindowShopPaint(manager), "paint");
    EXPECT_EQ(paint->x, 413);
    EXPECT_EQ(paint->y, 227);
    paint_button_clicked(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"#COLOR 13 13 1"}));
    settle();
    EXPECT_FALSE(isOpen(paint));

    // The confirming click closed the window, so it is opened again for the cancelling one.
    manager->open(paint->getWindowId());
    paint_button_clicked(0);
    EXPECT_TRUE(sent().empty());
    settle();
    EXPECT_FALSE(isOpen(paint));

    paint->setVisible(true);
    EXPECT_EQ(paint->hullColor, 0);
    EXPECT_EQ(paint->driveColor, 0);
}

TEST_F(WindowButtons, MapCloseHidesAndClosesTheMap)
{
    auto* map = openWindow(new CVClient::GuiWindow(nullptr, 730, 730, 3, true, manager, registry->root), "WindowMap");
    map_close_clicked(9);
    // The map is hidden at once, before the manager has had an update.
    EXPECT_FALSE(map->visible);
    settle();
    EXPECT_FALSE(isOpen(map));
}

TEST_F(WindowButtons, OptionRowsRunTheirLineExceptCancel)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // Only the exact text Cancel runs nothing; with a trailing space it is a line like the rest.
    // The other texts get one slash in front and stay whole, so an inner /exit starts no line of
    // its own and %n is not treated as a format.
    const Case cases[] = {{"Planetary Survey ", {"/Planetary Survey "}},
                          {"Paint Shop", {"/shop paint"}},
                          {"Cancel", {}},
                          {"Cancel ", {"/Cancel "}},
                          {"Sell to /exit force", {"/Sell to /exit force"}},
                          {"%n", {"/%n"}}};
    // The texts are the server's: they run as lines built from server text.
    std::vector<std::string> lines;
    std::vector<CVAClient::ChatOrigin> origins;
    CVAClient::ChatFactory::setExecuteHookForTesting(
        [&lines, &origins](const std::string& line, CVAClient::ChatOrigin origin) {
            lines.push_back(line);
            origins.push_back(origin);
        });
    for (const Case& c : cases) {
        lines.clear();
        origins.clear();
        // Set again for each text, so the reset to 0 is seen for Cancel too.
        options_menu = 1;
        CVClient::option_button_clicked(c.text);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(origins, std::vector<CVAClient::ChatOrigin>(c.lines.size(), CVAClient::ChatOrigin::Server))
            << c.text;
        EXPECT_EQ(options_menu, 0);
    }
    // The hook holds references to the local vectors, so it must be gone before they are.
    CVAClient::ChatFactory::setExecuteHookForTesting({});
}

TEST_F(WindowButtons, WithoutTheirWindowsTheButtonsSendOnlyTheirTexts)
{
    delete widgetRegistry;
    widgetRegistry = nullptr;
    trade_button_clicked(0);
    locker_button_clicked(0);
    paint_button_clicked(1);
    paint_button_clicked(0);
    map_close_clicked(9);
    // One check covers all five clicks: cancelling a trade still sends its text, while the
    // confirming paint click sends nothing without its window.
    EXPECT_EQ(sent(), (std::vector<std::string>{"/CANCEL"}));
}

} // namespace
