/*
 * Scans one folder and keeps the names that pass three tests: a regular file, the right ending,
 * and not a symbolic link.
 */
#include "client/stretch/crash_dumps.h"

#include "client/folders/working_directories.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

namespace CVAClient {

std::vector<std::string> listCrashDumps()
{
    const std::string folder = getDataWorkingDirectory() + "/Data";
    std::vector<std::string> names;
    for (Trellum::FileEntry* entry : Trellum::listDirectory(folder)) {
        const std::string name = entry->name;
        if (entry->isFile != 0 && Trellum::endsWith(name, ".dmp") && !Trellum::isSymbolicLink(folder + "/" + name))
            names.push_back(name);
        // The entries are owned here, so skipped ones are deleted too; name is a separate copy.
        delete entry;
    }
    return names;
}

} // namespace CVAClient
