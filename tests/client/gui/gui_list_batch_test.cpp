// A list filled by a batch draws exactly what the same list filled one
// entry at a time draws: the entries, their values and colours, the
// selection bar and the scroll markers.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/window/gui_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using Items = std::vector<GuiWidgetListBox::Item>;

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
        list->selectByIndex(1);
        fill(list);
        sink_.calls.clear();
        Gui::draw(0.016f);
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
            entry->setValue("value " + std::to_string(index));
            GuiFeatureColorizable* colours = entry->getColorizable();
            colours->setForegroundUseTheme(false);
            colours->setForeground(sf::Color(static_cast<sf::Uint8>(40 * index), 120, 245));
        }
    }

    static std::vector<GuiWidgetLabel*> oneByOne(GuiWidgetListBox* list, const Items& items)
    {
        for (const GuiWidgetListBox::Item& item : items)
            list->addItem(item.name, item.caption);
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
            list->keepItems({});
            dress(oneByOne(list, row.items));
            list->selectByIndex(2);
        });
        EXPECT_EQ(drawn([&](GuiWidgetListBox* list) {
                      dress(list->setItems(row.items));
                      list->selectByIndex(2);
                  }),
                  replaced);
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
    const std::vector<GuiWidgetLabel*> entries = list->setItems({{"y", "New"}, {"z", "Z"}, {"y", "Twice"}});
    EXPECT_EQ(guitest::childNames(list), "y z");
    EXPECT_EQ(list->getSelectedIndex(), -1);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], list->getItemByName("y"));
    EXPECT_EQ(entries[2], entries[0]);
    EXPECT_EQ(entries[0]->getText(), "New");
    EXPECT_EQ(list->getCollectable()->getFirstVisible(), 0u);
}

} // namespace
