#include "client/legacyui/ingame_windows.h"

void show_bottom_panel(bool show) { bottom_panel_shown = show; }
