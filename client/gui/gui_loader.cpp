#include "client/gui/gui_loader.h"

#include <utility>

namespace CVAClient {
namespace {

struct ReloadState {
    std::uint64_t count = 0;
    std::function<void()> recorder;
};

ReloadState& reloadState()
{
    static ReloadState state;
    return state;
}

} // namespace

void GuiLoader::Reload()
{
    ReloadState& state = reloadState();
    ++state.count;
    if (state.recorder)
        state.recorder();
}

std::uint64_t GuiLoader::reloadCount() { return reloadState().count; }

void GuiLoader::setReloadRecorder(std::function<void()> recorder) { reloadState().recorder = std::move(recorder); }

} // namespace CVAClient
