// The colour themes file: INI text read into the theme list.

#include "client/gui/gui_color_theme.h"
#include "fuzz/fuzz_support.h"
#include "trellum/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Trellum::IniFile ini;
    if (!ini.fromString(fuzzsupport::text(data, size)))
        return 0;
    std::vector<CVAClient::GuiColorTheme> themes;
    CVAClient::appendColorThemes(ini, themes);
    if (themes.empty() || themes.size() > ini.sections.size() + 1)
        __builtin_trap();
    return 0;
}
