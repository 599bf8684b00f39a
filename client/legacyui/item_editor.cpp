/*
 * Fills the item editor window from a stored record, an imported line or nothing, and passes the
 * window's record on to a file or the server. openNew, openItem and importItems hand their work to
 * the main thread through onMainThread, while the other window calls run on the caller's thread.
 * openItem repeats openItemStep, with a pause between passes, until a pass returns true; waitCount
 * and requested carry the progress from one pass to the next. Export, submit and delete all start
 * from buildItem, so without a window no item is written or sent.
 */
#include "client/legacyui/item_editor.h"

#include "client/chat/chat_output.h"
#include "client/chat/chat_world.h"
#include "client/net/clientmsgs.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/item_definition.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "trellum/directory.h"
#include "client/runtime/data_files.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <SFML/Window/Event.hpp>

#include <chrono>
#include <future>
#include <thread>

namespace CVClient {

namespace {

ItemEditor* editor = nullptr;

const sf::Color red(255, 0, 0);
const sf::Color green(0, 255, 0);
const sf::Color yellow(255, 255, 0);

constexpr int requestWaitMs = 1000;
// The longest the worker waits for the main thread to take one step.
constexpr auto mainThreadPatience = std::chrono::seconds(30);

std::string editorFolder() { return getDataWorkingDirectory() + "/Editor"; }

std::string itemFilePath(bool combined, std::int64_t number)
{
    return editorFolder() + (combined ? std::string("/items.txt") : "/item." + std::to_string(number) + ".txt");
}

// Runs the step on the main thread and gives its result: at once when called
// there, else through the chat's hand-over, waiting for it. A main thread
// that does not take the step in time counts as an ended step.
bool onMainThread(const std::function<bool()>& step)
{
    // Waiting here for a posted step would block the very thread that has to run it.
    if (CVAClient::chatOnMainThread())
        return step();
    // Shared because the wait below can give up first; a step that runs later still needs a live
    // promise to set.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    CVAClient::chatPostToMainThread([step, done] {
        try {
            done->set_value(step());
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    // In openItemStep true means finished, so a timeout also stops openItem's loop.
    if (result.wait_for(mainThreadPatience) != std::future_status::ready)
        return true;
    return result.get();
}

} // namespace

ItemEditor::ItemEditor()
    : wait([](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }),
      openFile([](const std::string& path, const std::string& folder) { CVAClient::shellExecute(path, folder, "", "open"); })
{
}

ItemEditor* ItemEditor::instance()
{
    if (!editor)
        editor = new ItemEditor();
    return editor;
}

void ItemEditor::destroy()
{
    delete editor;
    editor = nullptr;
}

// Takes ownership of the replacement, which may be null. The window pointer is read before the old
// editor is deleted and passed on unless the replacement has its own, so the new editor can still
// reach the window.
void ItemEditor::replaceInstanceForTesting(ItemEditor* replacement)
{
    GuiWindowEditorItem* kept = editor ? editor->window : nullptr;
    delete editor;
    editor = replacement;
    if (editor && !editor->window)
        editor->window = kept;
}

bool ItemEditor::isConnected() { return CVAClient::ChatWorld::connected(); }

bool ItemEditor::hasWizardStatus() { return (ships[1].state & CVAClient::ChatWorld::wizardFlag) != 0; }

int ItemEditor::parseItemLine(const std::string& line, std::unique_ptr<ItemStructure>& record)
{
    // The namespace is needed: the bare name would find this method and recurse.
    return CVClient::parseItemLine(line, record);
}

// Prints the message itself, so callers just return on true. A window that is missing or has no
// manager counts as not open.
bool ItemEditor::alreadyOpen()
{
    if (!window || !window->manager || !window->manager->isOpen(window->getWindowId()))
        return false;
    print_string_color("Item editor already open!", red);
    return true;
}

void ItemEditor::openWindow(const ItemStructure* item)
{
    if (!window)
        return;
    // The reset comes before the load, which it would otherwise undo; with a null item the window
    // opens in its reset state.
    window->reset();
    if (item)
        window->loadItem(*item);
    window->open();
}

void ItemEditor::openNew()
{
    onMainThread([this] {
        if (alreadyOpen())
            return true;
        print_string_color("Opening item editor to create new item(s)...", green);
        openWindow(nullptr);
        return true;
    });
}

void ItemEditor::openItem(std::int32_t id)
{
    // A search that ended early, for example on a lost connection, leaves these set, and the first
    // pass would then misjudge the record.
    waitCount = 0;
    requested = false;
    if (id < 1) {
        onMainThread([] {
            print_string_color("Invalid ID, because it must be inside valid range!", red);
            return true;
        });
        return;
    }
    // The pause is on the calling thread between passes, so a worker leaves the main thread free
    // meanwhile.
    while (!onMainThread([this, id] { return openItemStep(id); }))
        wait(requestWaitMs);
}

// Returns true when the search is over, whatever its outcome, and false to be called again after
// the pause. If the record's detail goes from 1 to a value other than 0 or 1 after the request and
// stays there, pass 1 requests, passes 2 to 4 raise waitCount to 1, 2 and 3, and pass 5 opens the
// editor for a new item, after four pauses of 1000 ms.
bool ItemEditor::openItemStep(std::int32_t id)
{
    if (alreadyOpen())
        return true;
    if (!isConnected()) {
        print_string_color("You need to be connected to server!", red);
        return true;
    }
    const std::string number = std::to_string(id);
    ItemStructure* item = find_item(id);
    if (item->detail == 0) {
        print_string_color("Item #" + number + " found! Opening item editor to edit item...", green);
        waitCount = 0;
        requested = false;
        openWindow(item);
        return true;
    }
    if (item->detail == 1) {
        // Detail still at 1 a pass after the request is taken as a failed request, so the search
        // ends instead of asking again.
        if (requested) {
            print_string_color("Failed to request item #" + number +
                                   ", it looks like you are not connected to the server!",
                               red);
            waitCount = 0;
            requested = false;
            return true;
        }
        print_string_color("Item #" + number + " not found! Requesting item...", yellow);
        out_request_item(id);
        requested = true;
        return false;
    }
    ++waitCount;
    if (waitCount <= 3) {
        print_string_color("Item #" + number + " not found! Still waiting for that item...", yellow);
        return false;
    }
    print_string_color("Item #" + number + " does not exist! Opening item editor to create new item using that ID...",
                       yellow);
    waitCount = 0;
    requested = false;
    openWindow(item);
    return true;
}

void ItemEditor::importItems(std::uint32_t n, bool combined)
{
    onMainThread([this, n, combined] {
        importHere(n, combined);
        return true;
    });
}

// Combined, n selects a line of items.txt; otherwise it is the number in the file name, and the
// first item line found is used. The window is filled only after a line has parsed, so a failed
// import leaves it as it was.
void ItemEditor::importHere(std::uint32_t n, bool combined)
{
    if (alreadyOpen())
        return;
    const std::string path = itemFilePath(combined, n);
    if (!Trellum::fileExists(path)) {
        print_string_color("Import file does not exist! (" + path + ")", red);
        return;
    }
    // A regular file within the tables' bound only (a FIFO here hung the
    // client, a link to /dev/zero ran it out of memory).
    std::string content;
    const platform::DataFileStatus status = platform::readDataFile(path, content, CVAClient::DataFiles::tableBytes);
    if (status != platform::DataFileStatus::Read) {
        print_string_color("Import file " + platform::describeDataFileStatus(status, CVAClient::DataFiles::tableBytes)
                               + "! (" + path + ")",
                           red);
        return;
    }
    if (content.empty()) {
        print_string_color("Import file is empty! (" + path + ")", red);
        return;
    }
    const std::vector<std::string> lines = Trellum::split(content, "\r\n");
    if (lines.empty()) {
        print_string_color("Imported file could not be splitted! (" + path + ")", red);
        return;
    }
    const std::string* line = nullptr;
    if (combined) {
        // The count starts at 0, and a combined file begun by exportItem opens with the header, so
        // n = 0 passes this check and is refused by the parser.
        if (n >= lines.size()) {
            print_string_color("The specified line #" + std::to_string(n) + " to parse does not exist!", red);
            return;
        }
        line = &lines[n];
    } else {
        for (const std::string& candidate : lines)
            if (Trellum::startsWith(candidate, "#Def_Item")) {
                line = &candidate;
                break;
            }
        if (!line) {
            print_string_color("Did not found valid line to parse item data!", red);
            return;
        }
    }
    std::unique_ptr<ItemStructure> item;
    if (parseItemLine(*line, item) != itemLineRead) {
        print_string_color("Failed to parse line, the regexp pattern does not match!", red);
        return;
    }
    print_string_color("Importing into item editor...", green);
    openWindow(item.get());
}

// The single file is written anew on each export, while the combined file grows: a second export
// of the same item adds a second line, with no search for the first.
void ItemEditor::exportItem(bool combined)
{
    const std::string folder = editorFolder();
    if (!Trellum::directoryExists(folder) && !Trellum::createDirectory(folder)) {
        print_string_color("Failed to create '" + folder + "' directory!", red);
        return;
    }
    const std::unique_ptr<ItemStructure> item = buildItem();
    if (!item)
        return;
    const std::string path = itemFilePath(combined, item->id);
    // A name is written unchanged into a tab-separated line, which corrupts
    // the file for whoever reads it: a tab shifts every column after the
    // name one place on, so the server that loads the line takes half the
    // name for the picture number and each number for its neighbour; a line
    // break splits the item into two lines, and in the combined file moves
    // every later item to another line number. Such an item is refused with
    // that reason, and nothing is written.
    if (!itemNameWritable(item->name)) {
        print_string_color("Item name contains a tab or a line break, not exported to '" + path + "'!", red);
        return;
    }
    std::string text;
    // The header belongs at the start of a file; repeated on an append it would take up a line
    // number among the items.
    if (!combined || !Trellum::fileExists(path))
        text = std::string(itemLineHeader) + itemLineEnd;
    text += formatItemLine(*item) + itemLineEnd;
    const bool written = combined ? Trellum::appendFile(path, text) : Trellum::writeFile(path, text);
    if (!written) {
        print_string_color("Failed to write '" + path + "' file!", red);
        return;
    }
    print_string_color("Exported item to '" + path + "' file!", green);
    if (openFile)
        openFile(path, folder);
}

void ItemEditor::submitItem()
{
    if (!isConnected()) {
        print_string_color("You need to be connected to server!", red);
        return;
    }
    if (!hasWizardStatus()) {
        print_string_color("Only players with wizard status can do that!", red);
        return;
    }
    if (const std::unique_ptr<ItemStructure> item = buildItem())
        out_item_detail(*item);
}

void ItemEditor::deleteItem()
{
    if (!isConnected()) {
        print_string_color("You need to be connected to server!", red);
        return;
    }
    if (!hasWizardStatus()) {
        print_string_color("Only players with wizard status can do that!", red);
        return;
    }
    const std::unique_ptr<ItemStructure> built = buildItem();
    if (!built)
        return;
    // A deletion is sent as an ordinary item detail: id and bioex are carried over, type 0 and the
    // name DELETE_ME are set, and the other fields keep the record's defaults.
    ItemStructure item;
    item.id = built->id;
    item.bioex = built->bioex;
    item.type = 0;
    item.name = "DELETE_ME";
    // The window is set here, since buildItem gives null without one.
    window->loadItem(item);
    out_item_detail(item);
}

void ItemEditor::close()
{
    if (window)
        window->close();
}

void ItemEditor::loadItem(const ItemStructure& item)
{
    if (window)
        window->loadItem(item);
}

// The caller owns the record; a null result stops export, submit and delete.
std::unique_ptr<ItemStructure> ItemEditor::buildItem() { return window ? window->buildItem() : nullptr; }

void ItemEditor::forwardEvent(const sf::Event& event)
{
    if (window)
        window->handleEvent(event);
}

} // namespace CVClient
