/*
 * Sets the aggro title; clearing drops title and row count, not trackedId_.
 */
#include "client/legacyui/game_windows.h"

namespace CVClient {

void GuiWindowAggro::setTitle(const std::string& title) { title_ = title; }

void GuiWindowAggro::clear()
{
    rowCount_ = 0;
    title_.clear();
}

} // namespace CVClient
