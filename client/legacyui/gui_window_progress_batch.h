#pragma once
// The older interface's two-level progress dialog: an upper message with the
// done amount of the current item out of its total, and a lower message with
// the steps done out of the batch total. The HUD registers it as
// "progress_batch_dialog"; long jobs (the crash-dump upload) find it by that
// name, set the totals directly and report through setProgress and
// setBatchProgress.
//
// Stand-in until the dialog's bars, texts and layout file exist: it keeps
// the values and every message it was given, in order.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CVClient {

class GuiWindowProgressBatch : public GuiWindow {
public:
    // A 400 x 82 window centred in the parent, frame style 1, not draggable,
    // registered with the registry's window manager.
    explicit GuiWindowProgressBatch(GuiWidgetContainer* parent);

    void setProgress(const std::string& text, std::int64_t value);
    void setBatchProgress(const std::string& text, std::int32_t value);

    std::int32_t batchTotal = 0;
    std::int32_t batchDone = 0;
    std::string batchMessage;
    std::int64_t total = 0;
    std::int64_t done = 0;
    std::string message;
    // Every message given, in order.
    std::vector<std::string> messages;
    std::vector<std::string> batchMessages;
};

} // namespace CVClient
