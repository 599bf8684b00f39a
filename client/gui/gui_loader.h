#pragma once
// The builder of the newer interface's windows. This holds the layout
// reload that a window resize asks for; the rest grows here.

#include <cstdint>
#include <functional>

namespace CVAClient {

class GuiLoader {
public:
    // Re-sizes the layers and re-places the windows. Counts its calls and
    // tells the recorder that tests install until the loader is built.
    static void Reload();
    static std::uint64_t reloadCount();
    // An empty function removes the recorder.
    static void setReloadRecorder(std::function<void()> recorder);
};

} // namespace CVAClient
