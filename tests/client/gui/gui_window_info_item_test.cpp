// The item information windows and the quick reference window without a
// display: an arrived item opens a window of its own in place of the one before,
// its Editor button hands the item to the editor command or complains, and
// the quick reference takes its picture's size and answers Ctrl+Shift+Home.

#include "gui_test_support.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/world/item_view.h"
#include "client/legacyui/item_editor.h"
#include "client/net/network.h"
#include "client/world/starnet_items.h"
#include "support/chat_recorder.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Common ground for the item window tests: a headless host, one item record with id 42 named
// "Ore", and a queue of outgoing packages emptied on both sides of a test. Each test makes its
// windows itself, so one can choose an opened, a hand-built or an unbuilt window.
class GuiWindowInfoItemTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        ore_.id = 42;
        ore_.name = "Ore";
        // Taking the packages throws them away. A package left over from earlier would break the
        // later check that the Editor button sent the server nothing.
        take_outgoing_packages_for_testing();
    }
    void TearDown() override
    {
        take_outgoing_packages_for_testing();
        GuiFixture::TearDown();
    }

    // Calls the button's stored callback directly with a blank event, so the result doesn't depend
    // on mouse position or on which window is active.
    static void click(GuiWidgetButton* button)
    {
        GuiEvent event;
        button->getOnButtonClick()(button, event);
    }

    ItemStructure ore_;
};

TEST_F(GuiWindowInfoItemTest, AnArrivedItemOpensItsOwnWindow)
{
    GuiWindowInfoItem* window = openItemInformationWindow(&ore_);
    ASSERT_NE(window, nullptr);
    // Searching backwards from position 0 can match at index 0 and nowhere else, which makes this
    // a "starts with" test. The rest of the name is left open because each opened window has a
    // name of its own.
    EXPECT_EQ(window->getName().rfind("infoitem", 0), 0u) << window->getName();
    EXPECT_EQ(window->getTitle(), "Ore");
    EXPECT_EQ(window->getWidth(), 400);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->getBlocksGameInput());
    auto* close = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(window, "btnClose"));
    auto* editor = window->getEditorButton();
    ASSERT_NE(close, nullptr);
    ASSERT_NE(editor, nullptr);
    // Close is centred in the width left inside the padding, rounded down: an inner width of 390
    // would put it at (390 - 75) / 2 = 157. Editor hangs 3 pixels to its right and doesn't shift
    // the centring.
    const int inner = window->getWidth() - window->getPaddingHorizontal();
    EXPECT_EQ(close->getX(), (inner - 75) / 2);
    EXPECT_EQ(close->getY(), window->getPanel()->getBottom() + 1);
    EXPECT_EQ(editor->getX(), close->getRight() + 3);
    EXPECT_EQ(editor->getY(), close->getY());
    EXPECT_EQ(window->getPanel()->getWidth(), 400);
    ASSERT_NE(window->getItem(), nullptr);
    EXPECT_EQ(window->getItem()->getId(), 42);

    // The next arrival takes the first window's place: the first hides and
    // the interface's next tick destroys it; the second stays.
    const std::string first = window->getName();
    GuiWindowInfoItem* second = openItemInformationWindow(&ore_);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(second->isVisible());
    // After this tick the first window's pointer dangles, which is why its name was copied
    // beforehand and the lookup goes by that name.
    Gui::tick(0.016f);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), first), nullptr);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), second->getName()), second);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(GuiWindowInfoItemTest, EditorWithoutAnItemComplainsAndStays)
{
    auto* window = Gui::create<GuiWindowInfoItem>("infoitem_test", "");
    window->build();
    EXPECT_EQ(window->getTitle(), "???");
    window->setItem(nullptr);
    window->show();
    click(window->getEditorButton());
    // The complaint must not take over the shared dialog. The loop below therefore skips
    // Gui::Dialog and looks for another visible dialog that names this window as its owner.
    EXPECT_EQ(guitest::shownDialog(), "");
    bool found = false;
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren()) {
        auto* dialog = dynamic_cast<GuiWindowDialog*>(child);
        if (dialog != nullptr && dialog != Gui::Dialog && dialog->isVisible()) {
            EXPECT_EQ(dialog->getTitle(), "Error");
            EXPECT_EQ(dialog->getLabel()->getText(), "No item assigned to this window!");
            EXPECT_EQ(dialog->getOwner(), window);
            found = true;
        }
    }
    EXPECT_TRUE(found) << "no separate dialog";
    EXPECT_TRUE(window->isVisible());
}

// An item editor that only notes which items it was asked to open.
class InfoItemNotingEditor final : public CVClient::ItemEditor {
public:
    // Both methods take the same lock, so the command may arrive on another thread than the one
    // reading the list.
    void openItem(std::int32_t id) override
    {
        std::lock_guard<std::mutex> guard(lock);
        opened.push_back(id);
    }
    // Returns a copy made under the lock, so the caller can compare it at leisure while openItem
    // stays free to run.
    std::vector<std::int32_t> openedItems()
    {
        std::lock_guard<std::mutex> guard(lock);
        return opened;
    }

    std::mutex lock;
    std::vector<std::int32_t> opened;
};

TEST_F(GuiWindowInfoItemTest, EditorHandsTheItemToTheEditorCommand)
{
    testsupport::ChatRecorder chat;
    ChatFactory::cleanup();
    auto* editor = new InfoItemNotingEditor();
    // The noting editor becomes the instance the chat command finds. The test doesn't delete it
    // but ends with ItemEditor::destroy(), after which the pointer is not used again.
    CVClient::ItemEditor::replaceInstanceForTesting(editor);
    GuiWindowInfoItem* window = openItemInformationWindow(&ore_);
    ASSERT_NE(window, nullptr);
    // The live record is gone: the view's own copy still names the id.
    window->getItem()->setCopy(ore_);
    click(window->getEditorButton());
    // The click goes by way of a chat command, so the list of opened items is read once the chat
    // has settled. Read earlier, it could still be empty.
    ASSERT_TRUE(chat.settle());
    // "/editor item 42" reached the editor; the window asked the server nothing.
    EXPECT_EQ(editor->openedItems(), (std::vector<std::int32_t>{42}));
    EXPECT_TRUE(chat.printed().empty());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    EXPECT_FALSE(window->isVisible());
    Gui::tick(0.016f);
    ChatFactory::cleanup();
    CVClient::ItemEditor::destroy();
}

// An item given before build() isn't kept: getItem() stays null and the title doesn't become
// "Ore". Callers have to build first.
TEST_F(GuiWindowInfoItemTest, AnUnbuiltWindowTakesNoItem)
{
    auto* window = Gui::create<GuiWindowInfoItem>("infoitem_unbuilt", "");
    window->setItem(new Item(&ore_));
    EXPECT_EQ(window->getItem(), nullptr);
    EXPECT_NE(window->getTitle(), "Ore");
}

class GuiWindowInfoQuickTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
    }
    void TearDown() override
    {
        // The interface goes down before the asset provider, so no widget is left that could still
        // refer to the picture. The exists() check covers the test that runs without a picture and
        // creates no provider.
        GuiFixture::TearDown();
        if (AssetProvider::exists())
            AssetProvider::destroy();
    }
    // Registers a picture that has a size but no image content. The sheet is swapped after
    // loadQueued(), so that loading can't replace it again; deleting a null sheet would be
    // harmless.
    static void addQuickReference(unsigned width, unsigned height)
    {
        AssetProvider::create();
        auto* asset = AssetFactory::create<AssetImageSingle>("graphic_quickref");
        asset->setFileName("graphic_quickref");
        AssetProvider::queue(asset);
        AssetProvider::loadQueued();
        delete asset->spriteSheet;
        auto* sheet = new SpriteSheet();
        sheet->width = static_cast<int>(width);
        sheet->height = static_cast<int>(height);
        asset->spriteSheet = sheet;
    }
};

TEST_F(GuiWindowInfoQuickTest, TakesThePicturesSizeAndToggles)
{
    // The picture has to be there before build(), which takes the window's size from it.
    addQuickReference(300, 200);
    GuiWindowInfoQuick* quick = Gui::InfoQuick;
    quick->build();
    EXPECT_EQ(quick->getTitle(), "Quick reference - CTRL+SHIFT+HOME - /quickreference /quickref /qr /controls");
    EXPECT_EQ(quick->getWidth(), 300);
    // The window is 17 pixels higher than its picture: 200 + 17 here, and 16 + 17 = 33 in the test
    // without one.
    EXPECT_EQ(quick->getHeight(), 217);
    GuiWidget* image = Gui::findWidget(quick, "image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getX(), 0);
    EXPECT_EQ(image->getY(), 1);
    namespace ev = testsupport::events;
    const sf::Event hotKey =
        ev::key(sf::Event::KeyReleased, sf::Keyboard::Home, ev::Modifiers{true, true, false});
    // The release of Home works the toggle, not its press, so the same event sent twice shows the
    // window and hides it again.
    frame(hotKey);
    EXPECT_TRUE(quick->isVisible());
    frame(hotKey);
    EXPECT_FALSE(quick->isVisible());
}

TEST_F(GuiWindowInfoQuickTest, WithoutThePictureItIsSmall)
{
    GuiWindowInfoQuick* quick = Gui::InfoQuick;
    quick->build();
    EXPECT_EQ(quick->getWidth(), 16);
    EXPECT_EQ(quick->getHeight(), 33);
}

} // namespace
