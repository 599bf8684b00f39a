// What a list draws: at most a page of entries from the first visible one,
// the selection bar under the selected entry and the scroll markers in its
// paddings; and a list filled by a batch draws exactly what the same list
// filled one entry at a time draws: the entries, their values and colours,
// the selection bar and the scroll markers.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/window/gui_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using Items = std::vector<GuiWidgetListBox::Item>;

// Draws lists through a fixture that records draw calls as strings in sink_, then compares those
// strings. The batch test runs each case through drawn twice, once filled by oneByOne and once by
// a batch call, and dresses the entries the same way both times, so a difference between the two
// recordings comes from the filling. The remaining tests check the list's state after a
// replacement and the exact coordinates of the texts, bar and markers. As sink_ collects calls
// until it is cleared, the clearing has to come right before the Gui::draw that is measured.
class ListBatch : public guitest::GuiDrawingFixture {
protected:
    // What a list in a fresh window draws once fill has run on it; the
    // window goes again afterwards.
    std::vector<std::string> drawn(const std::function<void(GuiWidgetListBox*)>& fill)
    {
        GuiWindow* window = makeWindow("holder", 10, 10, 300, 200);
        auto* list = window->create<GuiWidgetListBox>("lst");
        list->setPosition(4, 4);
        list->setSize(120, 64);
        list->addItem("old1", "Old one");
        list->addItem("old2", "Old two");
        // Selects "old2" before the fill runs, so a fill that only adds entries is drawn with a
        // selection bar that must stay where it was.
        list->selectByIndex(1);
        fill(list);
        // Drops whatever was recorded before this point, so the result holds this one draw alone.
        sink_.calls.clear();
        Gui::draw(0.016f);
        // Copied before the window is destroyed, so the result does not depend on what sink_
        // records later.
        std::vector<std::string> calls = sink_.calls;
        Gui::destroy(window);
        return calls;
    }

    // Each entry a value and a colour of its own, as the action lists give them.
    static void dress(const std::vector<GuiWidgetLabel*>& entries)
    {
        for (std::size_t index = 0; index < entries.size(); ++index) {
            GuiWidgetLabel* entry = entries[index];
            if (entry == nullptr)
                continue;
            entry->setTextMinWidth(40);
            // The value follows the position in the returned vector, not in the list. A repeated
            // name appears there twice with the same pointer, so the later index wins: in the
            // repeated case "a" stands at 0 and 3 and ends with "value 3".
            entry->setValue("value " + std::to_string(index));
            GuiFeatureColorizable* colours = entry->getColorizable();
            colours->setForegroundUseTheme(false);
            // The cast wraps from index 7 on, 40 * 7 = 280 giving 24 and 40 * 8 = 320 giving 64.
            // The nine entries of the longest case still get nine different colours, so entries
            // drawn in the wrong order would show.
            colours->setForeground(sf::Color(static_cast<sf::Uint8>(40 * index), 120, 245));
        }
    }

    static std::vector<GuiWidgetLabel*> oneByOne(GuiWidgetListBox* list, const Items& items)
    {
        for (const GuiWidgetListBox::Item& item : items)
            list->addItem(item.name, item.caption);
        // Looked up by name only after all adding is done, one pointer for each item including
        // repeated ones. That is the shape addItems and setItems return, so dress gives the same
        // values on both paths.
        std::vector<GuiWidgetLabel*> entries;
        for (const GuiWidgetListBox::Item& item : items)
            entries.push_back(list->getItemByName(item.name));
        return entries;
    }
};

TEST_F(ListBatch, ABatchDrawsAsTheSameEntriesAddedOneByOne)
{
    const struct {
        const char* name;
        // Fed to both ways of filling. The repeated case has "a" twice and also "old2", which is
        // already in the list when entries are added but not when they replace the old ones.
        Items items;
    } cases[] = {
        {"none", {}},
        {"few", {{"a", "Act: "}, {"b", "Man: "}, {"c", "Psi: "}}},
        {"repeated names and an old one",
         {{"a", "First"}, {"old2", "Again"}, {"b", "Second"}, {"a", "Repeated"}, {"c", "Third"}}},
        {"more than fit",
         {{"e0", "Act: "}, {"e1", "Act: "}, {"e2", "Man: "}, {"e3", "Man: "}, {"e4", "Psi: "},
          {"e5", "Psi: "}, {"e6", "(empty)"}, {"e7", "Act: "}, {"e8", "Man: "}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Added to the old entries.
        const std::vector<std::string> added = drawn([&](GuiWidgetListBox* list) {
            dress(oneByOne(list, row.items));
            list->scrollTo(1);
        });
        EXPECT_EQ(drawn([&](GuiWidgetListBox* list) {
                      dress(list->addItems(row.items));
                      list->scrollTo(1);
                  }),
                  added);
        // In place of the old entries.
        const std::vector<std::string> replaced = drawn([&](GuiWidgetListBox* list) {
            // Emptying the list first is the one-by-one counterpart of setItems, so "old2" then
            // comes in as a new entry with the caption "Again".
            list->keepItems({});
            dress(oneByOne(list, row.items));
            // In the repeated case the entries are a, old2, b, c, so index 2 is "b". In the empty
            // case no such index exists and the selection stays as it is.
            list->selectByIndex(2);
        });
        EXPECT_EQ(drawn([&](GuiWidgetListBox* list) {
                      dress(list->setItems(row.items));
                      list->selectByIndex(2);
                  }),
                  replaced);
        // Two recordings without a single call would also be equal, so this makes sure that
        // something was drawn.
        EXPECT_FALSE(replaced.empty());
    }
}

TEST_F(ListBatch, ReplacedEntriesLeaveTheListAndTheSelection)
{
    GuiWindow* window = makeWindow("holder", 10, 10, 300, 200);
    auto* list = window->create<GuiWidgetListBox>("lst");
    list->setSize(120, 64);
    list->addItems({{"x", "X"}, {"y", "Y"}});
    list->selectByName("y");
    // The old "y" is selected when a new "y" replaces it. The selection belongs to the entry and
    // not to its name, so it ends at -1.
    const std::vector<GuiWidgetLabel*> entries = list->setItems({{"y", "New"}, {"z", "Z"}, {"y", "Twice"}});
    EXPECT_EQ(guitest::childNames(list), "y z");
    EXPECT_EQ(list->getSelectedIndex(), -1);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], list->getItemByName("y"));
    // The result has one pointer for each item passed in, so the repeated "y" gives the first
    // one's entry again, and its caption "Twice" is dropped in favour of "New".
    EXPECT_EQ(entries[2], entries[0]);
    EXPECT_EQ(entries[0]->getText(), "New");
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 0u);
}

// Adds nothing to the fixture; it only gives the drawing test a suite of its own.
class ListDrawing : public guitest::GuiDrawingFixture {};

// 20 entries, 8 lines of 12 pixels, scrolled to entry 6 of at most 12: the
// markers are (6 * 100 / 12) * (100 - 2) / 100 = 49 pixels long.
TEST_F(ListDrawing, APageOfEntriesTheSelectionBarAndTheMarkersInThePaddings)
{
    struct Row {
        const char* what;
        // The rows show its meaning: 0 draws no marker, 1 the right one and 2 both, the left one
        // only where the padding leaves room (3 pixels do, 2 do not).
        std::int32_t indicator;
        std::int32_t paddingLeft;
        bool right;
        bool left;
    };
    const Row rows[] = {
        {"right marker by default", 1, 3, true, false},
        {"both markers", 2, 3, true, true},
        {"no left marker in a narrow padding", 2, 2, true, false},
        {"no markers", 0, 3, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GuiWindow* window = makeWindow("holder", 10, 10, 300, 200);
        auto* list = window->create<GuiWidgetListBox>("lst");
        list->setPosition(4, 4);
        list->setSize(100, 100);
        for (int i = 0; i < 20; ++i)
            list->addItem("item" + std::to_string(i), "Item " + std::to_string(i));
        list->setScrollIndicator(row.indicator);
        list->setPaddingLeft(row.paddingLeft);
        list->selectByIndex(7);
        // Scrolling comes after selecting, because a selection can move the first visible entry as
        // well.
        list->scrollTo(6);
        sink_.calls.clear();
        Gui::draw(0.016f);

        const int x = list->getX(true);
        const int y = list->getY(true);
        std::vector<std::string> entries;
        for (const std::string& text : sink_.of("text")) {
            const std::size_t open = text.find("\"Item ");
            // Takes the text between the quotes, so a call containing "Item 6" in quotes yields
            // Item 6; texts without such a caption are skipped.
            if (open != std::string::npos)
                entries.push_back(text.substr(open + 1, text.find('"', open + 1) - open - 1));
        }
        std::vector<std::string> page;
        // 100 pixels hold eight whole lines of 12, so from entry 6 the page ends with entry 13.
        for (int i = 6; i < 14; ++i)
            page.push_back("Item " + std::to_string(i));
        EXPECT_EQ(entries, page);

        // Entry 7 is the second line of a page starting at 6, hence one line of 12 below the
        // first, which starts 1 pixel under the list's top edge.
        const std::string bar = std::to_string(x) + " " + std::to_string(y + 1 + 12) + " 100 12 "
                                + guitest::colourText(list->getColorizable()->getSelected());
        const std::vector<std::string> rects = sink_.of("rect");
        // Counting for exactly one also catches a bar that is drawn twice.
        EXPECT_EQ(std::count(rects.begin(), rects.end(), bar), 1) << ::testing::PrintToString(rects);

        const std::string colour = guitest::colourText(list->getColorizable()->getCurrent(true, true, false));
        // Builds the text of a vertical line at pixel column at, running from 2 to 51 pixels below
        // the list's top; the .5 puts both ends on pixel centres.
        const auto marker = [&](int at) {
            const std::string column = std::to_string(at) + ".5 ";
            return column + std::to_string(y + 2) + ".5 " + column + std::to_string(y + 2 + 49) + ".5 " + colour;
        };
        const std::vector<std::string> lines = sink_.of("line");
        // The right marker stands 2 pixels inside the right edge of the 100 pixel wide list, the
        // left one 1 pixel inside the left edge.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), marker(x + 100 - 2)), row.right ? 1 : 0)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), marker(x + 1)), row.left ? 1 : 0);
        Gui::destroy(window);
    }
}

} // namespace
