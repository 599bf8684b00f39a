#include "client/legacyui/item_editor.h"

namespace CVClient {

namespace {
ItemEditor* editor = nullptr;
} // namespace

ItemEditor* ItemEditor::instance() { return editor; }

void ItemEditor::destroy()
{
    delete editor;
    editor = nullptr;
}

} // namespace CVClient
