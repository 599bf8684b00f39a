#include "client/legacyui/hud_lists.h"

void fill_skill_list(CVClient::GuiWidgetContainerScrollable*) {}

void fill_action_list(CVClient::GuiWidgetContainerScrollable*) {}
