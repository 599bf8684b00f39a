#pragma once
// The developer's item editor: one process-wide controller of the editor
// window (gui_window_editor_item.h). It opens the window on a new item, on an
// item of the server (requesting it first when the client does not know it),
// or on an item line imported from a file; it exports the window's item to
// the files "Editor/item.<id>.txt" and "Editor/items.txt" under the data
// folder, and submits or deletes it on the server (wizards only). Every
// outcome is a line of the game text log.
//
// Threads: openNew, openItem and importItems may run on the editor command's
// worker. Their checks, messages and window and server steps are then handed
// to the main thread (chatPostToMainThread), and the worker waits for each
// result; only the waits of 1000 ms of openItem run on the worker.
// Everything else is main thread only.

#include "client/world/starnet_items.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sf {
class Event;
}

namespace CVClient {

class GuiWindowEditorItem;

class ItemEditor {
public:
    // The editor, made on first use.
    static ItemEditor* instance();
    // Deletes the editor and clears its pointer; nothing when there is none.
    static void destroy();
    // Tests: puts another editor (a recording one) in place; the previous
    // one is deleted. Null leaves none.
    static void replaceInstanceForTesting(ItemEditor* editor);

    virtual ~ItemEditor() = default;

    // Opens the window on a new, empty item.
    virtual void openNew();
    // Opens the window on item id, requesting it from the server when the
    // client does not know it (one request, at most four waits). Ids below 1
    // are refused.
    virtual void openItem(std::int32_t id);
    // Reads item line n of the combined file, or the first item line of
    // "item.<n>.txt", into the window.
    virtual void importItems(std::uint32_t n, bool combined);
    // Writes the window's item to the single or the combined file, then
    // opens the file in the desktop's text editor.
    void exportItem(bool combined);
    // Sends the window's item to the server (connected wizards only).
    void submitItem();
    // Sends the window's item id as "DELETE_ME" with every value 0, after
    // showing it in the window (connected wizards only).
    void deleteItem();
    // Closes the window.
    void close();

    // The game server's welcome was handled and the connection is not lost.
    static bool isConnected();
    // The player's ship carries the wizard flag (0x80).
    static bool hasWizardStatus();

    void setWindow(GuiWindowEditorItem* editorWindow) { window = editorWindow; }
    void loadItem(const ItemStructure& item);
    // The window's item; null without a window.
    std::unique_ptr<ItemStructure> buildItem();
    void forwardEvent(const sf::Event& event);

    // The item definition reader (item_definition.h).
    static int parseItemLine(const std::string& line, std::unique_ptr<ItemStructure>& record);

    // The editor's window, which the HUD's window set makes and each HUD
    // build replaces; not owned.
    GuiWindowEditorItem* window = nullptr;
    // openItem sent its request for the item being opened.
    bool requested = false;
    // Waits so far for an item whose definition has not arrived.
    std::int32_t waitCount = 0;

    // Seams: the waits of openItem (1000 ms) and the hand-over of a written
    // file to the desktop (path, folder). Tests replace them.
    std::function<void(int milliseconds)> wait;
    std::function<void(const std::string& path, const std::string& folder)> openFile;

protected:
    ItemEditor();

private:
    // Whether the window is open; prints "Item editor already open!" when it is.
    bool alreadyOpen();
    // reset, the item when given, then open.
    void openWindow(const ItemStructure* item);
    // One pass of openItem on the main thread: true when it ended.
    bool openItemStep(std::int32_t id);
    void importHere(std::uint32_t n, bool combined);
};

} // namespace CVClient
