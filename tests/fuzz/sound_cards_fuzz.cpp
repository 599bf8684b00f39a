// The sound card list: whatever the text holds, every name is a non-empty
// piece of one line, without surrounding blanks, and there are no more
// names than lines.

#include "fuzz/fuzz_support.h"
#include "platform/sound_cards.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string text = fuzzsupport::text(data, size);
    const std::vector<std::string> names = platform::parseSoundCards(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (names.size() > lines)
        std::abort();
    for (const std::string& name : names) {
        if (name.empty() || name.find('\n') != std::string::npos || text.find(name) == std::string::npos)
            std::abort();
        if (name.front() == ' ' || name.back() == ' ')
            std::abort();
    }
    return 0;
}
