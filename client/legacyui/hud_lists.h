#pragma once
// The bottom panel's two lists refilled from the game state: the player's
// skills under their headers ("skills_list") and the actions the player can
// use ("action_list").
//
// Stand-ins: each leaves its list as it is until the lists' rows are built,
// which fill these bodies. Main thread only.

namespace CVClient {
class GuiWidgetContainerScrollable;
} // namespace CVClient

void fill_skill_list(CVClient::GuiWidgetContainerScrollable* list);
void fill_action_list(CVClient::GuiWidgetContainerScrollable* list);
