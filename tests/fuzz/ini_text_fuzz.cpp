// INI text: parsed, then written and hashed; the written text parsed again.

#include "fuzz/fuzz_support.h"
#include "trellum/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Trellum::IniFile ini;
    if (!ini.fromString(fuzzsupport::text(data, size)))
        return 0;
    const std::string written = ini.toString();
    ini.hash();
    Trellum::IniFile again;
    again.fromString(written);
    again.hash();
    ini.fromString(fuzzsupport::wideText(data, size));
    ini.toWString();
    return 0;
}
