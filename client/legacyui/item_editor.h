#pragma once
// The developer's item editor, one process-wide window.

namespace CVClient {

class ItemEditor {
public:
    // The editor, or null.
    static ItemEditor* instance();
    // Deletes the editor and clears its pointer; nothing when there is none.
    static void destroy();

    virtual ~ItemEditor() = default;

protected:
    ItemEditor() = default;
};

} // namespace CVClient
