#include "client/legacyui/gui_window_progress_batch.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_registry.h"

namespace CVClient {

GuiWindowProgressBatch::GuiWindowProgressBatch(GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 400, 82, 1, false, widgetRegistry != nullptr ? widgetRegistry->windowManager : nullptr,
                parent)
{
    type = T_WINDOW_PROGRESSBATCH;
}

void GuiWindowProgressBatch::setProgress(const std::string& text, std::int64_t value)
{
    message = text;
    done = value;
    messages.push_back(text);
}

void GuiWindowProgressBatch::setBatchProgress(const std::string& text, std::int32_t value)
{
    batchMessage = text;
    batchDone = value;
    batchMessages.push_back(text);
}

} // namespace CVClient
