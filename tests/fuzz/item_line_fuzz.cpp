// Item definition lines as a user's files give them: every line of the input
// through the reader, then the whole input as the editor's combined file,
// imported by a line number the first byte chooses. Nothing may read past a
// line or throw; a read line must write back to a line that reads the same.
// Inputs are capped at a few lines' worth: the importer reads the file whole.

#include "client/folders/working_directories.h"
#include "client/legacyui/item_definition.h"
#include "client/legacyui/item_editor.h"
#include "client/world/starnet.h"
#include "fuzz/fuzz_support.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        init_game_variables();
        const std::string path = fuzzsupport::scratch().path();
        setWorkingDirectories(path, path);
        Trellum::createDirectory(path + "/Editor");
        return path;
    }();
    if (size < 1 || size > 16384)
        return 0;
    const std::string text = fuzzsupport::text(data + 1, size - 1);
    for (const std::string& line : Trellum::split(text, "\r\n")) {
        std::unique_ptr<ItemStructure> read;
        if (CVClient::parseItemLine(line, read) != CVClient::itemLineRead)
            continue;
        std::unique_ptr<ItemStructure> again;
        if (CVClient::parseItemLine(CVClient::formatItemLine(*read), again) != CVClient::itemLineRead ||
            again->name != read->name || again->id != read->id || again->cost != read->cost ||
            again->bioex != read->bioex)
            std::abort();
    }
    if (!Trellum::writeFile(folder + "/Editor/items.txt", text))
        return 0;
    CVClient::ItemEditor::instance()->importItems(data[0], true);
    CVClient::ItemEditor::instance()->importItems(data[0], false);
    return 0;
}
