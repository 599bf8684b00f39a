// The quest talk: keywords become buttons, the brackets go, the buttons are
// laid out under the text, and the buttons answer or close.

#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/net/network.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowQuest;

// Fixture that builds a root container, a window manager below it and a quest window, and files
// the window under the id "quest". TearDown deletes only the registry, so the fixture never
// deletes root, manager or quest itself.
class QuestWindowTest : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Packages left over from an earlier test would be counted in this one, so the queue is
        // drained here and again in TearDown.
        take_outgoing_packages_for_testing();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        quest = new GuiWindowQuest(manager, root);
        widgetRegistry->add(quest, "quest");
    }
    void TearDown() override
    {
        delete widgetRegistry;
        // The registry pointer is global; without the reset later code would find a deleted object
        // behind it.
        widgetRegistry = nullptr;
        take_outgoing_packages_for_testing();
        WidgetTest::TearDown();
    }
    std::vector<std::string> captions() const
    {
        std::vector<std::string> found;
        for (const CVClient::GuiWidgetButton* button : quest->buttons)
            found.push_back(button->caption);
        return found;
    }

    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    GuiWindowQuest* quest = nullptr;
};

TEST_F(QuestWindowTest, KeywordsBecomeButtonsAndTheBracketsGo)
{
    // The hyphen keeps "trade-in" from being a keyword, yet its brackets still go from the shown
    // text. Captions get a capital first letter, and the Bye button comes last with value -1,
    // while keyword buttons count from 0.
    quest->setTalk("Say [hello] or [trade-in] [Work]");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Hello", "Work", "Bye"}));
    EXPECT_EQ(quest->buttons[0]->value, 0);
    EXPECT_EQ(quest->buttons[1]->value, 1);
    EXPECT_EQ(quest->buttons[2]->value, -1);
    EXPECT_EQ(quest->byeButton, quest->buttons[2]);
    EXPECT_EQ(quest->shownText(), "Say hello or trade-in Work");
    EXPECT_EQ(quest->buttons[0]->y, 130);
    // Spaced 2 apart, centred as a row.
    EXPECT_EQ(quest->buttons[1]->x, quest->buttons[0]->x + quest->buttons[0]->w + 2);

    // The answer carries the capitalised caption "Hello", not the keyword as the text spells it.
    CVClient::quest_button_clicked(0);
    const std::vector<Package> sent = take_outgoing_packages_for_testing();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0x7C, 0x05, 'H', 'e', 'l', 'l', 'o'}));

    const auto shown = [this] {
        return std::find(manager->drawOrder.begin(), manager->drawOrder.end(), quest) != manager->drawOrder.end();
    };
    quest->open();
    EXPECT_TRUE(shown());
    CVClient::quest_button_clicked(-1);
    // The click on Bye does not take the window out of drawOrder within this test's view until the
    // manager has updated, so one update with an idle mouse runs before the check.
    CVClient::GuiMouseState still;
    manager->update(0.0f, &still, 0, 0);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
}

TEST_F(QuestWindowTest, LayoutsCentreAndWiden)
{
    // Brackets without a word between them give no keyword. All six are dropped, and the two
    // spaces around them remain at the end of the shown text.
    quest->setTalk("Nothing to say. ]]][[ [");
    ASSERT_EQ(captions(), std::vector<std::string>{"Bye"});
    EXPECT_EQ(quest->buttons[0]->x, (350 - quest->buttons[0]->w) / 2);
    EXPECT_EQ(quest->shownText(), "Nothing to say.  ");
    EXPECT_EQ(quest->w, 350);

    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "[word" + std::to_string(i) + "] ";
    // Twenty keywords plus Bye make 21 buttons, too wide for 350. The window then grows to the
    // buttons' sum plus 16, with half of that 16 left of the first button.
    quest->setTalk(many);
    ASSERT_EQ(quest->buttons.size(), 21u);
    int sum = 0;
    for (const CVClient::GuiWidgetButton* button : quest->buttons)
        sum += button->w;
    EXPECT_GT(quest->w, 350);
    EXPECT_EQ(quest->w, sum + 16);
    EXPECT_EQ(quest->buttons[0]->x, 8);
    EXPECT_EQ(quest->buttons[1]->x, 8 + quest->buttons[0]->w); // spacing 16 / 21 = 0
    EXPECT_EQ(quest->wrapWidth, quest->w - 20);

    struct Case {
        std::vector<int> widths;
        int width, firstX, spacing;
    };
    // One 40 wide button starts at (350 - 40) / 2 = 155. Two of 200 need 400 + 16 = 416 and share
    // the 16 as 16 / 2 = 8 between them. No buttons at all give the middle, 175, without a
    // division by zero.
    for (const Case& c : {Case{{40}, 350, 155, 2}, Case{{200, 200}, 416, 8, 8}, Case{{}, 350, 175, 2}}) {
        const CVClient::QuestLayout layout = CVClient::questLayout(c.widths, 350);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.firstX, c.firstX);
        EXPECT_EQ(layout.spacing, c.spacing);
    }
}

TEST_F(QuestWindowTest, PortraitsOutsideOneToTwentyShowPicture20)
{
    for (const int n : {0, 21, -4})
        quest->setPortrait(n);
    EXPECT_EQ(quest->portraitIndex, 20);
    // Portrait numbers count from 1 and the index from 0, so 7 is kept as 6. Index 20 therefore
    // lies past those of the numbers 1 to 20.
    quest->setPortrait(7);
    EXPECT_EQ(quest->portraitIndex, 6);
    EXPECT_EQ(quest->portrait->x, 111);
    EXPECT_EQ(quest->portrait->y, -128);
}

TEST_F(QuestWindowTest, LongAndOddTextsKeepWorking)
{
    quest->setTalk(std::string(10000, 'a') + "[" + std::string(300, 'b') + "]");
    ASSERT_EQ(quest->buttons.size(), 2u);
    quest->setTalk("");
    EXPECT_EQ(captions(), std::vector<std::string>{"Bye"});
    // An empty talk leaves no keywords, and an index past the end gives an empty string.
    EXPECT_EQ(quest->getKeyword(5), "");
}

// The keywords of a talk text, as the window finds them whatever the
// text's length: a word of 100,000 letters is found like a short one.
TEST(QuestKeywords, BracketedWordsInTextOrderWhateverTheirLength)
{
    const std::string longWord(100000, 'k');
    // A second opening bracket starts the word afresh, so "[[ab]" gives "ab". Empty brackets, a
    // missing closing bracket, a space or a byte outside ASCII give no keyword, while digits are
    // accepted.
    const std::pair<std::string, std::vector<std::string>> rows[] = {
        {"Say [hello] or [trade-in] [Work]", {"hello", "Work"}},
        {"[[ab]", {"ab"}},
        {"[a][b]]", {"a", "b"}},
        {"[]x[1]", {"1"}},
        {"[ab", {}},
        {"ab] [", {}},
        {"[a b]", {}},
        {"[\xc3\xa9]", {}},
        {"[" + longWord + "] then [x2]", {longWord, "x2"}},
        {"[" + longWord, {}},
    };
    // The message is cut to 40 characters so that a failing long row does not print 100,000
    // letters.
    for (const auto& [text, keywords] : rows)
        EXPECT_EQ(CVClient::questKeywords(text), keywords) << text.substr(0, 40);
}

} // namespace
