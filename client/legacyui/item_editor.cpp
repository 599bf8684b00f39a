#include "client/legacyui/item_editor.h"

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

void ItemEditor::destroy()
{
    delete editor;
    editor = nullptr;
}

} // namespace CVClient
