// Server text lines: each line of the input (split at line feeds) read by
// the special-line reader in order, so listings start, fill and end; the
// whole input once more as a single line. A psion listing's end fills the
// built psion list window and toggles it, as the loaded interface does.

#include "client/chat/chat_hooks.h"
#include "client/chat/chat_server_lines.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_info_psi.h"
#include "fuzz/fuzz_support.h"

namespace {

struct PsionFuzzHost final : CVAClient::GuiHost {
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

void start_psion_window()
{
    static PsionFuzzHost host;
    static const bool started = [] {
        CVAClient::Gui::initialize(host);
        if (CVAClient::Gui::InfoPsi != nullptr)
            CVAClient::Gui::InfoPsi->build();
        CVAClient::ChatHooks hooks = CVAClient::chatHooks();
        hooks.psionWindowExists = [] { return CVAClient::Gui::InfoPsi != nullptr; };
        hooks.psionRefresh = [] { CVAClient::Gui::InfoPsi->fill(); };
        hooks.psionShow = [] { CVAClient::Gui::InfoPsi->show(); };
        CVAClient::setChatHooks(hooks);
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    start_psion_window();
    const std::string input = fuzzsupport::text(data, size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        CVAClient::chatHandleServerLine(line.c_str());
        start = end + 1;
    }
    CVAClient::chatHandleServerLine(input.c_str());
    CVAClient::resetChatServerLinesForTesting();
    return 0;
}
