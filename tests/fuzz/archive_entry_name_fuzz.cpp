// The extraction's check of an archive entry's name: an accepted name never
// leads out of the target folder.

#include "fuzz/fuzz_support.h"
#include "patcher/extract.h"

#include <cstdlib>

namespace {

// Compares each whole component between slashes with "..", so "a/../b" is reported at its second
// component, though it resolves inside, while "..a" passes.
bool leadsOut(const std::string& relative)
{
    if (!relative.empty() && relative.front() == '/')
        return true;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        // The last component has no slash after it; ending it at size() moves start to size() + 1,
        // which stops the loop.
        if (end == std::string::npos)
            end = relative.size();
        if (relative.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = fuzzsupport::text(data, size);
    for (const bool folder : {false, true}) {
        const patcher::EntryName checked = patcher::checkEntryName(name, folder);
        if (checked.verdict != patcher::EntryNameVerdict::Accept)
            continue;
        // leadsOut splits at '/' only, so a backslash needs its own check.
        if (leadsOut(checked.relative) || checked.relative.find('\\') != std::string::npos)
            std::abort();
    }
    return 0;
}
