#pragma once
// The bottom panel's two lists refilled from the game state: the player's
// skills under their four group headers ("skills_list") and the actions the
// player can use ("action_list"), and what a press on an action row does: a
// second press within the click delay runs the selected action, a right
// press asks the server about it. Main thread only.

#include <string>

namespace CVClient {
class GuiWidgetContainerScrollable;
} // namespace CVClient

// Nothing for a null list.
void fill_skill_list(CVClient::GuiWidgetContainerScrollable* list);
void fill_action_list(CVClient::GuiWidgetContainerScrollable* list);
// Both lists found by their names (none without a registry).
void refill_skill_list();
void refill_action_list();
