// The container widgets the launcher is built from: the list box (its
// visible window, selection and clicks), the scroll bar beside it, the tab
// control's layout and selection, and the group box's caption.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <climits>
#include <functional>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Builds container widgets in one window, drives them by direct calls or by simulated mouse
// events, and reads their state back. Some results appear only later: the tab control applies an
// alignment and the tree turns its nodes into rows during a frame, and list entries get their
// places when drawn, so tests run frame or Gui::draw before they look or click. Sounds are
// collected by an observer that lives as long as one test. The tree tests derive from this fixture
// and start from a small tree that is already shown.
class ContainerWidgets : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            // Other audio calls pass through the observer too; only played sounds are kept.
            if (call.entry == "Audio::playSound")
                sounds_.push_back(call.text);
        });
        window_ = makeWindow("holder", 10, 10, 400, 300);
    }
    void TearDown() override
    {
        // The observer captures this, so it has to be taken out before the fixture goes, or a
        // later sound would write into a destroyed object.
        AudioHooks::setObserverForTesting({});
        GuiFixture::TearDown();
    }

    // Entries are named item0, item1 and so on with captions "Item 0", "Item 1", so the number in
    // a name is also its starting index. The list is called "lst" each time, and tests that need
    // several take the previous one out of the window first.
    GuiWidgetListBox* makeList(int entries, int height)
    {
        auto* list = window_->create<GuiWidgetListBox>("lst");
        list->setPosition(0, 0);
        list->setSize(100, height);
        for (int i = 0; i < entries; ++i)
            list->addItem("item" + std::to_string(i), "Item " + std::to_string(i));
        return list;
    }

    // Made anew for each test in SetUp and not deleted by this class.
    GuiWindow* window_ = nullptr;
    // The texts of the played sounds, in the order they were asked for.
    std::vector<std::string> sounds_;
};

TEST_F(ContainerWidgets, AListShowsWhatFitsAndScrollsAtMostToTheLastPage)
{
    struct Row {
        int height;
        int paddingVertical; // split evenly between top and bottom
        unsigned visible;
    };
    // Lines are 12 pixels high: 100 gives 8 and 12 gives exactly 1. The row of 104 with 4 of
    // padding expects 9, which is 108 pixels of lines, so padding is not taken off the room for
    // entries. No height means no visible entry.
    for (const Row& row : {Row{100, 0, 8}, Row{104, 4, 9}, Row{12, 0, 1}, Row{0, 0, 0}}) {
        SCOPED_TRACE(row.height);
        GuiWidgetListBox* list = makeList(0, 0);
        list->setPaddingTop(row.paddingVertical / 2);
        list->setPaddingBottom(row.paddingVertical / 2);
        // Set after both paddings, so the count is read with the final paddings and height in
        // place.
        list->setHeight(row.height);
        EXPECT_EQ(list->getCollectable()->getVisibleCount(), row.visible);
        window_->getCollectable()->removeWidget(list);
    }

    GuiWidgetListBox* list = makeList(20, 100);
    // With 8 of 20 entries visible the last page starts at 20 - 8 = 12, so 50 is held to 12 while
    // 5 is taken as it is.
    list->scrollTo(50);
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 12u);
    list->scrollTo(5);
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 5u);
    // -1 is a valid argument that clears the selection. It also moves the list, here from entry 5
    // to the last page at 12.
    list->selectByIndex(-1);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 12u);
    // Bad indices and absent names leave the selection.
    list->selectByIndex(3);
    // 20 is one past the last index and -2 one below the value that clears, so these are the
    // nearest indices that must be refused.
    for (const int index : {20, -2})
        list->selectByIndex(index);
    list->selectByName("nothing");
    EXPECT_EQ(list->getSelectedIndex(), 3);
    // A name taken already adds nothing.
    list->addItem("item3", "again");
    EXPECT_EQ(list->getItemCount(), 20u);
    // The entry that had the name first keeps its caption.
    EXPECT_EQ(list->getItemByName("item3")->getText(), "Item 3");
}

TEST_F(ContainerWidgets, KeepItemsKeepsTheNamedEntriesInTheirOrder)
{
    GuiWidgetListBox* list = makeList(5, 100);
    // The names are given in reverse on purpose: they are only a set to keep, and the list's own
    // order decides, so item1 still comes before item3.
    list->keepItems({"item3", "item1"});
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItemByIndex(0)->getName(), "item1");
    EXPECT_EQ(list->getItemByIndex(1)->getName(), "item3");
    list->keepItems({});
    EXPECT_EQ(list->getItemCount(), 0u);
    // An emptied list answers with null, so callers have to check the selected item before using
    // it.
    EXPECT_EQ(list->getSelectedItem(), nullptr);
}

TEST_F(ContainerWidgets, ClickingAnEntrySelectsItAndCallsTheCallbackOnce)
{
    GuiWidgetListBox* list = makeList(20, 100);
    list->scrollTo(4);
    std::vector<std::string> chosen;
    list->setOnListBoxSelect([&chosen](GuiWidgetListBox* box, GuiEvent&) {
        // The selection is already changed when the callback runs, so the selected item is the
        // entry just clicked and cannot be null here.
        chosen.push_back(box->getSelectedItem()->getName());
    });
    // Drawing places the visible entries; the third one sits two lines down.
    Gui::draw(0.016f);
    const int x = list->getX(true) + 10;
    // 1 pixel of offset, two lines of 12 and 4 pixels into the third line. With entry 4 at the
    // top, the third line is entry 6.
    const int y = list->getY(true) + 1 + 2 * 12 + 4;
    // Press and release go into separate frames at one spot; together they count as one click,
    // with one callback and one sound.
    frame(events::press(x, y));
    frame(events::release(x, y));
    EXPECT_EQ(chosen, std::vector<std::string>{"item6"});
    EXPECT_EQ(list->getSelectedIndex(), 6);
    // The clicked entry was in view already, so the list does not scroll.
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 4u);
    EXPECT_EQ(sounds_, std::vector<std::string>{"sound_click1"});

    // Selecting in code is silent.
    list->selectByName("item2");
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ContainerWidgets, AScrollBarStandsBesideItsListAndFollowsIt)
{
    GuiWidgetListBox* list = makeList(20, 120);
    auto* bar = window_->create<GuiWidgetScrollBar>("scb");
    EXPECT_EQ(bar->getDebugText(), "{scrollBar:scb?}");
    // One of the bar's own buttons serves as a widget that is not a list.
    bar->attach(bar->getButtonFirst()); // no list: nothing changes
    EXPECT_EQ(bar->getTarget(), nullptr);

    bar->attach(list);
    EXPECT_EQ(bar->getDebugText(), "{scrollBar:scb@listBox:lst}");
    // The bar takes the place of the list's own markers, which indicator 0 turns off.
    EXPECT_EQ(list->getScrollIndicator(), 0);
    // The list ends at x = 100 and the bar stands 3 pixels to its right.
    EXPECT_EQ(bar->getX(), 103);
    EXPECT_EQ(bar->getWidth(), 12);
    EXPECT_EQ(bar->getHeight(), 120);
    // The buttons are 12 pixels high with gaps of 3: the second starts at 12 + 3 = 15, the last at
    // 120 - 12 = 108 and the one before it at 108 - 15 = 93.
    EXPECT_EQ(bar->getButtonPrevious()->getY(), 15);
    EXPECT_EQ(bar->getButtonNext()->getY(), 93);
    EXPECT_EQ(bar->getButtonLast()->getY(), 108);

    // At the top only next and last work; at the bottom only first and
    // previous.
    bar->prepare(0.016f);
    EXPECT_FALSE(bar->getButtonFirst()->isOwnEnabled());
    EXPECT_TRUE(bar->getButtonLast()->isOwnEnabled());
    GuiEvent click;
    bar->getButtonLast()->callOnButtonClick(click);
    // 120 pixels show ten entries, so the last page of 20 starts at 10.
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 10u);
    bar->prepare(0.016f);
    EXPECT_TRUE(bar->getButtonFirst()->isOwnEnabled());
    EXPECT_FALSE(bar->getButtonNext()->isOwnEnabled());
    bar->getButtonFirst()->callOnButtonClick(click);
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 0u);
}

TEST_F(ContainerWidgets, TabsLineUpTheirTitlesAndSelectByName)
{
    auto* tabs = window_->create<GuiWidgetTabControl>("tabs");
    tabs->setSize(300, 200);
    int selects = 0;
    tabs->setOnTabControlSelect([&selects](GuiWidgetTabControl*, GuiEvent&) { ++selects; });
    GuiWidgetTabItem* first = tabs->createTab("one", "One");
    GuiWidgetTabItem* second = tabs->createTab("two", "Two");
    GuiWidgetTabItem* third = tabs->createTab("three", "Three");
    // Creating a tab selects it, but without a callback, so the last one created is the selected
    // one and the count is still 0.
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(tabs->getSelectedTab(), third);
    const int w1 = first->getTitleButton()->getWidth();
    const int w2 = second->getTitleButton()->getWidth();
    EXPECT_EQ(first->getTitleButton()->getX(), 0);
    // Titles stand side by side with 3 pixels between them, so the third has two widths and two
    // gaps before it.
    EXPECT_EQ(second->getTitleButton()->getX(), w1 + 3);
    EXPECT_EQ(third->getTitleButton()->getX(), w1 + w2 + 6);
    // A title is 16 pixels high and ends 3 above the page, hence -19.
    EXPECT_EQ(third->getTitleButton()->getY(), -19);
    EXPECT_EQ(first->getWidth(), 300);
    EXPECT_EQ(first->getHeight(), 200);

    tabs->selectByName("nothing");
    EXPECT_EQ(tabs->getSelectedTab(), third);
    // An unknown name leaves the page alone but the callback still runs, so a callback cannot take
    // it that the page has changed.
    EXPECT_EQ(selects, 1);
    tabs->selectByName("one");
    EXPECT_EQ(tabs->getSelectedTab(), first);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(tabs->getTabByName("two"), second);
    EXPECT_EQ(tabs->getTabByName("btnTitle"), nullptr);

    // A click on a title selects its page and calls back twice.
    GuiEvent click;
    second->getTitleButton()->callOnButtonClick(click);
    EXPECT_EQ(tabs->getSelectedTab(), second);
    // The count goes from 2 to 4 with one click, so a callback has to bear being run twice for the
    // same page.
    EXPECT_EQ(selects, 4);
}

// A row of titles fits their texts at every frame: a width a window gave a
// title holds only until the next layout, and a title whose text changed
// directly is fitted again. A column keeps its widest title for all.
TEST_F(ContainerWidgets, TitleButtonsFollowTheirTextAtEveryFrame)
{
    init_game_variables(); // the glyph widths
    using Alignment = GuiWidgetTabControl::Alignment;
    struct Row {
        const char* what;
        Alignment alignment;
        // True where titles run along a row and are fitted to their own text, false where they
        // form a column and share one width.
        bool row;
    };
    for (const Row& row : {Row{"top", Alignment::Top, true}, Row{"bottom", Alignment::Bottom, true},
                           Row{"left", Alignment::Left, false}, Row{"right", Alignment::Right, false}}) {
        SCOPED_TRACE(row.what);
        auto* tabs = window_->create<GuiWidgetTabControl>(std::string("tabs") + row.what);
        tabs->setSize(300, 200);
        tabs->setAlignment(row.alignment);
        GuiWidgetTabItem* first = tabs->createTab("one", "One");
        GuiWidgetTabItem* second = tabs->createTab("two", "Two");
        GuiWidgetButton* firstTitle = first->getTitleButton();
        GuiWidgetButton* secondTitle = second->getTitleButton();
        // What the control itself gives a title of that text.
        const int fittedOne = firstTitle->getWidth();
        const int fittedTwo = secondTitle->getWidth();
        // Guards the rest of the case: the 100 set below proves something only if the fitted width
        // is different from it.
        ASSERT_GT(fittedOne, 2);
        ASSERT_LT(fittedOne, 100);
        // A window sets its own width at build time.
        firstTitle->setWidth(100);
        secondTitle->setWidth(100);
        // Laid out once directly and once by the frame, so the width set by hand has to give way,
        // or stay in a column, on both paths.
        tabs->layoutTabs();
        frame({});
        if (row.row) {
            EXPECT_EQ(firstTitle->getWidth(), fittedOne);
            EXPECT_EQ(secondTitle->getWidth(), fittedTwo);
            EXPECT_EQ(secondTitle->getX(), fittedOne + 3);
        } else {
            // In a column 100 is the widest title, so it becomes the width of both.
            EXPECT_EQ(firstTitle->getWidth(), 100);
            EXPECT_EQ(secondTitle->getWidth(), 100);
        }
        EXPECT_EQ(firstTitle->getHeight(), 16);

        // The text changed on the button itself, then one frame.
        firstTitle->setText("A much longer title than one");
        frame({});
        if (row.row) {
            // The new text needs more than 100 pixels, and the second title moves along in the
            // same frame.
            EXPECT_GT(firstTitle->getWidth(), 100);
            EXPECT_EQ(secondTitle->getX(), firstTitle->getWidth() + 3);
            // Back to the short text: a row title must shrink again as well as grow.
            firstTitle->setText("One");
            frame({});
            EXPECT_EQ(firstTitle->getWidth(), fittedOne);
            EXPECT_EQ(secondTitle->getX(), fittedOne + 3);
        } else {
            EXPECT_EQ(firstTitle->getWidth(), 100);
            // In a column the next title stands one height of 16 and a gap of 3 further down.
            EXPECT_EQ(secondTitle->getY(), 16 + 3);
        }
        Gui::destroy(tabs);
    }
}

TEST_F(ContainerWidgets, AGroupBoxKnowsWhetherItHasACaption)
{
    auto* group = window_->create<GuiWidgetGroupBox>("fld");
    EXPECT_TRUE(group->isCaptionEmpty());
    // Without caption and children the description is a single short form; once the box has both,
    // it becomes a block with a BEGIN and an ENDED line.
    EXPECT_EQ(group->getDebugText(), "{groupBox:fld}");
    group->setText("Select server");
    EXPECT_FALSE(group->isCaptionEmpty());
    // The second argument makes the group box the label's parent instead of the window.
    window_->create<GuiWidgetLabel>("lbl", group);
    const std::string text = group->getDebugText();
    // rfind with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(text.rfind("------- BEGIN GroupBox \"Select server\" ", 0), 0u) << text;
    EXPECT_NE(text.find("------- ENDED GroupBox \"Select server\" "), std::string::npos) << text;
}

TEST_F(ContainerWidgets, TabsRetitleAndRemoveByIndexKeepingTheSelectedPage)
{
    init_game_variables(); // the glyph widths
    auto* tabs = window_->create<GuiWidgetTabControl>("tabs");
    tabs->setSize(300, 200);
    GuiWidgetTabItem* first = tabs->createTab("one", "One");
    GuiWidgetTabItem* second = tabs->createTab("two", "Two");
    GuiWidgetTabItem* third = tabs->createTab("three", "Three");
    const int before = second->getTitleButton()->getWidth();
    tabs->setTabTitleAt(1, "Longer title");
    // The title is fitted at once, without waiting for a frame, and the titles after it move
    // along.
    EXPECT_GT(second->getTitleButton()->getWidth(), before);
    EXPECT_EQ(third->getTitleButton()->getX(),
              first->getTitleButton()->getWidth() + second->getTitleButton()->getWidth() + 6);
    // Neither index names a tab. Nothing is checked right after these calls; the expectations
    // below would show a wrong page or position.
    tabs->setTabTitleAt(-1, "x");
    tabs->setTabTitleAt(99, "x");

    struct Row {
        const char* what;
        std::function<void()> remove;
        int selected;
        GuiWidgetTabItem* page;
    };
    ASSERT_EQ(tabs->getSelectedTab(), third);
    tabs->removeTabAt(0);
    // The selected page moves from index 2 to 1 when a tab before it goes, so the index changes
    // while the page stays the same.
    EXPECT_EQ(tabs->getSelectedIndex(), 1);
    EXPECT_EQ(tabs->getSelectedTab(), third);
    EXPECT_EQ(second->getTitleButton()->getX(), 0); // laid out again
    tabs->removeTabAt(99);
    tabs->removeTabAt(-1);
    EXPECT_EQ(tabs->getSelectedTab(), third);
    tabs->removeTab("three"); // the selected page
    // Removing the selected page selects no neighbour: the index goes to -1 and the page to null.
    EXPECT_EQ(tabs->getSelectedIndex(), -1);
    EXPECT_EQ(tabs->getSelectedTab(), nullptr);
    // Only "two" is left, at index 0. The valid index comes last, so the loop shows that the odd
    // ones before it do not stop a later selection from working.
    for (const int index : {-1, 1, INT_MIN, 0})
        tabs->selectByIndex(index);
    EXPECT_EQ(tabs->getSelectedTab(), second);
    // A number cast to the alignment goes through one layout; the test asks only that the frame
    // comes back.
    tabs->setAlignment(static_cast<GuiWidgetTabControl::Alignment>(7));
    frame({});
}

// A new alignment takes effect at the next frame's layout. A column makes
// every title as wide as the widest (40, 60 and 50 give 60) and stacks them
// 19 pixels apart beside pages 63 pixels narrower; a bottom row stands 3
// pixels below the pages.
TEST_F(ContainerWidgets, AnAlignmentPlacesTitlesAndPagesAtTheNextFrame)
{
    init_game_variables(); // the glyph widths
    using Alignment = GuiWidgetTabControl::Alignment;
    struct Row {
        const char* what;
        Alignment alignment;
        int pageX, pageY, pageWidth, pageHeight;
        int titleX; // for the columns; a row lines its titles up from 0
        int titleY;
    };
    const Row rows[] = {
        {"left", Alignment::Left, 63, -19, 237, 219, -63, 0},
        {"right", Alignment::Right, 0, -19, 237, 219, 240, 0},
        {"bottom", Alignment::Bottom, 0, -19, 300, 200, 0, 184},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* tabs = window_->create<GuiWidgetTabControl>("tabs");
        tabs->setSize(300, 200);
        std::vector<GuiWidgetTabItem*> pages = {tabs->createTab("one", "One"), tabs->createTab("two", "Two"),
                                                tabs->createTab("three", "Three")};
        // Taken while the titles still have the widths the control gave them, as the widths set by
        // hand below would hide them.
        std::vector<int> fitted;
        for (GuiWidgetTabItem* page : pages)
            fitted.push_back(page->getTitleButton()->getWidth());

        tabs->setAlignment(row.alignment);
        // setAlignment only notes the new value; titles and pages keep their places until a frame
        // lays them out.
        EXPECT_EQ(pages[2]->getTitleButton()->getY(), -19); // still the row along the top
        EXPECT_EQ(pages[0]->getX(), 0);
        const int widths[] = {40, 60, 50};
        // Set before the frame, so the layout finds them: a column takes the widest of the three,
        // while the bottom row throws them away and fits the texts again.
        for (std::size_t i = 0; i < pages.size(); ++i)
            pages[i]->getTitleButton()->setWidth(widths[i]);
        frame({});

        const bool column = row.alignment != Alignment::Bottom;
        // The expected x of the next title in a row: the sum of the fitted widths so far, plus 3
        // pixels for each.
        int along = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pages[i]->getX(), row.pageX);
            EXPECT_EQ(pages[i]->getY(), row.pageY);
            EXPECT_EQ(pages[i]->getWidth(), row.pageWidth);
            EXPECT_EQ(pages[i]->getHeight(), row.pageHeight);
            const GuiWidgetButton* title = pages[i]->getTitleButton();
            EXPECT_EQ(title->getWidth(), column ? 60 : fitted[i]);
            EXPECT_EQ(title->getHeight(), 16);
            EXPECT_EQ(title->getX(), column ? row.titleX : along);
            // In a column the titles stand at 0, 19 and 38; in a row they share one y.
            EXPECT_EQ(title->getY(), column ? row.titleY + static_cast<int>(i) * 19 : row.titleY);
            along += fitted[i] + 3;
        }
        // The next case creates a control with the same name, so this one has to go first.
        Gui::destroy(tabs);
    }
}

TEST_F(ContainerWidgets, TheSelectionStaysOnItsEntryAcrossRemovals)
{
    struct Row {
        const char* what;
        // Runs with item2 selected at index 2 of five entries, and must take entries out only
        // through the list it is given.
        std::function<void(GuiWidgetListBox*)> remove;
        std::string selected; // "" for none
    };
    const std::vector<Row> rows = {
        {"an entry before it", [](GuiWidgetListBox* list) { list->removeItem("item0"); }, "item2"},
        {"by index before it", [](GuiWidgetListBox* list) { list->removeItemAt(1); }, "item2"},
        {"an entry after it", [](GuiWidgetListBox* list) { list->removeItemAt(3); }, "item2"},
        {"the entry itself", [](GuiWidgetListBox* list) { list->removeItem("item2"); }, ""},
        {"kept with others", [](GuiWidgetListBox* list) { list->keepItems({"item4", "item2"}); }, "item2"},
        {"not kept", [](GuiWidgetListBox* list) { list->keepItems({"item4"}); }, ""},
        {"all gone", [](GuiWidgetListBox* list) { list->keepItems({}); }, ""},
        {"absent name", [](GuiWidgetListBox* list) { list->removeItem("nothing"); }, "item2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GuiWidgetListBox* list = makeList(5, 100);
        list->selectByName("item2");
        row.remove(list);
        // Compared by name, because the index may move: without item0 the same entry sits at index
        // 1. Once the entry itself is gone the result has to be null and not a pointer to the
        // removed label.
        GuiWidgetLabel* selected = list->getSelectedItem();
        EXPECT_EQ(selected != nullptr ? selected->getName() : "", row.selected);
        // Frees the name "lst" for the list of the next case.
        window_->getCollectable()->remove("lst");
    }
}

TEST_F(ContainerWidgets, ASelectCallbackMayEmptyItsOwnList)
{
    GuiWidgetListBox* list = makeList(5, 100);
    int calls = 0;
    list->setOnListBoxSelect([&calls](GuiWidgetListBox* box, GuiEvent&) {
        ++calls;
        // The entry being clicked is among those removed, so the click handling must not use it
        // after the callback returns.
        box->keepItems({});
        EXPECT_EQ(box->getItemCount(), 0u); // gone from the list at once
    });
    Gui::draw(0.016f);
    const int x = list->getX(true) + 10;
    // One line down, so the click lands on item1.
    const int y = list->getY(true) + 1 + 12 + 4;
    frame(events::press(x, y));
    frame(events::release(x, y));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list->getItemCount(), 0u);
    // Another frame and a draw run after the removal, so a leftover reference to a removed entry
    // would come up here.
    frame({});
    Gui::draw(0.016f);
    // The list must still take entries after it was emptied from inside its own callback.
    list->addItem("again", "Again");
    EXPECT_EQ(list->getItemCount(), 1u);
}

// --- Tree box ------------------------------------------------------------------------------

class GuiTreeBox : public ContainerWidgets {
protected:
    // Gives each tree test a collapsed root with two children. The nodes get the ids 1 to 3 and
    // the names tree_node1 to tree_node3 in the order they are added, which the tests below count
    // on.
    void SetUp() override
    {
        ContainerWidgets::SetUp();
        tree_ = window_->create<GuiWidgetTreeBox>("tree");
        tree_->setPosition(0, 0);
        tree_->setSize(150, 120);
        root_ = tree_->addNode("Root", "", "");
        root_->addNode("First", "", "");
        root_->addNode("Second", "", "");
        // Nodes become rows only in a frame that finds this flag set, so a test that changes the
        // nodes sets it and runs a frame before reading rows.
        tree_->setNeedsRebuild(true);
        frame({});
    }
    // "caption|value|left padding" of every row.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> result;
        for (unsigned i = 0; i < tree_->getItemCount(); ++i) {
            GuiWidgetLabel* row = tree_->getItemByIndex(i);
            // The row's text holds the marker and its value the node's caption, so a collapsed
            // root reads ">|Root|2". The markers are ">" for collapsed, "v" for expanded and "-"
            // for a leaf.
            result.push_back(row->getText() + "|" + row->getValue() + "|" + std::to_string(row->getPaddingLeft()));
        }
        return result;
    }
    void click(unsigned index)
    {
        GuiEvent event;
        // Calls the row's handler directly, without mouse events or hit testing. The index counts
        // the rows as they are now, so it has to be below the item count, and rows that a click
        // opens exist only after the next frame.
        GuiWidgetTreeBox::onNodeRowClick(tree_->getItemByIndex(index), event);
    }

    GuiWidgetTreeBox* tree_ = nullptr;
    // Belongs to the tree, and the tests leave it alone once the nodes are cleared.
    GuiWidgetTreeBox::Node* root_ = nullptr;
};

TEST_F(GuiTreeBox, AClickExpandsTheRootAndKeepsItsRowSelected)
{
    EXPECT_EQ(rows(), std::vector<std::string>{">|Root|2"});
    EXPECT_EQ(root_->getName(), "tree_node1");
    EXPECT_EQ(root_->getChildren()[1]->getName(), "tree_node3");
    int treeSelects = 0;
    int nodeSelects = 0;
    tree_->setOnTreeBoxSelect([&treeSelects](GuiWidgetTreeBox*, GuiEvent&) { ++treeSelects; });
    root_->setOnNodeSelect([&nodeSelects](GuiWidgetTreeBox::Node*, GuiEvent&) { ++nodeSelects; });
    click(0);
    frame({});
    // Each level moves a row 10 pixels further in, from 2 for the root to 12 for its children.
    EXPECT_EQ(rows(), (std::vector<std::string>{"v|Root|2", "-|First|12", "-|Second|12"}));
    EXPECT_EQ(tree_->getSelectedIndex(), 0);
    EXPECT_EQ(tree_->getSelectedNode(), root_);
    // The rows were made again in the frame, so the selected row has to be the new label and not
    // the one that was clicked.
    EXPECT_EQ(tree_->getSelectedRow(), tree_->getItemByIndex(0));
    // One click reaches both callbacks, the tree's and the node's, once each.
    EXPECT_EQ(treeSelects, 1);
    EXPECT_EQ(nodeSelects, 1);
    EXPECT_TRUE(sounds_.empty());

    // A leaf click selects without a rebuild; collapsing keeps the root's
    // highlight after the rows are made again.
    click(2);
    EXPECT_FALSE(tree_->isRebuildNeeded());
    EXPECT_EQ(tree_->getSelectedNode()->getText(), "Second");
    tree_->selectNode(root_);
    click(0);
    frame({});
    EXPECT_EQ(rows(), std::vector<std::string>{">|Root|2"});
    EXPECT_EQ(tree_->getSelectedIndex(), 0);

    tree_->clearNodes();
    // Clearing starts the numbering over, so a generated name can come back for a different node.
    EXPECT_EQ(tree_->addNode("Again", "", "")->getName(), "tree_node1");
}

TEST_F(GuiTreeBox, DebugTextListsTheVisibleNodes)
{
    EXPECT_EQ(window_->create<GuiWidgetTreeBox>("bare")->getDebugText(), "{treeBox:bare}");
    // Expands the root first, as its children are listed only then.
    click(0);
    frame({});
    const std::string rule(51, '-');
    EXPECT_EQ(tree_->getDebugText(),
              "------- BEGIN TreeBox \"tree\" " + std::string(51, '-') + "\n"
                  "+ #0 -> #1: indent=0; name=\"tree_node1\"; label=\"Root\" visible=true childs=2\n"
                  "  - #1 -> #2: indent=1; name=\"tree_node2\"; label=\"First\" visible=false childs=0\n"
                  "  - #1 -> #3: indent=1; name=\"tree_node3\"; label=\"Second\" visible=false childs=0\n"
                  "------- ENDED TreeBox \"tree\" " + rule);
}

TEST_F(GuiTreeBox, ASelectCallbackThatClearsTheTreeLeavesNothingDangling)
{
    // The tree's callback runs before the node's. When it clears the nodes, the clicked node is
    // gone, so its own callback must be skipped; the one set below fails the test if it runs.
    tree_->setOnTreeBoxSelect([](GuiWidgetTreeBox* tree, GuiEvent&) {
        tree->clearNodes();
        tree->setNeedsRebuild(true);
    });
    root_->setOnNodeSelect([](GuiWidgetTreeBox::Node*, GuiEvent&) { ADD_FAILURE() << "node gone"; });
    click(0);
    frame({});
    EXPECT_EQ(tree_->getItemCount(), 0u);
    EXPECT_EQ(tree_->getSelectedNode(), nullptr);
}

TEST_F(GuiTreeBox, SelectingADeepNodeExpandsItsAncestors)
{
    GuiWidgetTreeBox::Node* deep = root_->getChildren()[0]->addNode("Deep", "deep", "");
    // Selecting by id opens Root and First on the way down to Deep, so the rows are Root, First,
    // Deep and Second.
    tree_->selectById(deep->getId());
    tree_->setNeedsRebuild(true);
    frame({});
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(tree_->getSelectedRow()->getName(), "deep");
    EXPECT_TRUE(deep->isSelected());

    // Lookups without the recursive flag compare the whole level.
    tree_->addNode("Other", "other", "");
    EXPECT_EQ(tree_->findNodeByName("other", false)->getText(), "Other");
    // Deep sits two levels below the top, so a search of the top level alone does not find it.
    EXPECT_EQ(tree_->findNodeByName("deep", false), nullptr);
    EXPECT_EQ(tree_->findNodeById(-1, true), nullptr);
    // Walking with an empty function is refused with false instead of calling it.
    EXPECT_FALSE(tree_->forEachNode(true, {}));
    int visited = 0;
    // The visitor returns true to go on. The five nodes are Root, First, Deep, Second and Other.
    EXPECT_TRUE(tree_->forEachNode(true, [&visited](GuiWidgetTreeBox::Node*) { return ++visited > 0; }));
    EXPECT_EQ(visited, 5);

    // Removing the selected node's ancestor takes it from its own parent
    // and clears the selection.
    EXPECT_TRUE(tree_->removeNodeByName("tree_node2"));
    EXPECT_EQ(root_->getChildren().size(), 1u);
    EXPECT_EQ(tree_->getSelectedId(), -1);
    // An id that no node has gives false and changes nothing.
    EXPECT_FALSE(tree_->removeNodeById(999));
    EXPECT_TRUE(root_->removeChildById(3));
    tree_->selectById(-1);
    tree_->setNeedsRebuild(true);
    frame({});
    // Id 3 was Second, so only Root and Other are left.
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(GuiTreeBox, OddTreesSurvive)
{
    // Two nodes with one name: the second row is refused.
    tree_->addNode("Twin", "twin", "");
    // Rows are list entries named after their nodes, and a list takes a name only once.
    tree_->addNode("Twin too", "twin", "");
    // A chain 1000 deep.
    GuiWidgetTreeBox::Node* chain = tree_->addNode("Chain", "", "");
    for (int i = 0; i < 1000; ++i)
        chain = chain->addNode("link", "", "");
    // Selecting the last link opens all of its ancestors, so every link gets a row in the frame
    // that follows.
    tree_->selectNode(chain);
    tree_->setNeedsRebuild(true);
    frame({});
    EXPECT_EQ(tree_->getSelectedRow()->getName(), chain->getName());
    // Takes the whole chain down while its deepest node is still selected.
    tree_->clearNodes();
    tree_->setNeedsRebuild(true);
    frame({});
    EXPECT_EQ(tree_->getItemCount(), 0u);
}

TEST_F(GuiTreeBox, AScrollBarAttachesToATreeLikeToAList)
{
    auto* tree = window_->create<GuiWidgetTreeBox>("tre");
    // Placed below the fixture's own tree, which ends at y = 120.
    tree->setPosition(0, 150);
    tree->setSize(150, 120);
    for (int i = 0; i < 20; ++i)
        tree->addNode("Row " + std::to_string(i), "", "");
    tree->setNeedsRebuild(true);
    frame({});
    auto* bar = window_->create<GuiWidgetScrollBar>("sb");
    bar->attach(tree);
    EXPECT_EQ(bar->getDebugText(), "{scrollBar:sb@treeBox:tre}");
    GuiEvent click;
    bar->getButtonLast()->callOnButtonClick(click);
    // Twenty rows with ten visible, so the last page starts at 10, as for a list of that height.
    EXPECT_EQ(tree->getCollectable()->getFirstVisible(), 10u);
    window_->getCollectable()->remove("tre");
    // The bar forgets a target that is removed from the window, so it is not left pointing at a
    // widget that is gone.
    EXPECT_EQ(bar->getTarget(), nullptr);
}

} // namespace

namespace {

// What a list shows of its entries: name, text, width, and the scroll state.
std::string listState(GuiWidgetListBox* list)
{
    std::string state;
    for (unsigned index = 0; index < list->getItemCount(); ++index) {
        GuiWidgetLabel* item = list->getItemByIndex(index);
        // Written as name=text/width and a space, for example "a=First/94 ", so one string
        // comparison covers the content, the order and the layout.
        state += item->getName() + "=" + item->getText() + "/" + std::to_string(item->getWidth()) + " ";
    }
    GuiFeatureCollectable* children = list->getCollectable();
    return state + "first=" + std::to_string(children->getFirstVisible()) +
           " visible=" + std::to_string(children->getVisibleCount()) +
           " selected=" + std::to_string(list->getSelectedIndex());
}

} // namespace

TEST_F(ContainerWidgets, ABatchOfEntriesEndsAsTheSameEntriesAddedOneByOne)
{
    // Covers the two kinds of clash: "kept" is in the list beforehand, and "a" comes twice within
    // the batch.
    const std::vector<GuiWidgetListBox::Item> batch = {
        {"a", "First"}, {"b", "Second"}, {"kept", "Again"}, {"a", "Repeated"}, {"c", "Third"}};
    GuiWidgetListBox* single = makeList(0, 100);
    single->addItem("kept", "Kept");
    single->selectByIndex(0);
    single->scrollTo(0);
    for (const GuiWidgetListBox::Item& item : batch)
        single->addItem(item.name, item.caption);
    const std::string expected = listState(single);
    // Takes the first list out before the second is made, since both have the same name; its state
    // is already saved as text.
    window_->getCollectable()->removeWidget(single);

    GuiWidgetListBox* batched = makeList(0, 100);
    batched->addItem("kept", "Kept");
    batched->selectByIndex(0);
    const std::vector<GuiWidgetLabel*> items = batched->addItems(batch);
    EXPECT_EQ(listState(batched), expected);
    // Spelled out as well, since the comparison above would also hold if both ways went wrong
    // alike. The first caption wins, so "kept" stays Kept and "a" stays First, and the clashing
    // items add no entry.
    EXPECT_EQ(expected, "kept=Kept/94 a=First/94 b=Second/94 c=Third/94 first=0 visible=8 selected=0");

    // Each entry of the batch is the one its name finds, repeated names included.
    ASSERT_EQ(items.size(), batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
        EXPECT_EQ(items[i], batched->getItemByName(batch[i].name)) << batch[i].name;

    // A click on a batched entry selects it as on any other: "c" sits three
    // lines down.
    Gui::draw(0.016f);
    const int x = batched->getX(true) + 10;
    const int y = batched->getY(true) + 1 + 3 * 12 + 4;
    frame(events::press(x, y));
    frame(events::release(x, y));
    // The fifth item of the batch is "c". It is the fourth entry in the list, as the two clashing
    // items added none and "kept" stands in front.
    EXPECT_EQ(batched->getSelectedItem(), items[4]);
}
