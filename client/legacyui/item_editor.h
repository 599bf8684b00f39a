#pragma once
// The developer's item editor, one process-wide window.

namespace CVClient {

class GuiWindowEditorItem;

class ItemEditor {
public:
    // The editor, made on first use.
    static ItemEditor* instance();
    // Deletes the editor and clears its pointer; nothing when there is none.
    static void destroy();

    virtual ~ItemEditor() = default;

    // Opens the window on a new, empty item; nothing while it is open.
    // Stand-in: without the editor's chat messages.
    void openNew();

    // The editor's window, which the HUD's window set makes and each HUD
    // build replaces; not owned.
    GuiWindowEditorItem* window = nullptr;

protected:
    ItemEditor() = default;
};

} // namespace CVClient
