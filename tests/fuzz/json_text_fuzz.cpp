// JSON text: the parser from the start and from a position, the writer of
// what it built, the prettifier and the minifier.

#include "fuzz/fuzz_support.h"
#include "trellum/json.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, size);
    std::uint32_t position = 0;
    const Trellum::JsonValue value = Trellum::jsonParse(text, position);
    if (position > text.size())
        std::abort();
    const std::string written = Trellum::jsonStringify(value);
    Trellum::jsonPrettify(written, "\t", "\r\n");
    Trellum::jsonPrettify(text, "  ", "\n");
    Trellum::jsonMinify(text);
    Trellum::jsonStringifyW(Trellum::jsonParse(fuzzsupport::wideText(data, size)));
    return 0;
}
