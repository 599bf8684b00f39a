// Item views on the newer interface: a gimmick item starting its mini-game
// window or the error dialog, and an item's picture on a widget.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/world/item_view.h"
#include "client/world/starnet.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Items are used and drawn here on the newer interface without any mouse input. A gimmick record
// goes through useGimmick() or useItem(), and the result is read back from the GUI itself: a game
// window among the children of the windows layer, or the text of the shared dialog. Pictures are
// checked through the widget's new size and the tooltip applyImage leaves on it. The root and the
// dialog must be set up before an item is used.
class ItemViewGui : public guitest::GuiFixture {
protected:
    // Runs once before the first test of the suite, so the game variables are shared by its tests.
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        GuiFixture::SetUp();
        // Built after the root exists, since the error of an unknown gimmick is shown in it.
        Gui::Dialog->build();
    }

    // The mini-game windows under the windows layer.
    static std::vector<GuiWindowGameTetris*> games()
    {
        // Looks at direct children only and skips other window types. The order of the children is
        // kept, so back() is the game opened last.
        std::vector<GuiWindowGameTetris*> found;
        for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
            if (auto* game = dynamic_cast<GuiWindowGameTetris*>(child))
                found.push_back(game);
        return found;
    }

    // num1 picks the gimmick, num2 is the start level and num3 the randomizer. detail 0 marks the
    // details as known.
    static ItemStructure gimmick(std::int32_t kind, std::int32_t level, std::int32_t randomizer)
    {
        ItemStructure record;
        record.id = 41;
        record.type = 41;
        record.detail = 0;
        record.num1 = kind;
        record.num2 = level;
        record.num3 = randomizer;
        return record;
    }
};

TEST_F(ItemViewGui, FallingBlockGimmickOpensItsGame)
{
    // The item is a temporary that ends with this statement, while the window it opened stays.
    Item(gimmick(1, 5, 9)).useGimmick();
    const std::vector<GuiWindowGameTetris*> shown = games();
    ASSERT_EQ(shown.size(), 1u);
    GuiWindowGameTetris* game = shown.front();
    const std::string name = game->getName();
    // The prefix has 11 characters and 16 generated ones follow. The length is checked first, so
    // the prefix and character tests below work on a full name.
    ASSERT_EQ(name.size(), 11u + 16u) << name;
    EXPECT_EQ(name.substr(0, 11), "gameTetris_");
    EXPECT_EQ(name.find_first_not_of("abcdefghijklm0123456789nopqrstuvwxyz", 11), std::string::npos) << name;
    EXPECT_EQ(game->getStartLevel(), 5);
    EXPECT_EQ(game->getLevelLabel()->getText(), "5");
    // The record asks for randomizer 9, but the window ends up with 1 and labels it accordingly.
    EXPECT_EQ(game->getRandomizer(), 1);
    EXPECT_EQ(game->getRandomizerLabel()->getText(), "GameBoy");
    EXPECT_TRUE(game->getDestroyOnClose());
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(guitest::shownDialog(), "");

    // A negative start level starts at 0; randomizer 0 plays as 6.
    useItem(new Item(gimmick(1, -3, 0)));
    // The first game is still open, so a second use adds a window and does not replace the first.
    ASSERT_EQ(games().size(), 2u);
    EXPECT_EQ(games().back()->getStartLevel(), 0);
    EXPECT_EQ(games().back()->getRandomizer(), 6);
}

TEST_F(ItemViewGui, UnknownGimmickShowsTheError)
{
    // Kind 2 is not a known gimmick: no window opens, and the dialog appears without an owner.
    Item(gimmick(2, 5, 1)).useGimmick();
    EXPECT_TRUE(games().empty());
    EXPECT_EQ(guitest::shownDialog(), "Nice gimmick you have, but it is unknown to the game client! | Error | no owner");
}

// Two reasons to do nothing: a detail of 32 means the details are still missing, and type 13 is no
// gimmick although its numbers would fit one. A null item must simply be ignored.
TEST_F(ItemViewGui, UsingAnItemNeedsItsDetails)
{
    ItemStructure unknown = gimmick(1, 5, 1);
    unknown.detail = 32;
    useItem(new Item(unknown));
    ItemStructure other = gimmick(1, 5, 1);
    other.type = 13;
    useItem(new Item(other));
    EXPECT_TRUE(games().empty());
    useItem(nullptr);
}

TEST_F(ItemViewGui, PictureSizesAndTooltips)
{
    struct Row {
        std::int32_t type, num2, num3, imageNum, imageColor;
        int size;
        const char* tooltip;
    };
    // For type 14, num2 picks the strip and num3 the frame; the larger num3 values go to the 128
    // pixel strips, counted from 129, so 130 gives frame 1 and 129 gives frame 0. Types 20 and 13
    // use image_num and image_color on the 32 pixel object strip.
    const Row rows[] = {
        {5, 0, 7, 0, 0, 64, "graphic_drive:7"},
        {14, 0, 3, 0, 0, 64, "graphic_hulls:0:3"},
        {14, 0, 130, 0, 0, 128, "graphic_big:0:1"},
        {14, 2, 5, 0, 0, 64, "graphic_crawl:2:5"},
        {14, 2, 129, 0, 0, 128, "graphic_bigcrawl:2:0"},
        {20, 0, 0, 12, 4, 32, "graphic_object:12:4"},
        {13, 0, 0, 255, 255, 32, "graphic_object:255:255"},
    };
    for (const Row& row : rows) {
        // The root frees the pictures when it shuts down.
        GuiWidget* widget = Gui::create<GuiWidgetImage>(row.tooltip, Gui::layer(0));
        // A size that no row expects, so a picture that was not applied shows up as 10.
        widget->setSize(10, 10);
        ItemStructure record;
        record.id = 1;
        record.type = row.type;
        record.num2 = row.num2;
        record.num3 = row.num3;
        record.image_num = row.imageNum;
        record.image_color = row.imageColor;
        Item(record).applyImage(widget, true, sf::Color::Red);
        EXPECT_EQ(widget->getWidth(), row.size) << row.tooltip;
        EXPECT_EQ(widget->getHeight(), row.size) << row.tooltip;
        EXPECT_EQ(widget->getTooltip()->getText(), row.tooltip);
    }

    // A hull of another motion leaves the widget as it was.
    GuiWidget* widget = Gui::create<GuiWidgetImage>("walker", Gui::layer(0));
    widget->setSize(10, 10);
    ItemStructure walker;
    walker.id = 1;
    walker.type = 14;
    // The rows above cover motions 0 and 2; 1 has no strip, so neither size nor tooltip may
    // change.
    walker.num2 = 1;
    walker.num3 = 5;
    Item(walker).applyImage(widget, false, sf::Color::Red);
    EXPECT_EQ(widget->getWidth(), 10);
    EXPECT_EQ(widget->getTooltip()->getText(), "");
}

} // namespace
