#include "client/legacyui/gui_window.h"

#include "client/stretch/game_window.h"

#include <algorithm>

namespace CVClient {

GuiWindow::GuiWindow(std::int32_t windowId) : id(windowId) { type = T_WINDOW; }

void GuiWindow::center()
{
    x = (GameScreen::screenWidth - w) / 2;
    y = (GameScreen::screenHeight - h) / 2;
}

GuiWindowManager::GuiWindowManager() { type = T_WINDOW_MANAGER; }

void GuiWindowManager::open(GuiWindow* window)
{
    if (window != nullptr && !isOpen(window->id))
        openIds_.push_back(window->id);
}

void GuiWindowManager::close(GuiWindow* window)
{
    if (window != nullptr)
        openIds_.erase(std::remove(openIds_.begin(), openIds_.end(), window->id), openIds_.end());
}

bool GuiWindowManager::isOpen(std::int32_t windowId) const
{
    return std::find(openIds_.begin(), openIds_.end(), windowId) != openIds_.end();
}

GuiWindowProgressBatch::GuiWindowProgressBatch(std::int32_t windowId) : GuiWindow(windowId)
{
    type = T_WINDOW_PROGRESSBATCH;
}

void GuiWindowProgressBatch::setProgress(const std::string& text, std::int64_t /*value*/)
{
    progressTexts.push_back(text);
}

void GuiWindowProgressBatch::setBatchProgress(const std::string& text, std::int32_t /*item*/)
{
    itemTexts.push_back(text);
}

} // namespace CVClient
