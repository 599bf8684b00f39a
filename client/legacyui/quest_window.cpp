/*
 * Records in bottom_panel_shown whether the panel was last asked to show.
 */
#include "client/legacyui/quest_window.h"

void show_bottom_panel(bool show) { bottom_panel_shown = show; }
