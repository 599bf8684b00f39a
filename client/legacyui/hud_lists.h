#pragma once
// The bottom panel's two lists refilled from the game state: the player's
// skills under their headers ("skills_list") and the actions the player can
// use ("action_list").
//
// Stand-in: each will refill its list's rows from the game state; until the
// rows are built it leaves its list as it is. Main thread only.

namespace CVClient {
class GuiWidgetContainerScrollable;
} // namespace CVClient

void fill_skill_list(CVClient::GuiWidgetContainerScrollable* list);
void fill_action_list(CVClient::GuiWidgetContainerScrollable* list);
