// The item editor's controller on the HUD: export and import of item
// definition lines in the data folder, submit and delete on the server,
// opening a known or an unknown item (with the waits injected), and the
// already-open rule.

#include "client/chat/chat_output.h"
#include "client/chat/chat_world.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/item_definition.h"
#include "client/legacyui/item_editor.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "hud_build_fixture.h"
#include "support/text_log_lines.h"
#include "trellum/file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace CVClient;

// Runs the item editor's controller against a real HUD and a temporary data folder. SetUp() builds
// the HUD before it asks for the editor, whose window the tests then use, and replaces the two
// hooks that would open a file or sleep with ones that record the call. Most tests set the
// connection state, call one controller method and compare the text log, the form, the files or
// the outgoing packages. The editor, the log, the package queue and the item records are shared by
// all tests, so they are cleared or destroyed around each one.
class ItemEditorOnHud : public legacytest::HudBuildTest {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        // Each test starts unconnected. A first argument of 9 passes the controller's check for a
        // connection, and 0x80 as the last one passes its check for wizard status.
        CVAClient::ChatWorld::setForTesting(0, false, 0);
        buildAt(1024, 768);
        take_outgoing_packages_for_testing();
        editor = ItemEditor::instance();
        window = editor->window;
        ASSERT_NE(window, nullptr);
        editor->openFile = [this](const std::string& path, const std::string& folderPath) {
            opened.push_back(path + " in " + folderPath);
        };
        // Nothing sleeps here. The wait is noted and duringWait, if set, runs in its place, which
        // lets a test have an item arrive exactly while the controller is waiting.
        editor->wait = [this](int milliseconds) {
            waits.push_back(milliseconds);
            if (duringWait)
                duringWait();
        };
        // Cleared last, so that lines logged while the HUD was being built do not count.
        clear_text_log();
    }
    void TearDown() override
    {
        CVAClient::ChatWorld::setForTesting(0, false, 0);
        take_outgoing_packages_for_testing();
        // The editor's hooks capture this fixture and its window belongs to the HUD, so it has to
        // go before either of them does.
        ItemEditor::destroy();
        // The records an item request made while it waited.
        free_records(item_list);
        HudBuildTest::TearDown();
    }

    std::string editorPath(const std::string& name) const { return folder.path() + "/Editor/" + name; }
    bool isOpen() const { return window->manager->isOpen(window->getWindowId()); }
    // The close is carried through by one update of the manager with an idle mouse. Without it the
    // next import or open could still be refused as already open.
    void closeWindow()
    {
        window->close();
        CVClient::GuiMouseState idle;
        widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    }
    // Fills the form with the item that laserLine spells out, after a reset so that no input of an
    // earlier item is left. The two have to be changed together.
    void showLaser()
    {
        ItemStructure item;
        item.id = 123;
        item.type = 1;
        item.name = "Laser";
        item.image_num = 7;
        item.image_color = 4;
        item.num1 = 2;
        item.num4 = 50;
        item.num7 = 14;
        item.num8 = 3;
        item.num9 = 20;
        item.cost = 1500;
        window->reset();
        window->loadItem(item);
    }
    // An index beyond the end gives an empty vector, so a package that was never sent fails the
    // comparison instead of being read out of bounds.
    static std::vector<std::uint8_t> bytesOf(const std::vector<Package>& packages, std::size_t i)
    {
        return i < packages.size() ? packages[i].bytes : std::vector<std::uint8_t>{};
    }

    ItemEditor* editor = nullptr;
    GuiWindowEditorItem* window = nullptr;
    std::vector<std::string> opened;
    std::vector<int> waits;
    // Runs on whichever thread calls the wait, which the worker test relies on.
    std::function<void()> duringWait;
};

const std::string laserLine = "#Def_Item\t123\tWEAP\tLaser\t7\t4\t0\t2\t0\t0\t50\t0\t0\t14\t3\t20\t1500\t\t0\t0\t0\t";

TEST_F(ItemEditorOnHud, ExportsTheSingleFileAndImportsItBack)
{
    showLaser();
    // With false the item gets a file of its own, named after its id; with true it is added to
    // items.txt.
    editor->exportItem(false);
    const std::string path = editorPath("item.123.txt");
    EXPECT_EQ(Trellum::readFile(path), std::string(itemLineHeader) + "\r\n" + laserLine + "\r\n");
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Exported item to '" + path + "' file!"}));
    EXPECT_EQ(opened, (std::vector<std::string>{path + " in " + folder.path() + "/Editor"}));

    editor->exportItem(false);
    EXPECT_EQ(Trellum::readFile(path), std::string(itemLineHeader) + "\r\n" + laserLine + "\r\n")
        << "a second export replaces the file";

    // The form is emptied first, so what is compared below can only have come from the file.
    window->reset();
    clear_text_log();
    editor->importItems(123, false);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Importing into item editor..."}));
    EXPECT_TRUE(isOpen());
    const auto built = window->buildItem();
    EXPECT_EQ(formatItemLine(*built), laserLine);
    EXPECT_EQ(built->plus, 0);
    EXPECT_EQ(built->complexity, 0);
}

TEST_F(ItemEditorOnHud, CombinedExportsKeepOneHeader)
{
    showLaser();
    editor->exportItem(true);
    // Only the id changes between the two exports, so the second line differs from the first in
    // three characters.
    window->inputByName("ID")->setInt(124);
    editor->exportItem(true);
    const std::string path = editorPath("items.txt");
    const std::string content = Trellum::readFile(path);
    std::string second = laserLine;
    // The tag has nine characters and a tab follows, so the id stands at positions 10 to 12.
    second.replace(10, 3, "124");
    EXPECT_EQ(content, std::string(itemLineHeader) + "\r\n" + laserLine + "\r\n" + second + "\r\n");

    clear_text_log();
    editor->importItems(0, true);
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{"Failed to parse line, the regexp pattern does not match!"}));
    clear_text_log();
    editor->importItems(3, true);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"The specified line #3 to parse does not exist!"}));
    EXPECT_FALSE(isOpen());
    clear_text_log();
    editor->importItems(2, true);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Importing into item editor..."}));
    EXPECT_EQ(window->buildItem()->id, 124);
}

// The combined export never appends through a link nor into a second name
// of a user's file (a hard link), nor waits on a FIFO in its place: it says
// it failed, and what stands there stays as it was.
TEST_F(ItemEditorOnHud, CombinedExportIntoALinkOrAFifoFails)
{
    // Stands for a folder outside the data folder whose file must stay as it is.
    testsupport::TempFolder user("item_editor_user");
    testsupport::writeBytes(user / "precious", "precious");
    ASSERT_TRUE(std::filesystem::create_directory(folder.path() + "/Editor"));
    const std::string path = editorPath("items.txt");
    for (const char* stand : {"a link", "a FIFO", "a second name"}) {
        SCOPED_TRACE(stand);
        // Takes away the link, FIFO or second name of the previous round, not the file it led to.
        // In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(path);
        if (std::string(stand) == "a link")
            std::filesystem::create_symlink(user / "precious", path);
        else if (std::string(stand) == "a FIFO")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_hard_link(user / "precious", path);
        showLaser();
        clear_text_log();
        // Nobody reads from the FIFO, so an ordinary open for writing would block here and the
        // test would hang rather than fail.
        editor->exportItem(true);
        EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Failed to write '" + path + "' file!"}));
        closeWindow();
    }
    // Checked once after all three rounds, since an append in any of them would still show.
    EXPECT_EQ(testsupport::readBytes(user / "precious"), "precious");
    EXPECT_TRUE(opened.empty());
}

TEST_F(ItemEditorOnHud, ImportMessages)
{
    ASSERT_TRUE(std::filesystem::create_directory(folder.path() + "/Editor"));
    struct Case {
        const char* file;
        std::string content;
        std::uint32_t number;
        bool combined;
        std::string message;
    } cases[] = {
        {"item.5.txt", std::string(itemLineHeader) + "\r\n", 5, false,
         "Did not found valid line to parse item data!"},
        {"item.6.txt", "\r\n\n\r\r\n", 6, false, "Imported file could not be splitted! (" + editorPath("item.6.txt") + ")"},
        {"item.7.txt", "", 7, false, "Import file is empty! (" + editorPath("item.7.txt") + ")"},
        {nullptr, "", 8, false, "Import file does not exist! (" + editorPath("item.8.txt") + ")"},
        {nullptr, "", 4294967295u, false, "Import file does not exist! (" + editorPath("item.4294967295.txt") + ")"},
        {"item.9.txt", "junk\n" + laserLine.substr(0, laserLine.size() - 1) + "\r", 9, false,
         "Failed to parse line, the regexp pattern does not match!"},
        {"item.10.txt", "junk\r" + laserLine + "\r", 10, false, "Importing into item editor..."},
        {"items.txt", "a\nb\n", 2, true, "The specified line #2 to parse does not exist!"},
    };
    for (const Case& c : cases) {
        // A case without a file name leaves the file out, so that the import finds nothing. The
        // largest 32-bit number must appear in the path unsigned, not as -1.
        if (c.file) {
            ASSERT_TRUE(Trellum::writeFile(editorPath(c.file), c.content));
        }
        clear_text_log();
        editor->importItems(c.number, c.combined);
        EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{c.message})) << c.number;
        // The import of item 10 succeeds and opens the window; left open, it would make the next
        // case report an editor that is already open.
        closeWindow();
    }
}

// A tab or a line break in the name would shift the line's columns or split
// it: the export says so, and neither file changes.
TEST_F(ItemEditorOnHud, ExportRefusesNamesThatWouldBreakTheLineAndSaysWhy)
{
    showLaser();
    // One valid export first, so that there is a combined file to compare with. The file for the
    // single item is never written, and its absence is checked after each name.
    editor->exportItem(true);
    const std::string combined = editorPath("items.txt");
    const std::string before = Trellum::readFile(combined);
    for (const char* name : {"La\tser", "La\nser", "La\rser"}) {
        // Printed with its escapes, so a failure shows which control character the name had.
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        window->inputByName("Name")->setText(name);
        for (const bool intoCombined : {false, true}) {
            clear_text_log();
            editor->exportItem(intoCombined);
            const std::string path = intoCombined ? combined : editorPath("item.123.txt");
            EXPECT_EQ(testsupport::logLines(),
                      (std::vector<std::string>{"Item name contains a tab or a line break, not exported to '" + path
                                                + "'!"}));
        }
        EXPECT_FALSE(Trellum::fileExists(editorPath("item.123.txt")));
        EXPECT_EQ(Trellum::readFile(combined), before);
    }
    EXPECT_EQ(opened.size(), 1u) << "only the first export opened its file";
}

TEST_F(ItemEditorOnHud, ExportIntoAnEditorThatIsAFileFails)
{
    // A plain file takes the name the folder needs. The export has to report it and must not
    // replace the file.
    ASSERT_TRUE(Trellum::writeFile(folder.path() + "/Editor", "not a folder"));
    showLaser();
    editor->exportItem(false);
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{"Failed to create '" + folder.path() + "/Editor' directory!"}));
    EXPECT_EQ(Trellum::readFile(folder.path() + "/Editor"), "not a folder");
}

TEST_F(ItemEditorOnHud, SubmitAndDeleteNeedAConnectedWizard)
{
    showLaser();
    // The connection is checked before the wizard status: without either, only the missing
    // connection is reported.
    editor->submitItem();
    EXPECT_EQ(testsupport::logLine(), "You need to be connected to server!");
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    clear_text_log();
    editor->submitItem();
    editor->deleteItem();
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Only players with wizard status can do that!",
                                                                 "Only players with wizard status can do that!"}));
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());

    CVAClient::ChatWorld::setForTesting(9, false, 0x80);
    editor->submitItem();
    // Taking the packages also empties the queue, so the next count covers the delete alone.
    auto packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].bytes.size(), 84u);
    EXPECT_EQ(packages[0].bytes[0], 0x7B);

    window->inputByName("BioexID")->setInt(1);
    editor->deleteItem();
    packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), 1u);
    // The first 16 bytes, up to the end of the name: it begins at index 7 and DELETE_ME has nine
    // characters.
    const std::vector<std::uint8_t> start{0x7B, 0x52, 0x00, 0x00, 0x00, 0x7B, 0x00, 'D', 'E', 'L', 'E', 'T', 'E', '_', 'M', 'E'};
    ASSERT_EQ(packages[0].bytes.size(), 84u);
    EXPECT_EQ(std::vector<std::uint8_t>(packages[0].bytes.begin(), packages[0].bytes.begin() + 16), start);
    // The delete also changes the form: only the id is kept, while the name becomes DELETE_ME and
    // the other values checked are 0.
    const auto shown = window->buildItem();
    EXPECT_EQ(shown->type, 0);
    EXPECT_EQ(shown->name, "DELETE_ME");
    EXPECT_EQ(shown->id, 123);
    EXPECT_EQ(shown->num4, 0);
    EXPECT_EQ(shown->cost, 0);
}

TEST_F(ItemEditorOnHud, OpenNewTellsAndRefusesASecondOpen)
{
    editor->openNew();
    EXPECT_TRUE(isOpen());
    window->inputByName("Name")->setText("typed");
    editor->openNew();
    // There is no connection and no items.txt here, yet both calls answer that the editor is open,
    // so that check comes before the others.
    editor->openItem(5);
    editor->importItems(1, true);
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{"Opening item editor to create new item(s)...", "Item editor already open!",
                                        "Item editor already open!", "Item editor already open!"}));
    EXPECT_EQ(window->buildItem()->name, "typed");
}

// Every open starts from a reset form: an editor closed on item 500 (or on
// a typed name) opens again for a new item on the empty item, not on what
// was left in it.
TEST_F(ItemEditorOnHud, EveryOpenStartsFromAnEmptyForm)
{
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    // find_item() gives a record even for an id that no server has sent; TearDown() frees it with
    // the list.
    ItemStructure* known = find_item(500);
    // In these tests detail decides how an item counts: 0 is known, 3 is asked for and still
    // pending, and a record left as it was made leads to a request.
    known->detail = 0;
    known->name = "Shield cell";
    known->type = 7;
    known->cost = 1200;
    editor->openItem(500);
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(window->buildItem()->id, 500);
    editor->close();
    // Finishes the close without an update of the manager, so that the next open is not refused.
    window->manager->takeClosedOffScreen();
    ASSERT_FALSE(isOpen());

    editor->openNew();
    ASSERT_TRUE(isOpen());
    const auto fresh = window->buildItem();
    EXPECT_EQ(fresh->id, 0);
    // The question mark and type 1 are what a reset form holds, not leftovers of item 500, which
    // had type 7.
    EXPECT_EQ(fresh->name, "?");
    EXPECT_EQ(fresh->type, 1);
    EXPECT_EQ(fresh->cost, 0);

    window->inputByName("Name")->setText("typed");
    editor->close();
    window->manager->takeClosedOffScreen();
    editor->openNew();
    EXPECT_EQ(window->buildItem()->name, "?");
}

TEST_F(ItemEditorOnHud, OpenItemOfAKnownItemOpensAtOnce)
{
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    ItemStructure* known = find_item(4711);
    known->detail = 0;
    known->type = 16;
    known->name = "Fuel cell";
    editor->openItem(4711);
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{"Item #4711 found! Opening item editor to edit item..."}));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(window->buildItem()->name, "Fuel cell");
    // A known item needs neither a wait nor a request to the server.
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
}

TEST_F(ItemEditorOnHud, OpenItemRequestsAnUnknownItemOnce)
{
    editor->openItem(5);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"You need to be connected to server!"}));
    CVAClient::ChatWorld::setForTesting(9, false, 0);

    clear_text_log();
    // Nothing arrives during the wait, so after one request and one wait of 1000 the controller
    // gives up and the window stays closed.
    editor->openItem(5);
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{"Item #5 not found! Requesting item...",
                                        "Failed to request item #5, it looks like you are not connected to the server!"}));
    // The last four bytes are the item number asked for, high byte first.
    EXPECT_EQ(bytesOf(take_outgoing_packages_for_testing(), 0), (std::vector<std::uint8_t>{0x70, 0x04, 0x00, 0x00, 0x00, 0x05}));
    EXPECT_EQ(waits, (std::vector<int>{1000}));
    EXPECT_FALSE(isOpen());

    clear_text_log();
    waits.clear();
    // Plays the server's answer: the record becomes known while the controller waits, so its next
    // look finds the item and opens it.
    duringWait = [] {
        ItemStructure* arrived = find_item(5);
        arrived->detail = 0;
        arrived->name = "Arrived";
    };
    editor->openItem(5);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Item #5 not found! Requesting item...",
                                                                 "Item #5 found! Opening item editor to edit item..."}));
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(window->buildItem()->name, "Arrived");
}

TEST_F(ItemEditorOnHud, OpenItemStillPendingWaitsFourTimesThenComposesANewItem)
{
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    // Pending from the start, so no request is logged. The first three looks each log the waiting
    // line and wait; the fourth gives up and opens the form for a new item with id 6, which makes
    // three waits.
    find_item(6)->detail = 3;
    editor->openItem(6);
    const std::string waiting = "Item #6 not found! Still waiting for that item...";
    EXPECT_EQ(testsupport::logLines(),
              (std::vector<std::string>{waiting, waiting, waiting,
                                        "Item #6 does not exist! Opening item editor to create new item using that ID..."}));
    EXPECT_EQ(waits.size(), 3u);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(window->buildItem()->id, 6);
    // The count has to be back at 0, or the next item that is pending would get fewer waits.
    EXPECT_EQ(editor->waitCount, 0);
}

TEST_F(ItemEditorOnHud, OpenItemBelowOneIsRefused)
{
    // Connected, so that the refusal can only be due to the id.
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    editor->openItem(0);
    editor->openItem(-1);
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Invalid ID, because it must be inside valid range!",
                                                                 "Invalid ID, because it must be inside valid range!"}));
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
}

TEST_F(ItemEditorOnHud, OpenItemFromAWorkerHandsItsStepsToTheMainThread)
{
    CVAClient::chatSetCallbacks([](const std::string&, const sf::Color&) {}, [](const std::string&) {});
    CVAClient::ChatWorld::setForTesting(9, false, 0);
    // Starts true and is cleared if a wait runs on the main thread. It is atomic because the waits
    // run on the worker while the main thread is busy with its own loop.
    std::atomic<bool> mainThreadOnly{true};
    const std::thread::id mainId = std::this_thread::get_id();
    // Set before the worker starts, since the worker calls it without a lock.
    duringWait = [&] {
        if (std::this_thread::get_id() == mainId)
            mainThreadOnly = false;
        // Arrives on the main thread, as the server's answer would.
        CVAClient::chatPostToMainThread([] { find_item(8)->detail = 0; });
    };
    std::atomic<bool> done{false};
    std::thread worker([&] {
        editor->openItem(8);
        done = true;
    });
    // The worker hands its log lines and window calls to this thread, so the queue has to be
    // pumped while it runs. Joining straight away could leave it waiting for steps that nobody
    // carries out.
    while (!done) {
        CVAClient::chatPump();
        std::this_thread::yield();
    }
    // Picks up steps posted between the loop's last pump and the moment done was set.
    CVAClient::chatPump();
    worker.join();
    EXPECT_TRUE(mainThreadOnly) << "the waits are the worker's";
    EXPECT_TRUE(isOpen());
    // The same two lines as on the main thread, in the same order, although each was handed over
    // from the worker.
    EXPECT_EQ(testsupport::logLines(), (std::vector<std::string>{"Item #8 not found! Requesting item...",
                                                                 "Item #8 found! Opening item editor to edit item..."}));
}

} // namespace
