#pragma once
// The performance window: eleven live counters of the client as history
// diagrams in a grid of three columns by four rows (frame rate and time,
// the renderer's draw counts, network latency and traffic, live audio
// objects, interface objects made), plus an empty twelfth cell. Each
// diagram is bound to a variable of its owner; the window samples them all
// once per frame while it is shown.
//
// The network counts are shared with the network threads and the audio
// count lives behind a function, so the window keeps main-thread copies of
// those three, refreshed at the start of each Execute, and binds the
// diagrams to the copies. Main thread only.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <vector>

namespace CVAClient {

class GuiWidgetDiagram;

class GuiWindowPerformance : public GuiWindow {
public:
    explicit GuiWindowPerformance(const std::string& name);
    ~GuiWindowPerformance() override;

    void build() override;
    // The base execute, then one unforced sample of every diagram.
    void execute(const float& elapsed) override;
    // The settings every diagram of the window shares.
    static void styleDiagram(GuiWidgetDiagram* diagram);

    const std::vector<GuiWidgetDiagram*>& getDiagrams() const { return diagrams_; }

private:
    void refreshCopies();

    std::vector<GuiWidgetDiagram*> diagrams_;
    unsigned int networkIn_ = 0;
    unsigned int networkOut_ = 0;
    unsigned int audioInstances_ = 0;
};

} // namespace CVAClient
