// Widgets that window code destroys while something still points at them:
// a tab page's title button, and a widget destroyed by Gui::destroy while its
// parent still lists it. Under AddressSanitizer every read of freed memory
// on these roads stops the test.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace lifetimeEvents = testsupport::events;

class WidgetLifetime : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        window_ = makeWindow("lifetimeHolder", 10, 30, 400, 300);
    }

    // The texts drawn by one draw of the whole interface.
    std::vector<std::string> drawnTexts()
    {
        sink_.calls.clear();
        Gui::draw(0.016f);
        std::vector<std::string> texts;
        for (const std::string& call : sink_.of("text")) {
            const std::size_t open = call.find('"');
            const std::size_t close = call.rfind('"');
            if (open != std::string::npos && close > open)
                texts.push_back(call.substr(open + 1, close - open - 1));
        }
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    GuiWindow* window_ = nullptr;
};

TEST_F(WidgetLifetime, ATabWhoseTitleButtonWindowCodeDestroyedIsNoLongerAPage)
{
    struct Row {
        const char* how;
        std::function<void(GuiWidgetTabItem*)> destroyTitle;
    };
    const Row rows[] = {
        {"removed from the page by name",
         [](GuiWidgetTabItem* tab) { tab->getCollectable()->remove("btnTitle"); }},
        {"removed from the page by identity",
         [](GuiWidgetTabItem* tab) { tab->getCollectable()->removeChild(tab->getTitleButton()); }},
        {"destroyed directly", [](GuiWidgetTabItem* tab) { Gui::destroy(tab->getTitleButton()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        auto* tabs = window_->create<GuiWidgetTabControl>("tabs");
        tabs->setPosition(5, 5);
        tabs->setSize(300, 200);
        GuiWidgetTabItem* first = tabs->createTab("one", "Alpha");
        GuiWidgetTabItem* second = tabs->createTab("two", "Beta");
        Gui::create<GuiWidgetLabel>("lblPage", first)->setText("Page one");
        Gui::create<GuiWidgetLabel>("lblPage", second)->setText("Page two");
        tabs->selectTab(first);
        EXPECT_TRUE(has(drawnTexts(), "Alpha"));

        row.destroyTitle(first);
        EXPECT_EQ(first->getTitleButton(), nullptr);
        EXPECT_FALSE(first->getCollectable()->has("btnTitle"));

        // Every phase walks the pages again. A tab item without its title
        // is no page: neither it nor its title is drawn, also while it is the
        // selected one, and the other title moves to the front.
        tabs->layoutTabs();
        frame(lifetimeEvents::move(20, 20));
        const std::vector<std::string> texts = drawnTexts();
        EXPECT_FALSE(has(texts, "Alpha"));
        EXPECT_TRUE(has(texts, "Beta"));
        EXPECT_FALSE(has(texts, "Page one"));
        EXPECT_FALSE(has(texts, "Page two"));
        EXPECT_EQ(second->getTitleButton()->getX(), 0);
        // The page chosen is the page shown, though the tab item before it
        // is no page any more.
        tabs->selectTab(second);
        const std::vector<std::string> chosen = drawnTexts();
        EXPECT_TRUE(has(chosen, "Page two"));
        EXPECT_FALSE(has(chosen, "Page one"));
        EXPECT_EQ(tabs->getTabByName("one"), first);
        tabs->setTabTitle("one", "Gamma");
        EXPECT_FALSE(has(drawnTexts(), "Gamma"));

        window_->getCollectable()->removeChild(tabs);
    }
}

TEST_F(WidgetLifetime, DestroyingAWidgetTakesItOffItsParentsList)
{
    struct Row {
        const char* what;
        std::function<GuiWidget*(GuiWindow*)> make;
    };
    const Row rows[] = {
        {"a label", [](GuiWindow* window) { return window->create<GuiWidgetLabel>("doomed"); }},
        {"a button", [](GuiWindow* window) { return window->create<GuiWidgetButton>("doomed"); }},
        {"a plain widget", [](GuiWindow* window) { return Gui::create<GuiWidget>("doomed", window); }},
    };
    const std::size_t base = window_->getCollectable()->getChildren().size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* before = window_->create<GuiWidgetLabel>("before");
        GuiWidget* doomed = row.make(window_);
        auto* after = window_->create<GuiWidgetLabel>("after");
        after->setText("still here");
        const std::size_t count = window_->getCollectable()->getChildren().size();
        const unsigned long long all = Gui::countAll;

        ASSERT_TRUE(Gui::destroy(doomed));
        EXPECT_EQ(window_->getCollectable()->getChildren().size(), count - 1);
        EXPECT_FALSE(window_->getCollectable()->has("doomed"));
        EXPECT_EQ(Gui::countAll, all - 1);

        // The parent's phases and its own removal meet only living children.
        frame(lifetimeEvents::move(30, 40));
        EXPECT_TRUE(has(drawnTexts(), "still here"));
        window_->getCollectable()->removeChild(before);
        window_->getCollectable()->removeChild(after);
        EXPECT_EQ(window_->getCollectable()->getChildren().size(), base) << "no stale entry is left behind";
    }
    // The window goes with its whole tree at the end of the test.
}

TEST_F(WidgetLifetime, AWindowDestroyedWhileItsLayerListsItLeavesTheLayer)
{
    GuiWindow* doomed = makeWindow("lifetimeDoomed", 50, 60, 100, 80);
    GuiWidget* layer = doomed->getParent();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->getCollectable()->contains(doomed));
    ASSERT_TRUE(Gui::destroy(doomed));
    EXPECT_FALSE(layer->getCollectable()->has("lifetimeDoomed"));
    frame(lifetimeEvents::move(60, 70));
    drawnTexts();
}

} // namespace
