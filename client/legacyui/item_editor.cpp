#include "client/legacyui/item_editor.h"

#include "client/legacyui/game_window_shells.h"
#include "client/legacyui/gui_window_manager.h"

namespace CVClient {

namespace {
ItemEditor* editor = nullptr;
} // namespace

ItemEditor* ItemEditor::instance()
{
    if (!editor)
        editor = new ItemEditor();
    return editor;
}

void ItemEditor::openNew()
{
    if (!window || (window->manager && window->manager->isOpen(window->getWindowId())))
        return;
    window->reset();
    window->open();
}

void ItemEditor::destroy()
{
    delete editor;
    editor = nullptr;
}

} // namespace CVClient
